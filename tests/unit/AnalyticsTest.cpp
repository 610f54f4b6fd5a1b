/*
 * Checks the analytics log that writes one JSON object per line, by comparing the whole file with
 * the expected text. A second test points it at a path it cannot open and counts the log messages.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/services/JsonLinesAnalytics.h"

namespace eng {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(JsonLinesAnalytics, AppendsOneLinePerEvent) {
  TempFolder dir("nudge-analytics");
  ASSERT_TRUE(dir.Ok());
  const auto path = dir.Path() / "events.jsonl";
  // An earlier line in the file shows that logging appends rather than truncates.
  std::ofstream(path) << R"({"time":1,"event":"earlier","params":{}})"
                         "\n";

  int64_t now = 1718000000;
  // The clock reads `now` by reference, so adding 5 below moves the later events to 1718000005.
  JsonLinesAnalytics analytics(path, [&now] { return now; });
  analytics.LogEvent("mission_finished", {{"mission_index", 3}});
  now += 5;
  // The quotes must come out escaped, and the lone byte 0xff, which is not valid UTF-8, as the
  // replacement character EF BF BD.
  analytics.LogEvent("odd \"name\"\xff", {{"a", -1}, {"b", 2}});
  analytics.LogEvent("no_params", {});

  EXPECT_EQ(
      ReadFile(path),
      "{\"time\":1,\"event\":\"earlier\",\"params\":{}}\n"
      "{\"time\":1718000000,\"event\":\"mission_finished\",\"params\":{\"mission_index\":3}}\n"
      "{\"time\":1718000005,\"event\":\"odd "
      "\\\"name\\\"\xef\xbf\xbd\",\"params\":{\"a\":-1,\"b\":2}}\n"
      "{\"time\":1718000005,\"event\":\"no_params\",\"params\":{}}\n");
}

TEST(JsonLinesAnalytics, UnwritableFileLosesEventsWithOneWarning) {
  TempFolder dir("nudge-analytics");
  ASSERT_TRUE(dir.Ok());
  ScopedLogCapture log;
  // The "missing" folder is never created, so the file cannot be opened. Two events still give one
  // warning in total.
  JsonLinesAnalytics analytics(dir.Path() / "missing" / "events.jsonl");
  analytics.LogEvent("mission_finished", {{"mission_index", 1}});
  analytics.LogEvent("mission_finished", {{"mission_index", 2}});
  EXPECT_EQ(log.Count(LogType::Warning, "events are lost"), 1u);
  EXPECT_EQ(log.Count(LogType::Error), 0u);
}

}  // namespace
}  // namespace eng
