/*
 * Plays short scenario scripts through ScenarioRunner and checks the status it returns, the report
 * it prints and what the application saw. NoGameApp supplies a scene with one button but no game,
 * so commands that need a game part must end in a script error. Play parses the text, runs it with
 * a temporary file as output and hands back status and report together. Tests that loop over a
 * table make a new app for each row, so a pressed pointer or a tap count cannot leak into the next
 * one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "DrawTestScene.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/scenario/LogCapture.h"
#include "platform/scenario/ScenarioApp.h"
#include "platform/scenario/ScenarioRunner.h"
#include "platform/scenario/ScenarioScript.h"

namespace eng::test {
namespace {

// A build without a game: the scene is built in code, restarts and screenshots fail.
class NoGameApp : public ScenarioApp {
 public:
  NoGameApp() {
    Button* go = ui.AddButton(nullptr, "Go", {0, 100}, {200, 80});
    // The handler captures this, so the app must stay at one address; Play takes it by reference.
    // The bound argument 1 is what makes #Btn_Go(1) match and #Btn_Go(2) find nothing.
    go->bindings.push_back(
        {go, "Btn_Go", HandlerArg::Int(1), [this](Component&, const HandlerArg&) { ++taps; }});
  }
  Engine& GetEngine() override { return ui.engine; }
  GameHost* Game() override { return nullptr; }
  const ComponentRegistry& Registry() const override { return registry; }
  void StepFrame() override { ui.Frame(); }
  bool Restart() override { return false; }
  bool SaveScreenshot(const std::string&, const std::optional<Vec2>& mark) override {
    marks.push_back(mark);
    return screenshotsWork;
  }

  UiScene ui;
  ComponentRegistry registry;
  int taps = 0;
  bool screenshotsWork = false;
  std::vector<std::optional<Vec2>> marks;  // What each screenshot was asked to mark.
};

struct RunResult {
  int status = 0;
  std::string output;
};

RunResult Play(NoGameApp& app, const std::string& source) {
  ParsedScript script;
  ScriptError error;
  EXPECT_TRUE(ParseScenario(source, script, error)) << error.message;
  ScopedLogCapture quiet;
  LogCapture log;
  std::FILE* out = std::tmpfile();
  RunResult result;
  result.status = ScenarioRunner(app, log, out).Run(script, "t.scn");
  // Required between writing and reading the same stream; without it the read would also begin at
  // the end of the report.
  std::rewind(out);
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, out) != nullptr) result.output += buffer;
  std::fclose(out);
  return result;
}

TEST(ScenarioRunner, WithoutAGameSaysWhichPartIsMissing) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"expect bag Key", "\"expect bag\" needs the bag, which this build does not have yet"},
      {"expect window Window_Bag open", "\"expect window\" needs the windows"},
      {"expect flag IsShowAd true", "\"expect flag\" needs the game settings (AppConst)"},
      {"start Mission1", "\"start\" needs the missions"},
      {"ads video=none", "\"ads\" needs the ads"},
      {"tap @m_Door", "\"@m_Door\" needs the missions"},
      {"expect active Window_Bag@m_Slots[0] yes", "\"Window_Bag@m_Slots[0]\" needs the windows"},
      {"tap UIRoot#Btn_CWYes", "\"UIRoot#Btn_CWYes\" needs the overlay (UIRoot)"},
      {"tap item:Key", "\"item:Key\" needs the item pick-ups"},
      {"expect hit bag:big", "\"bag:big\" needs the bag"},
  };
  for (const Case& c : cases) {
    NoGameApp app;
    // The failing line sits between two taps: the 2 in the error text locates it, and a tap count
    // of 1 shows that the first tap ran and the third line did not.
    const RunResult r = Play(app, std::string("tap #Btn_Go\n") + c.line + "\ntap #Btn_Go\n");
    EXPECT_EQ(r.status, ScenarioRunner::kScriptError) << c.line;
    EXPECT_NE(r.output.find(std::string("t.scn:2: error: ") + c.message), std::string::npos)
        << r.output;
    EXPECT_EQ(app.taps, 1) << "the run stops at the error: " << c.line;
  }
}

TEST(ScenarioRunner, EngineLevelErrorsStopTheRun) {
  struct Case {
    const char* source;
    const char* message;
  };
  // Play expects a successful parse, so these scripts are well formed and fail while running; for
  // example #Btn_Go(2) reads correctly, but the button is bound to 1.
  const Case cases[] = {
      {"release", "release without a pressed pointer"},
      {"move #Btn_Go", "move needs a pressed pointer"},
      {"press #Btn_Go\ntap #Btn_Go", "tap while the pointer is still pressed"},
      {"tap #Btn_Stop", "no active object calls Btn_Stop (searched the scene)"},
      {"tap #Btn_Go(2)", "no active object calls Btn_Go(2)"},
      {"tap path:Canvas/Stop", "no object named 'Stop' under 'Canvas'"},
      {"expect interactable path:Canvas yes", "path:Canvas (Canvas) has no button"},
      {"expect text #Btn_Go \"x\"", "has no label"},
      {"screenshot shot.png", "cannot draw the screenshot shot.png"},
      {"restart", "the game did not start again"},
      {"mark #Btn_Stop", "no active object calls Btn_Stop"},
  };
  for (const Case& c : cases) {
    NoGameApp app;
    const RunResult r = Play(app, c.source);
    EXPECT_EQ(r.status, ScenarioRunner::kScriptError) << c.source;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.source << "\n" << r.output;
  }
}

TEST(ScenarioRunner, TapsSearchTheWholeSceneAndCountExpectations) {
  NoGameApp app;
  const RunResult r = Play(app,
                           "tap #Btn_Go(1)\n"
                           "tap #Btn_Go+90,0\n"
                           "tap #Btn_Go+110,0\n"
                           "expect hit #Btn_Go\n"
                           "expect hit #Btn_Go+0,50\n"
                           "expect active path:Canvas/Go no\n");
  EXPECT_EQ(app.taps, 2) << "the third tap lands beside the button";
  EXPECT_EQ(r.status, ScenarioRunner::kSomeFailed);
  EXPECT_NE(r.output.find("t.scn:5: expected hit #Btn_Go+0,50, got nothing"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("t.scn:6: expected active path:Canvas/Go no, got yes"),
            std::string::npos);
  EXPECT_NE(r.output.find("1 passed, 2 failed"), std::string::npos);
}

TEST(ScenarioRunner, AMarkShowsOnTheNextScreenshotOnlyAndPressesNothing) {
  NoGameApp app;
  app.screenshotsWork = true;
  const RunResult r = Play(app,
                           "mark #Btn_Go\n"
                           "screenshot a.png\n"
                           "screenshot b.png\n"
                           "mark #Btn_Go+50,0\n"
                           "mark #Btn_Go-50,0\n"
                           "screenshot c.png\n");
  // The script holds no expect line, and a run without failures counts as all passed.
  EXPECT_EQ(r.status, ScenarioRunner::kAllPassed) << r.output;
  EXPECT_EQ(app.taps, 0);
  ASSERT_EQ(app.marks.size(), 3u);
  ASSERT_TRUE(app.marks[0].has_value());
  EXPECT_FALSE(app.marks[1].has_value()) << "a mark is spent by the screenshot that shows it";
  ASSERT_TRUE(app.marks[2].has_value());
  // The mark at +50 would give a larger x than the unshifted first one, so a smaller x proves that
  // the one at -50 was used.
  EXPECT_LT(app.marks[2]->x, app.marks[0]->x) << "the later mark replaces the earlier one";
  EXPECT_FLOAT_EQ(app.marks[2]->y, app.marks[0]->y);
}

// At 60 frames a second 1.01 s is 60.6 frames and becomes 61, and even a 0.0001 s wait costs one
// frame. Values that are whole in exact arithmetic, such as 0.3 s for 18 frames, must not gain a
// frame from floating-point error.
TEST(ScenarioRunner, WaitsRoundUpToWholeFrames) {
  EXPECT_EQ(ScenarioRunner::FramesFor(0.0), 0);
  EXPECT_EQ(ScenarioRunner::FramesFor(0.0001), 1);
  EXPECT_EQ(ScenarioRunner::FramesFor(1.0 / 60.0), 1);
  EXPECT_EQ(ScenarioRunner::FramesFor(0.3), 18);
  EXPECT_EQ(ScenarioRunner::FramesFor(0.5), 30);
  EXPECT_EQ(ScenarioRunner::FramesFor(1.01), 61);
}

}  // namespace
}  // namespace eng::test
