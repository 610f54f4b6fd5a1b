// The engine's log: every message goes to the listeners (the console, scenario
// checks, the log file) and to standard error.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The kinds a log record can have; the on-screen console colours them.
enum class LogType { Error, Assert, Warning, Log, Exception };

const char* LogTypeName(LogType type);

using LogListener =
    std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

class Logger {
 public:
  // Returns an id for RemoveListener. Listeners may be added or removed from inside a listener.
  int AddListener(LogListener listener);
  void RemoveListener(int id);

  void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

  // Lines below this level are not echoed to stderr (listeners get everything).
  void SetEchoLevel(LogType quietest) { m_EchoQuietest = quietest; }
  // Appends every line to this file; an empty path closes it.
  bool SetFile(const std::string& path);
  // Drops listeners, file and echo settings (used between tests).
  void Reset();

  ~Logger();

 private:
  struct Entry {
    int id;
    LogListener listener;
  };
  std::vector<Entry> m_Listeners;
  int m_NextId = 1;
  LogType m_EchoQuietest = LogType::Log;
  std::FILE* m_File = nullptr;
  bool m_InWrite = false;
};

Logger& GetLogger();

namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Exception(std::string_view message);
// An engine invariant that did not hold; never aborts the game.
void AssertFailed(std::string_view message, const char* file, int line);
}  // namespace Log

}  // namespace eng

// Checks an engine invariant; a failure is logged as an assert and the game goes on.
#define ENG_CHECK(cond, message)                                       \
  do {                                                                 \
    if (!(cond)) ::eng::Log::AssertFailed((message), __FILE__, __LINE__); \
  } while (false)
