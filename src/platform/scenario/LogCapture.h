// Keeps every line the engine logs while it is alive, for `expect log`, the
// `log` command and the monkey's verdict. The log outlives engine restarts, and
// so does the capture.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace eng {

class LogCapture {
 public:
  struct Line {
    LogType type;
    std::string message;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return m_Lines; }
  // True when some line contains `text`.
  bool Contains(const std::string& text) const;
  // Errors, asserts and exceptions logged so far.
  size_t ProblemCount() const;

 private:
  std::vector<Line> m_Lines;
  int m_ListenerId = 0;
};

// Errors, asserts and exceptions: what a clean run never logs.
bool IsProblem(LogType type);

}  // namespace eng
