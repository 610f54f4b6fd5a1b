#include "platform/core/Log.h"

#include <algorithm>

namespace eng {

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error:
      return "error";
    case LogType::Assert:
      return "assert";
    case LogType::Warning:
      return "warning";
    case LogType::Log:
      return "info";
    case LogType::Exception:
      return "exception";
  }
  return "info";
}

namespace {
// Lower is louder: exception, error and assert first, plain lines last.
int Loudness(LogType type) {
  switch (type) {
    case LogType::Exception:
      return 0;
    case LogType::Error:
      return 1;
    case LogType::Assert:
      return 1;
    case LogType::Warning:
      return 2;
    case LogType::Log:
      return 3;
  }
  return 3;
}
}  // namespace

int Logger::AddListener(LogListener listener) {
  int id = m_NextId++;
  m_Listeners.push_back({id, std::move(listener)});
  return id;
}

void Logger::RemoveListener(int id) {
  auto it = std::find_if(m_Listeners.begin(), m_Listeners.end(),
                         [id](const Entry& e) { return e.id == id; });
  if (it == m_Listeners.end()) return;
  if (m_InWrite) {
    it->listener = nullptr;  // Erased after the current write finishes.
  } else {
    m_Listeners.erase(it);
  }
}

void Logger::Write(LogType type, std::string_view message, std::string_view stackTrace) {
  if (Loudness(type) <= Loudness(m_EchoQuietest)) {
    std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(message.size()),
                 message.data());
  }
  if (m_File != nullptr) {
    std::fprintf(m_File, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(message.size()),
                 message.data());
    std::fflush(m_File);
  }
  // A listener that logs would recurse; its lines reach stderr and the file only.
  if (m_InWrite) return;
  m_InWrite = true;
  const std::string text(message);
  const std::string stack(stackTrace);
  for (size_t i = 0; i < m_Listeners.size(); ++i) {
    if (m_Listeners[i].listener) m_Listeners[i].listener(text, stack, type);
  }
  m_InWrite = false;
  m_Listeners.erase(std::remove_if(m_Listeners.begin(), m_Listeners.end(),
                                   [](const Entry& e) { return !e.listener; }),
                    m_Listeners.end());
}

bool Logger::SetFile(const std::string& path) {
  if (m_File != nullptr) {
    std::fclose(m_File);
    m_File = nullptr;
  }
  if (path.empty()) return true;
  m_File = std::fopen(path.c_str(), "a");
  return m_File != nullptr;
}

void Logger::Reset() {
  m_Listeners.clear();
  m_EchoQuietest = LogType::Log;
  SetFile("");
}

Logger::~Logger() { SetFile(""); }

Logger& GetLogger() {
  static Logger logger;
  return logger;
}

namespace Log {
void Info(std::string_view message) { GetLogger().Write(LogType::Log, message); }
void Warning(std::string_view message) { GetLogger().Write(LogType::Warning, message); }
void Error(std::string_view message) { GetLogger().Write(LogType::Error, message); }
void Exception(std::string_view message) { GetLogger().Write(LogType::Exception, message); }
void AssertFailed(std::string_view message, const char* file, int line) {
  std::string where = std::string(file) + ":" + std::to_string(line);
  GetLogger().Write(LogType::Assert, message, where);
}
}  // namespace Log

}  // namespace eng
