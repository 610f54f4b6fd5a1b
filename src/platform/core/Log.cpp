/*
 * Writes each message to stderr and the log file at once, as far as those are enabled, and then
 * hands it to the listeners. While m_Delivering is set, Write queues messages in m_Nested,
 * AddListener parks entries in m_Added and RemoveListener only marks them; Compact applies the
 * list changes between messages. ScopedLogCapture is itself a listener on the shared logger that
 * GetLogger returns.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <utility>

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
  // The enum's own order does not follow loudness (Exception comes last there), so the ranks are
  // spelled out.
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

// fwrite rather than printf: a message may hold NUL bytes.
void WriteLine(std::FILE* out, LogType type, std::string_view message,
               std::string_view stackTrace) {
  std::fprintf(out, "[%s] ", LogTypeName(type));
  std::fwrite(message.data(), 1, message.size(), out);
  if (!stackTrace.empty()) {
    std::fputs(" (at ", out);
    std::fwrite(stackTrace.data(), 1, stackTrace.size(), out);
    std::fputc(')', out);
  }
  std::fputc('\n', out);
}

}  // namespace

Logger::~Logger() {
  if (m_File != nullptr) std::fclose(m_File);
}

int Logger::AddListener(LogListener listener) {
  // Reset does not restart the counter, so an id from before a Reset does not match a later
  // listener.
  const int id = m_NextId++;
  // Growing m_Listeners during delivery could move the very function object that is running.
  std::vector<Entry>& target = m_Delivering ? m_Added : m_Listeners;
  target.push_back({id, std::move(listener), false});
  return id;
}

void Logger::RemoveListener(int id) {
  const auto matches = [id](const Entry& e) { return e.id == id; };
  // A listener may be removing itself: mark it, and erase once no listener runs.
  for (std::vector<Entry>* list : {&m_Listeners, &m_Added}) {
    // Both lists are searched because a listener added during this delivery is still in m_Added.
    // An unknown id changes nothing.
    auto it = std::find_if(list->begin(), list->end(), matches);
    if (it != list->end()) it->removed = true;
  }
  if (!m_Delivering) Compact();
}

void Logger::Write(LogType type, std::string_view message, std::string_view stackTrace) {
  // Comes before the nesting check, so messages over the limit still reach stderr and the file.
  Echo(type, message, stackTrace);
  if (m_Delivering) {
    if (m_Nested.size() < kMaxNestedMessages) {
      m_Nested.push_back({type, std::string(message), std::string(stackTrace)});
    } else {
      ++m_NestedDropped;
    }
    return;
  }
  m_Delivering = true;
  Deliver({type, std::string(message), std::string(stackTrace)});
  // Each delivery can queue more, so the rounds are bounded. A listener that logs once per call
  // uses up all 100 and leaves one message, which is counted as undelivered below.
  for (size_t budget = kMaxNestedMessages; budget > 0 && !m_Nested.empty(); --budget) {
    const LogRecord record = std::move(m_Nested.front());
    m_Nested.pop_front();
    Deliver(record);
  }
  const size_t undelivered = m_Nested.size() + m_NestedDropped;
  m_Nested.clear();
  m_NestedDropped = 0;
  if (undelivered > 0) {
    // Echo rather than Write: m_Delivering is still set, so Write would queue this report and
    // leave it waiting for the next message.
    Echo(LogType::Error,
         "Log listeners keep logging; " + std::to_string(undelivered) +
             " messages did not reach the listeners",
         {});
  }
  m_Delivering = false;
}

void Logger::Echo(LogType type, std::string_view message, std::string_view stackTrace) {
  // With the level at Warning, rank 2, errors and warnings pass and plain lines, rank 3, do not.
  // The file below ignores this filter.
  if (m_EchoEnabled && Loudness(type) <= Loudness(m_EchoQuietest)) {
    WriteLine(stderr, type, message, stackTrace);
  }
  if (m_File != nullptr) {
    WriteLine(m_File, type, message, stackTrace);
    // Flushing after each line keeps the lines before a crash from being lost in the stdio buffer.
    std::fflush(m_File);
  }
}

void Logger::Deliver(const LogRecord& record) {
  // Indexing, not iterators: nothing is added to m_Listeners while this runs, and a
  // removed listener is only marked.
  for (size_t i = 0; i < m_Listeners.size(); ++i) {
    if (!m_Listeners[i].removed)
      m_Listeners[i].listener(record.message, record.stackTrace, record.type);
  }
  // No listener is running at this point, so the list may change; a listener added during this
  // message hears the next one.
  Compact();
}

void Logger::Compact() {
  // Additions join before the erase, so an entry both added and removed during one message goes in
  // the same pass.
  for (Entry& e : m_Added) m_Listeners.push_back(std::move(e));
  m_Added.clear();
  m_Listeners.erase(std::remove_if(m_Listeners.begin(), m_Listeners.end(),
                                   [](const Entry& e) { return e.removed; }),
                    m_Listeners.end());
}

bool Logger::SetFile(const std::string& path) {
  if (m_File != nullptr) {
    std::fclose(m_File);
    m_File = nullptr;
  }
  if (path.empty()) return true;
  m_File = std::fopen(path.c_str(), "a");
  if (m_File == nullptr) {
    // m_File is null by now, so this message does not try to use the file that failed to open.
    Write(LogType::Error, "Cannot open the log file " + path + " for writing");
    return false;
  }
  return true;
}

void Logger::Reset() {
  // Marked instead of cleared, because a listener may be the caller and its function object must
  // outlive the call.
  for (Entry& e : m_Listeners) e.removed = true;
  m_Added.clear();
  if (!m_Delivering) Compact();
  m_EchoQuietest = LogType::Log;
  m_EchoEnabled = true;
  SetFile("");
}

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
  const std::string where = std::string(file) + ":" + std::to_string(line);
  GetLogger().Write(LogType::Assert, message, where);
}
}  // namespace Log

ScopedLogCapture::ScopedLogCapture() : m_EchoWasEnabled(GetLogger().EchoEnabled()) {
  GetLogger().SetEchoEnabled(false);
  // The lambda holds `this`, so the destructor must unregister it before m_Records goes away.
  m_ListenerId = GetLogger().AddListener(
      [this](const std::string& message, const std::string& stackTrace, LogType type) {
        m_Records.push_back({type, message, stackTrace});
      });
}

ScopedLogCapture::~ScopedLogCapture() {
  GetLogger().RemoveListener(m_ListenerId);
  // Restores the setting found at construction, so that an inner capture does not switch the echo
  // back on for an outer one.
  GetLogger().SetEchoEnabled(m_EchoWasEnabled);
}

size_t ScopedLogCapture::Count(LogType type, std::string_view text) const {
  return static_cast<size_t>(
      std::count_if(m_Records.begin(), m_Records.end(), [&](const LogRecord& r) {
        // An empty `text` is found in every message, so the default argument counts by type alone.
        return r.type == type && r.message.find(text) != std::string::npos;
      }));
}

}  // namespace eng
