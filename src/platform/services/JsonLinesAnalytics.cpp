#include "platform/services/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/Log.h"

namespace eng {

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path path, WallClock clock)
    : m_Path(std::move(path)), m_Clock(std::move(clock)) {
  if (!m_Clock) m_Clock = [] { return static_cast<int64_t>(std::time(nullptr)); };
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
  if (m_Fd >= 0) ::close(m_Fd);
}

void JsonLinesAnalytics::LogEvent(const std::string& name, const EventParams& params) {
  if (m_Path.empty()) return;
  nlohmann::ordered_json event;
  event["time"] = m_Clock();
  event["event"] = name;
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params) fields[key] = value;
  event["params"] = std::move(fields);
  // Names come from game code; a stray byte is replaced rather than losing the event.
  std::string line = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  line.push_back('\n');
  if (Append(line) || m_Warned) return;
  m_Warned = true;
  Log::Warning("Usage statistics: cannot write to " + m_Path.string() + " (" +
               std::strerror(errno) + "); events are lost");
}

bool JsonLinesAnalytics::Append(const std::string& line) {
  if (m_Fd < 0) {
    m_Fd = ::open(m_Path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (m_Fd < 0) return false;
  }
  // One write per line: with O_APPEND the line lands whole at the end of the file.
  ssize_t n = 0;
  do {
    n = ::write(m_Fd, line.data(), line.size());
  } while (n < 0 && errno == EINTR);
  if (n == static_cast<ssize_t>(line.size())) return true;
  // Reopen on the next event, in case the file was moved or the disk has room again.
  const int savedErrno = n < 0 ? errno : ENOSPC;
  ::close(m_Fd);
  m_Fd = -1;
  errno = savedErrno;
  return false;
}

}  // namespace eng
