// Usage statistics kept on the device: one JSON object per line,
//   {"time":1718000000,"event":"mission_finished","params":{"mission_index":3}}
// appended to a file in the data folder. A failed write loses the event, warned once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/services/Services.h"

namespace eng {

class JsonLinesAnalytics : public Analytics {
 public:
  // Seconds since the Unix epoch; tests pass a fixed clock.
  using WallClock = std::function<int64_t()>;

  // An empty path drops every event silently (there is no data folder, already reported).
  explicit JsonLinesAnalytics(std::filesystem::path path, WallClock clock = {});
  ~JsonLinesAnalytics() override;
  JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
  JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

  void LogEvent(const std::string& name, const EventParams& params) override;

 private:
  bool Append(const std::string& line);

  std::filesystem::path m_Path;
  WallClock m_Clock;
  int m_Fd = -1;
  bool m_Warned = false;
};

}  // namespace eng
