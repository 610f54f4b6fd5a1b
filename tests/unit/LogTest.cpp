/*
 * Checks delivery to listeners, the file sink and the capture helper of the logger. Most tests use
 * a private Logger and gather what its listeners hear in one list, whose order is then compared.
 * Much of it concerns listeners that change the listener list or log again while a message is
 * being delivered.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace eng {
namespace {

// Each test owns its logger, kept off stderr.
class LogTest : public ::testing::Test {
 protected:
  LogTest() { logger.SetEchoEnabled(false); }

  // Records everything `logger` delivers, under a name.
  int Record(const std::string& name) {
    // The name is captured by value because the listener runs long after this call. The returned
    // id lets a test remove the listener again.
    return logger.AddListener([this, name](const std::string& message, const std::string&,
                                           LogType) { heard.push_back(name + ":" + message); });
  }

  Logger logger;
  std::vector<std::string> heard;
};

TEST_F(LogTest, ListenersGetMessageStackAndType) {
  std::vector<LogRecord> records;
  logger.AddListener([&](const std::string& message, const std::string& stack, LogType type) {
    records.push_back({type, message, stack});
  });
  logger.Write(LogType::Warning, "careful");
  logger.Write(LogType::Assert, "broken", "Node.cpp:12");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].type, LogType::Warning);
  EXPECT_EQ(records[0].message, "careful");
  EXPECT_EQ(records[0].stackTrace, "");
  EXPECT_EQ(records[1].type, LogType::Assert);
  EXPECT_EQ(records[1].stackTrace, "Node.cpp:12");
}

TEST_F(LogTest, ListenersMayAddAndRemoveListenersWhileCalled) {
  int second = 0;
  int third = 0;
  // The first listener's captured state is used after it removed itself: a listener list
  // that destroyed it at once would be caught by the address sanitizer.
  const std::string tag(64, 'x');
  // Declared before the assignment because the listener captures it by reference and needs its own
  // id. It is read only once a message is written, when the id is already set.
  int first = 0;
  first = logger.AddListener([&, tag](const std::string& message, const std::string&, LogType) {
    logger.RemoveListener(first);
    logger.RemoveListener(second);
    third = Record("third");
    heard.push_back("first:" + message + ":" + std::to_string(tag.size()));
  });
  second = Record("second");

  // During "one" the first listener removes second before its turn, so second hears nothing. The
  // newly added third does not get the current message and starts with "two".
  logger.Write(LogType::Log, "one");
  logger.Write(LogType::Log, "two");
  EXPECT_EQ(heard, (std::vector<std::string>{"first:one:64", "third:two"}));

  logger.RemoveListener(third);
  logger.Write(LogType::Log, "three");
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(LogTest, MessageLoggedByAListenerReachesEveryoneAfterTheCurrentOne) {
  logger.AddListener([this](const std::string& message, const std::string&, LogType) {
    // The nested message waits until "ping" has reached everybody; delivered at once, "pong" would
    // reach a and b first.
    if (message == "ping") logger.Write(LogType::Log, "pong");
  });
  Record("a");
  Record("b");
  logger.Write(LogType::Log, "ping");
  EXPECT_EQ(heard, (std::vector<std::string>{"a:ping", "b:ping", "a:pong", "b:pong"}));
}

TEST_F(LogTest, ListenerThatAlwaysLogsCannotHangTheWrite) {
  int calls = 0;
  // Every delivery asks for one more, so only the limit ends the chain: the first message plus
  // kMaxNestedMessages nested ones.
  logger.AddListener([&](const std::string&, const std::string&, LogType) {
    ++calls;
    logger.Write(LogType::Log, "again");
  });
  logger.Write(LogType::Log, "start");
  EXPECT_EQ(calls, static_cast<int>(1 + Logger::kMaxNestedMessages));
  // The logger is usable afterwards and nothing stale is delivered.
  calls = 0;
  // The same count again shows that the allowance starts afresh with each outer write.
  logger.Write(LogType::Log, "later");
  EXPECT_EQ(calls, static_cast<int>(1 + Logger::kMaxNestedMessages));
}

TEST_F(LogTest, FileSinkAppendsLinesWithStack) {
  TempFolder dir("nudge-log");
  ASSERT_TRUE(dir.Ok());
  const std::string path = (dir.Path() / "game.log").string();
  ASSERT_TRUE(logger.SetFile(path));
  logger.Write(LogType::Error, "no window Window_Bag");
  // The explicit length of 8 keeps the zero byte and the text after it.
  logger.Write(LogType::Assert, std::string("nul\0byte", 8), "Scene.cpp:52");
  // Ends logging to the file, so the next message must not appear in it.
  ASSERT_TRUE(logger.SetFile(""));
  logger.Write(LogType::Log, "not in the file");

  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  using namespace std::string_literals;
  // The s suffix keeps the zero byte in the expected text too; a plain literal would end there.
  // The "(at ...)" part is written only for a record with a stack.
  EXPECT_EQ(text.str(), "[error] no window Window_Bag\n[assert] nul\0byte (at Scene.cpp:52)\n"s);
}

TEST_F(LogTest, UnopenableFileIsReportedAndLoggingGoesOn) {
  Record("a");
  TempFolder dir("nudge-log");
  ASSERT_TRUE(dir.Ok());
  // The folder "missing" is never created, so the file cannot be opened.
  const std::string path = (dir.Path() / "missing" / "game.log").string();
  EXPECT_FALSE(logger.SetFile(path));
  logger.Write(LogType::Log, "still here");
  // The failure itself is delivered to listeners as a message naming the path, ahead of the
  // ordinary one.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_NE(heard[0].find(path), std::string::npos);
  EXPECT_EQ(heard[1], "a:still here");
}

TEST(ScopedLogCapture, CollectsGlobalRecordsAndRestoresEcho) {
  // Read beforehand, so the test works whichever way the echo is set when it starts.
  const bool echo = GetLogger().EchoEnabled();
  {
    ScopedLogCapture capture;
    EXPECT_FALSE(GetLogger().EchoEnabled());
    Log::Error("Window_Bag missing");
    Log::Warning("Window_Bag late");
    // A failed check logs an assert record and lets the test run on.
    ENG_CHECK(false, "invariant");
    EXPECT_EQ(capture.Count(LogType::Error, "Window_Bag"), 1u);
    EXPECT_EQ(capture.Count(LogType::Warning), 1u);
    // Stops the test if the record is absent, since back() below needs a list that is not empty.
    ASSERT_EQ(capture.Count(LogType::Assert, "invariant"), 1u);
    EXPECT_NE(capture.Records().back().stackTrace.find("LogTest.cpp:"), std::string::npos);
  }
  EXPECT_EQ(GetLogger().EchoEnabled(), echo);
}

}  // namespace
}  // namespace eng
