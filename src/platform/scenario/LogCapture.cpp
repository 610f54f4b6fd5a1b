/*
 * Copies each message the logger reports into a list for later searching and for counting
 * problems.
 */
#include "platform/scenario/LogCapture.h"

#include <algorithm>

namespace eng {

bool IsProblem(LogType type) {
  return type == LogType::Error || type == LogType::Assert || type == LogType::Exception;
}

LogCapture::LogCapture() {
  // The listener captures this, so it must be removed before the object dies; the destructor does
  // that with the id kept here.
  m_ListenerId = GetLogger().AddListener(
      [this](const std::string& message, const std::string& /*stack*/, LogType type) {
        m_Lines.push_back({type, message});
      });
}

LogCapture::~LogCapture() { GetLogger().RemoveListener(m_ListenerId); }

// Case-sensitive substring search; an empty text matches as soon as one line exists.
bool LogCapture::Contains(const std::string& text) const {
  return std::any_of(m_Lines.begin(), m_Lines.end(), [&](const Line& line) {
    return line.message.find(text) != std::string::npos;
  });
}

size_t LogCapture::ProblemCount() const {
  return static_cast<size_t>(std::count_if(m_Lines.begin(), m_Lines.end(),
                                           [](const Line& line) { return IsProblem(line.type); }));
}

}  // namespace eng
