/*
 * Tests the on-screen log console by writing to the real logger and then reading either the
 * component's stored records or the texts drawn by a GUI frame. Messages reach the stored list as
 * soon as they are logged, while the window shows them after the next frame. Taps on the toolbar
 * go through the GUI harness, so they exercise the same path as a user's input. Separate engines
 * are used where a test needs its own screen size, lifetime or activation order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../unit/GuiHarness.h"
#include "devtools/LogToScreen.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace nudge {
namespace {

using eng::Color;
using eng::LogType;
using eng::Vec2;

// "m" + number, built in place (g++ 12 warns falsely about `"m" + std::to_string(i)`).
std::string Numbered(int i) {
  std::string text = "m";
  text += std::to_string(i);
  return text;
}

eng::EngineConfig Screen(Vec2 size) {
  eng::EngineConfig config;
  config.screenSize = size;
  return config;
}

class LogToScreenTest : public ::testing::Test {
 protected:
  LogToScreenTest() {
    console = engine.GetScene().Root().CreateChild("Console")->AddComponent<LogToScreen>();
  }

  // The messages the console window shows, top to bottom.
  std::vector<std::string> ShownMessages() const {
    // Reads the last drawn frame, so a test must call gui.Frame() first. The title "Console" opens
    // the list and the toolbar's "Clear" ends it; if the window is not drawn, the result is empty.
    // A test message reading "Clear" would cut the list short.
    const std::vector<std::string> texts = gui.Texts();
    std::vector<std::string> shown;
    bool inList = false;
    for (const std::string& text : texts) {
      if (text == "Clear") break;
      if (inList) shown.push_back(text);
      if (text == "Console") inList = true;
    }
    return shown;
  }
  // Takes the stored records directly, so it needs no frame and ignores collapsing.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const LogToScreen::Log& log : console->logs) out.push_back(log.message);
    return out;
  }

  eng::ScopedLogCapture quiet;  // Keeps the test's own messages off stderr.
  // The order of these members matters: the capture above is built before the engine and destroyed
  // after it, so it covers start-up and teardown, and the harness below needs a finished engine.
  eng::Engine engine{Screen({640.0f, 1136.0f})};
  LogToScreen* console = nullptr;
  eng::test::GuiHarness gui{engine};
};

TEST_F(LogToScreenTest, TheCapDropsTheOldestAndOnlyWhenRestricted) {
  struct Case {
    const char* name;
    bool restrict;
    int maxLogs;
    int messages;
    size_t kept;
    const char* oldest;
  };
  // Messages are numbered from zero. With a cap of 1000, 1001 messages run from m0 to m1000 and
  // push out m0 alone; with a cap of 3, five messages lose m0 and m1, which leaves m2 to m4.
  const Case cases[] = {
      {"the 1001st message drops the oldest", true, 1000, 1001, 1000, "m1"},
      {"exactly at the cap nothing is dropped", true, 1000, 1000, 1000, "m0"},
      {"without the cap the list grows", false, 1000, 1500, 1500, "m0"},
      {"a small cap from the template", true, 3, 5, 3, "m2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one console, so records from the previous case must go first.
    console->logs.clear();
    console->restrictLogCount = c.restrict;
    console->maxLogs = c.maxLogs;
    for (int i = 0; i < c.messages; ++i) eng::Log::Info(Numbered(i));
    ASSERT_EQ(console->logs.size(), c.kept);
    EXPECT_EQ(console->logs.front().message, c.oldest);
    EXPECT_EQ(console->logs.back().message, Numbered(c.messages - 1));
  }
}

TEST_F(LogToScreenTest, RecordsKeepTheMessageStackTraceAndType) {
  // Writes to the logger directly because the stack trace has to be a known string.
  eng::GetLogger().Write(LogType::Error, "Broken", "Mission.cpp:12");
  ASSERT_EQ(console->logs.size(), 1u);
  EXPECT_EQ(console->logs[0].message, "Broken");
  EXPECT_EQ(console->logs[0].stackTrace, "Mission.cpp:12");
  EXPECT_EQ(console->logs[0].type, LogType::Error);
  gui.Frame();
  EXPECT_EQ(ShownMessages(), (std::vector<std::string>{"Broken"})) << "the stack is not shown";
}

TEST_F(LogToScreenTest, CollapseHidesOnlyConsecutiveRepeats) {
  // The last "A" follows a "B", so it must survive collapsing although the same text appeared
  // earlier.
  for (const char* m : {"A", "A", "B", "A"}) eng::Log::Info(m);
  gui.Frame();
  EXPECT_EQ(ShownMessages(), (std::vector<std::string>{"A", "A", "B", "A"}));
  gui.TapText("Collapse");
  EXPECT_TRUE(console->collapse);
  gui.Frame();  // The list above the toolbar shows the change from the next frame on.
  EXPECT_EQ(ShownMessages(), (std::vector<std::string>{"A", "B", "A"}));
  EXPECT_EQ(console->logs.size(), 4u) << "collapsing only hides";
}

TEST_F(LogToScreenTest, MessagesLoggedWhileDisabledAreNotCaptured) {
  eng::Log::Info("before");
  // Disabling stops the capture but keeps the records, so "before" is still there afterwards and
  // the messages logged in between are never caught up.
  console->SetEnabled(false);
  eng::Log::Info("while off");
  console->SetEnabled(true);
  eng::Log::Info("on again");
  EXPECT_EQ(Messages(), (std::vector<std::string>{"before", "on again"}));

  console->GetNode().SetActive(false);  // A deactivated node disables it too.
  eng::Log::Info("node off");
  console->GetNode().SetActive(true);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"before", "on again"}));
}

TEST_F(LogToScreenTest, CloseHidesTheConsoleAndKeepsTheList) {
  eng::Log::Warning("kept");
  gui.Frame();
  gui.TapText("Close");
  EXPECT_FALSE(console->Enabled());
  gui.Frame();
  EXPECT_EQ(gui.FindText("Console"), nullptr) << "a closed console draws nothing";
  eng::Log::Info("unseen");

  // The result tells whether the scene has a console, not whether it is now visible: the second
  // toggle below hides it and still returns true. The search must also find a disabled console, or
  // a closed one could not be reopened.
  EXPECT_TRUE(ToggleLogToScreen(engine.GetScene()));
  EXPECT_TRUE(console->Enabled());
  gui.Frame();
  EXPECT_EQ(ShownMessages(), (std::vector<std::string>{"kept"}));
  EXPECT_TRUE(ToggleLogToScreen(engine.GetScene()));
  EXPECT_FALSE(console->Enabled());

  eng::Engine bare;
  EXPECT_FALSE(ToggleLogToScreen(bare.GetScene()));
}

TEST_F(LogToScreenTest, ClearEmptiesTheList) {
  eng::Log::Info("one");
  eng::Log::Error("two");
  gui.Frame();
  gui.TapText("Clear");
  EXPECT_TRUE(console->logs.empty());
  // The tap empties the stored list at once, but the drawn texts need another frame to follow.
  gui.Frame();
  EXPECT_TRUE(ShownMessages().empty());
  EXPECT_TRUE(console->Enabled());
}

TEST_F(LogToScreenTest, EachSeverityHasItsColour) {
  const Color red{1, 0, 0, 1};
  const Color yellow{1, 1, 0, 1};
  eng::Log::AssertFailed("assert line", "Test.cpp", 1);
  eng::Log::Error("error line");
  eng::Log::Exception("exception line");
  eng::Log::Info("log line");
  eng::Log::Warning("warning line");
  gui.Frame();
  // Assertions and plain messages are white, errors and exceptions red, warnings yellow.
  const struct {
    const char* text;
    Color color;
  } expected[] = {
      {"assert line", Color::White()}, {"error line", red},      {"exception line", red},
      {"log line", Color::White()},    {"warning line", yellow},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.text);
    const eng::DrawItem* item = gui.FindText(e.text);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->color, e.color);
  }
  // The warning is drawn last in the list, so a colour that was not reset would turn the toolbar
  // yellow.
  EXPECT_EQ(gui.FindText("Clear")->color, Color::White()) << "the toolbar is white again";
}

TEST_F(LogToScreenTest, ToolbarTooltips) {
  gui.Frame();
  const struct {
    const char* caption;
    const char* tooltip;
  } expected[] = {
      {"Clear", "Clear the contents of the console."},
      {"Close", "Hide Consolo."},
      {"Collapse", "Hide repeated messages."},
  };
  for (const auto& e : expected) {
    gui.MoveTo(gui.CentreOf(e.caption));
    EXPECT_EQ(engine.GetGui().ShownTooltip(), e.tooltip);
  }
}

TEST(LogToScreenWindow, FillsTheTopQuarterAndCannotBeDragged) {
  eng::ScopedLogCapture quiet;
  // Neither side is a multiple of four, so the rounding shows: 1139 / 4 is 284.75, and the window
  // gets 284.
  eng::Engine engine(Screen({641.0f, 1139.0f}));
  auto* console = engine.GetScene().Root().CreateChild("Console")->AddComponent<LogToScreen>();
  eng::test::GuiHarness gui(engine);
  // The rectangle is checked before the first frame, so it must be set when the component is
  // added.
  EXPECT_FLOAT_EQ(console->windowRect.x, 0.0f);
  EXPECT_FLOAT_EQ(console->windowRect.y, 0.0f);
  EXPECT_FLOAT_EQ(console->windowRect.width, 641.0f);
  EXPECT_FLOAT_EQ(console->windowRect.height, 284.0f) << "a quarter, rounded down";
  gui.Frame();
  const eng::Rect title = gui.TextRect("Console");
  gui.Press(title.Center());
  // Drags the title bar 40 right and 200 down, which would move a draggable window.
  gui.MoveTo(title.Center() + Vec2{40.0f, 200.0f});
  gui.Release(title.Center() + Vec2{40.0f, 200.0f});
  EXPECT_FLOAT_EQ(console->windowRect.x, 0.0f);
  EXPECT_FLOAT_EQ(console->windowRect.y, 0.0f);
  // The background covers the rectangle, in the draw list's bottom-left pixels.
  const eng::DrawItem& background = gui.Layer().Items().front();
  // The window's top is y = 0 in GUI coordinates, so measured from the bottom its lower edge lies
  // at 1139 - 284 = 855.
  EXPECT_FLOAT_EQ(background.local.y, 1139.0f - 284.0f);
  EXPECT_FLOAT_EQ(background.local.height, 284.0f);
}

TEST(LogToScreenLifetime, TheLogOutlivesAConsoleDestroyedWithItsEngine) {
  eng::ScopedLogCapture quiet;
  {
    // Leaving this block destroys the console together with its engine while the logger lives on,
    // so the console must have stopped listening by then.
    eng::Engine engine;
    engine.GetScene().Root().CreateChild("Console")->AddComponent<LogToScreen>();
    eng::Log::Info("while alive");
  }
  eng::Log::Info("after the engine is gone");  // Would call into freed memory.
  // The outer capture still receives the line, which shows that the logger itself keeps working.
  EXPECT_EQ(quiet.Count(LogType::Log, "after"), 1u);
}

TEST(LogToScreenTemplate, DescribesItsTemplateFields) {
  eng::ComponentRegistry registry;
  const eng::ClassInfo* info = registry.Register<LogToScreen>("LogToScreen");
  ASSERT_NE(info, nullptr);
  const eng::FieldInfo* restrict = info->FindField("restrictLogCount");
  const eng::FieldInfo* cap = info->FindField("maxLogs");
  ASSERT_NE(restrict, nullptr);
  ASSERT_NE(cap, nullptr);
  // The component is made without a node or an engine, and the test owns it. The field's address
  // is then written as an int, as a template loader could do, and must reach maxLogs of this very
  // object.
  std::unique_ptr<eng::Component> made = info->Create();
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->ClassName(), "LogToScreen");
  *static_cast<int*>(cap->Address(*made)) = 5;
  EXPECT_EQ(static_cast<LogToScreen&>(*made).maxLogs, 5);
  EXPECT_EQ(info->FindField("logs"), nullptr) << "the captured list is not a template field";
}

TEST(LogToScreenTemplate, ANegativeCapIsReportedAndKeepsNothing) {
  eng::ScopedLogCapture logs;
  eng::Engine engine;
  eng::Node* node = engine.GetScene().Root().CreateChild("Console");
  // The node is switched off before the component is added, so that the console is first enabled
  // with the negative cap already in place. Activating the node then produces the report.
  node->SetActive(false);
  auto* console = node->AddComponent<LogToScreen>();
  console->maxLogs = -3;
  node->SetActive(true);
  EXPECT_EQ(logs.Count(LogType::Error, "maxLogs is -3"), 1u);
  eng::Log::Info("dropped");
  EXPECT_TRUE(console->logs.empty());
}

}  // namespace
}  // namespace nudge
