// The engine's log: every message goes to the listeners (the console, scenario
// checks), to an optional log file and to standard error. Main thread only.
#pragma once

#include <cstdio>
#include <deque>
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

struct LogRecord {
  LogType type = LogType::Log;
  std::string message;
  std::string stackTrace;
};

class Logger {
 public:
  // A listener that keeps logging from inside its own call would never let a write end;
  // past this many nested messages per write, the rest reach only stderr and the file.
  static constexpr size_t kMaxNestedMessages = 100;

  Logger() = default;
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;
  ~Logger();

  // Returns an id for RemoveListener. Listeners may add or remove listeners (themselves
  // included) from inside their call: one added then hears the next message, one removed
  // hears nothing more.
  int AddListener(LogListener listener);
  void RemoveListener(int id);

  // A message written from inside a listener reaches every listener once the current
  // message has been delivered to all of them, so listeners see messages in order.
  void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

  // Lines quieter than this level are not echoed to stderr (listeners get everything).
  void SetEchoLevel(LogType quietest) { m_EchoQuietest = quietest; }
  // Turns the stderr echo off altogether (tests that provoke errors on purpose).
  void SetEchoEnabled(bool enabled) { m_EchoEnabled = enabled; }
  bool EchoEnabled() const { return m_EchoEnabled; }
  // Appends every line to this file; an empty path closes it. False, with a logged error,
  // when the file cannot be opened.
  bool SetFile(const std::string& path);
  // Drops listeners, file and echo settings (used between tests).
  void Reset();

 private:
  struct Entry {
    int id = 0;
    LogListener listener;
    bool removed = false;
  };

  void Echo(LogType type, std::string_view message, std::string_view stackTrace);
  void Deliver(const LogRecord& record);
  void Compact();

  // Listeners are never erased or moved while one of them runs; additions wait in m_Added.
  std::vector<Entry> m_Listeners;
  std::vector<Entry> m_Added;
  std::deque<LogRecord> m_Nested;
  size_t m_NestedDropped = 0;
  int m_NextId = 1;
  LogType m_EchoQuietest = LogType::Log;
  bool m_EchoEnabled = true;
  std::FILE* m_File = nullptr;
  bool m_Delivering = false;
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

// Collects every record written while it lives and keeps them off stderr, so a test can
// provoke errors on purpose and check them.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

  const std::vector<LogRecord>& Records() const { return m_Records; }
  // Records of this type whose message contains `text`.
  size_t Count(LogType type, std::string_view text = {}) const;
  void Clear() { m_Records.clear(); }

 private:
  std::vector<LogRecord> m_Records;
  int m_ListenerId = 0;
  bool m_EchoWasEnabled = true;
};

}  // namespace eng

// Checks an engine invariant; a failure is logged as an assert and the game goes on.
#define ENG_CHECK(cond, message)                                          \
  do {                                                                    \
    if (!(cond)) ::eng::Log::AssertFailed((message), __FILE__, __LINE__); \
  } while (false)
