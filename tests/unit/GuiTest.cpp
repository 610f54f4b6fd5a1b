/*
 * Checks the immediate-mode GUI from the player's side: a GuiScript declares the controls, the
 * harness runs a frame, and the expectations read the quads and text runs that the pass left in
 * the layer. Positions are looked up in the last pass's drawing, so a frame has to run before a
 * control can be found and pressed, and each harness press, move or release runs one more. The
 * draw functions capture locals of the test by reference, so they may only run while those locals
 * are alive. Tests that also need a scene canvas build a UiScene instead of using the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DrawTestScene.h"
#include "GuiHarness.h"
#include "platform/core/Log.h"
#include "platform/gui/Gui.h"
#include "platform/scene/DrawCollector.h"
#include "platform/scene/TextMeasurer.h"

namespace eng::test {
namespace {

// The full width and the top 284 pixels of a 640 x 1136 screen, so points at y 200 or 250 are on
// the window and points at y 600 and beyond are below it.
constexpr Rect kWindow{0.0f, 0.0f, 640.0f, 284.0f};

class GuiTest : public ::testing::Test {
 protected:
  GuiTest() { script = engine.GetScene().Root().CreateChild("Gui")->AddComponent<GuiScript>(); }
  Gui& GetGui() { return engine.GetGui(); }
  // Skin parts are told apart by exact colour alone, so any other quad drawn in the same colour
  // would be counted as well.
  size_t QuadsOf(Color color) const {
    size_t n = 0;
    for (const DrawItem& item : gui.Layer().Items()) {
      if (item.kind == DrawKind::Sprite && item.color == color) ++n;
    }
    return n;
  }
  // Measures with the skin's own font size, so the result can be compared exactly with a width the
  // layout worked out.
  float TextWidth(const std::string& text) {
    return engine.GetTextMeasurer().Measure(text, {GetGui().Skin().fontSize, false, 1.0f}, 0.0f).x;
  }

  // Must stay declared before gui, which is initialised from a reference to it. The constructor
  // body runs after both and fills in script.
  Engine engine{ScreenConfig({640.0f, 1136.0f})};
  GuiScript* script = nullptr;
  GuiHarness gui{engine};
};

TEST_F(GuiTest, ButtonClicksOnReleaseOverItOnly) {
  struct Case {
    const char* name;
    // Here "on" is the centre of the button's caption and "off" is a point of the window clear of
    // the button.
    std::function<void(GuiHarness&, Vec2 on, Vec2 off)> play;
    int clicks;
  };
  const Case cases[] = {
      {"pressed and released on it", [](GuiHarness& h, Vec2 on, Vec2) { h.Tap(on); }, 1},
      {"released on the window beside it",
       [](GuiHarness& h, Vec2 on, Vec2 off) {
         h.Press(on);
         h.MoveTo(off);
         h.Release(off);
       },
       0},
      {"released outside every window",
       [](GuiHarness& h, Vec2 on, Vec2) {
         h.Press(on);
         h.Release({320.0f, 900.0f});
       },
       0},
      {"pressed beside it and slid onto it",
       [](GuiHarness& h, Vec2 on, Vec2 off) {
         h.Press(off);
         h.MoveTo(on);
         h.Release(on);
       },
       0},
      {"slid off and back before the release",
       [](GuiHarness& h, Vec2 on, Vec2 off) {
         h.Press(on);
         h.MoveTo(off);
         h.MoveTo(on);
         h.Release(on);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own engine, so a press or hover left by one cannot affect the next.
    Engine e(ScreenConfig({640.0f, 1136.0f}));
    GuiHarness h(e);
    int clicks = 0;
    bool clickedWhileHeld = false;
    auto* s = e.GetScene().Root().CreateChild("Gui")->AddComponent<GuiScript>();
    s->draw = [&](Gui& g) {
      // Starts from kWindow on each pass and drops the rectangle that Window returns, so a drag
      // cannot shift the window away from the points being played.
      Rect r = kWindow;
      r = g.Window(1, r, "Test", [&](int) {
        if (g.Button("OK")) {
          ++clicks;
          // Once true it stays true, so a click reported during the press is still known after the
          // later passes.
          clickedWhileHeld = clickedWhileHeld || e.GetInput().PointerHeld();
        }
        g.Space(120.0f);
      });
    };
    // Draws the button once; without this pass CentreOf would find no caption to aim at.
    h.Frame();
    c.play(h, h.CentreOf("OK"), {320.0f, 200.0f});
    // One more pass, so that a click reported late or twice shows up in the count.
    h.Frame();
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_FALSE(clickedWhileHeld);
  }
}

TEST_F(GuiTest, ATapWithinOneFrameClicksOnTheNextPass) {
  int clicks = 0;
  script->draw = [&](Gui& g) {
    g.Window(1, kWindow, "Test", [&](int) { clicks += g.Button("OK") ? 1 : 0; });
  };
  gui.Frame();
  const Vec2 on = gui.ToScreen(gui.CentreOf("OK"));
  // Queued by hand because the harness's Tap runs a frame after each event, and here both must
  // arrive in the same one.
  engine.GetInput().QueuePointerDown(on);
  engine.GetInput().QueuePointerUp(on);
  gui.Frame();
  EXPECT_EQ(clicks, 0) << "the press is taken in first";
  // The release is acted on in this pass, one after the press. The frame that follows shows that
  // the click is reported only once.
  gui.Frame();
  EXPECT_EQ(clicks, 1);
  gui.Frame();
  EXPECT_EQ(clicks, 1);
}

TEST(GuiInput, APressOnAWindowNeverReachesTheSceneBelow) {
  UiScene ui;
  ui.AddButton(nullptr, "Scene", {0, 0}, {640, 1136});  // Under everything.
  auto* s = ui.engine.GetScene().Root().CreateChild("Gui")->AddComponent<GuiScript>();
  bool showWindow = true;
  int guiClicks = 0;
  s->draw = [&](Gui& g) {
    if (!showWindow) return;
    g.Window(
        7, kWindow, "Over", [&](int) { guiClicks += g.Button("Here") ? 1 : 0; }, false);
  };
  GuiHarness h(ui.engine);
  h.Frame();

  h.Press(h.CentreOf("Here"));
  // Read between the press and the release, while the pointer is still down.
  EXPECT_TRUE(ui.engine.GetInput().PressCaptured());
  h.Release(h.CentreOf("Here"));
  h.Tap({320.0f, 250.0f});  // The window's background.
  EXPECT_EQ(guiClicks, 1);
  EXPECT_TRUE(ui.clicks.empty());

  h.Tap({320.0f, 600.0f});  // Below the window.
  EXPECT_EQ(ui.clicks, (std::vector<std::string>{"Scene"}));

  showWindow = false;
  // A pass without the window has to run before the tap; after it, the point at y 250 that the
  // window took earlier reaches the scene's button.
  h.Frame();
  h.Tap({320.0f, 250.0f});
  EXPECT_EQ(ui.clicks, (std::vector<std::string>{"Scene", "Scene"}));
}

TEST(GuiInput, TheLayerGoesOnTopOfTheSceneInDrawListPixels) {
  UiScene ui;
  ui.AddImage(nullptr, "Back", {0, 0}, {640, 1136});
  auto* s = ui.engine.GetScene().Root().CreateChild("Gui")->AddComponent<GuiScript>();
  s->draw = [](Gui& g) {
    g.Window(
        1, kWindow, "Top", [](int) {}, false);
  };
  ui.Frame();
  DrawList list;
  DrawCollector collector;
  collector.Build(ui.engine.GetScene(), list);
  // AppendTo adds behind what is already in the list, so this count is also the index of the first
  // GUI item, the window's background.
  const size_t sceneItems = list.Size();
  ui.engine.GetGui().AppendTo(list);
  ASSERT_GT(list.Size(), sceneItems);
  const DrawItem& background = list.Items()[sceneItems];
  EXPECT_EQ(background.sprite, nullptr);
  // Top-left (0, 0) and 284 high is the draw list's band from y 852 to the top.
  EXPECT_FLOAT_EQ(background.local.x, 0.0f);
  EXPECT_FLOAT_EQ(background.local.y, 852.0f);
  EXPECT_FLOAT_EQ(background.local.width, 640.0f);
  EXPECT_FLOAT_EQ(background.local.height, 284.0f);
}

TEST_F(GuiTest, ScrollViewClipsItsContentsAndScrollsByDragAndWheel) {
  // The scroll state lives here between passes: it is handed to BeginScrollView and replaced by
  // what that returns.
  Vec2 position;
  script->draw = [&](Gui& g) {
    g.Window(1, {0, 0, 640, 400}, "List", [&](int) {
      position = g.BeginScrollView(position, {true, false, 0.0f, 120.0f});
      for (int i = 0; i < 20; ++i) g.Label("Line " + std::to_string(i));
      g.EndScrollView();
    });
  };
  gui.Frame();
  const GuiSkin& skin = GetGui().Skin();
  // The title bar is one line of text plus the skin's padding, and the contents begin
  // windowPadding below it.
  const float top = engine.GetTextMeasurer().Measure("Ag", {skin.fontSize, false, 1.0f}, 0).y +
                    skin.padding + skin.windowPadding;
  const Rect line0 = gui.TextRect("Line 0");
  EXPECT_FLOAT_EQ(line0.y, top);
  // A text run carries the viewport as its clip, in draw-list pixels with Y up, so it is turned
  // into GUI coordinates before comparing.
  const Rect viewport = gui.ToGui(gui.FindText("Line 0")->clip);
  EXPECT_FLOAT_EQ(viewport.y, top);
  EXPECT_FLOAT_EQ(viewport.height, 120.0f);
  EXPECT_FLOAT_EQ(viewport.width, 640.0f - 2 * skin.windowPadding - skin.scrollbarWidth);
  EXPECT_NE(gui.FindText("Line 4"), nullptr) << "partly visible lines are drawn, clipped";
  EXPECT_EQ(gui.FindText("Line 5"), nullptr) << "lines outside the view are not drawn";
  EXPECT_EQ(QuadsOf(skin.scrollThumb), 1u);

  // From the top of one line to the top of the next, so it includes the spacing between them.
  const float pitch = gui.TextRect("Line 1").y - line0.y;
  gui.Press({300.0f, 100.0f});
  gui.MoveTo({300.0f, 40.0f});  // Dragged up by 60: the contents follow the finger.
  EXPECT_FLOAT_EQ(position.y, 60.0f);
  EXPECT_EQ(gui.FindText("Line 0"), nullptr);
  EXPECT_FLOAT_EQ(gui.TextRect("Line 2").y, top + 2 * pitch - 60.0f);
  gui.Release({300.0f, 40.0f});

  // A negative wheel delta raises position.y, and the step is added to the 60 left by the drag.
  GetGui().QueueWheel({0.0f, -1.0f});  // One notch down.
  gui.Frame();
  EXPECT_FLOAT_EQ(position.y, 60.0f + skin.wheelStep);

  // Twenty lines have nineteen gaps, so one spacing comes off the twenty pitches. The furthest
  // scroll is this height less the 120 of the viewport.
  const float content = 20 * pitch - skin.spacing;
  gui.Press({300.0f, 150.0f});
  gui.MoveTo({300.0f, -2000.0f});
  gui.Release({300.0f, -2000.0f});
  EXPECT_FLOAT_EQ(position.y, content - 120.0f) << "the scroll stops at the last line";
  EXPECT_NE(gui.FindText("Line 19"), nullptr);

  position = {0.0f, 1e6f};  // A stored position past the end is pulled back.
  gui.Frame();
  EXPECT_FLOAT_EQ(position.y, content - 120.0f);
}

TEST_F(GuiTest, HorizontalRowSharesItsWidthAmongTheControlsThatExpand) {
  bool on = false;
  script->draw = [&](Gui& g) {
    g.Window(1, kWindow, "Row", [&](int) {
      g.BeginHorizontal();
      g.Button("Clear");
      g.Button("Close");
      // These options keep the toggle from expanding, so the two buttons share the width it leaves
      // over.
      on = g.Toggle(on, "Collapse", {false, false, 0.0f, 0.0f});
      g.EndHorizontal();
      g.Label("Below");
    });
  };
  gui.Frame();
  const GuiSkin& skin = GetGui().Skin();
  const Rect clear = gui.TextRect("Clear");
  const Rect close = gui.TextRect("Close");
  const Rect collapse = gui.TextRect("Collapse");
  EXPECT_LT(clear.XMax(), close.x);
  EXPECT_LT(close.XMax(), collapse.x);
  // The caption's rectangle is the button's inner box, not the bare glyphs: it starts right after
  // the window's and the button's padding. Equal rectangles therefore mean equally wide buttons.
  EXPECT_FLOAT_EQ(clear.width, close.width);
  EXPECT_FLOAT_EQ(clear.Center().y, collapse.Center().y);
  EXPECT_FLOAT_EQ(collapse.width, TextWidth("Collapse")) << "the toggle keeps its own width";
  EXPECT_FLOAT_EQ(collapse.XMax(), 640.0f - skin.windowPadding - skin.padding)
      << "the row fills the window";
  EXPECT_FLOAT_EQ(clear.x, skin.windowPadding + skin.padding);
  EXPECT_GT(gui.TextRect("Below").y, clear.YMax());
}

TEST_F(GuiTest, ToggleFlipsOnAClickAndShowsItsState) {
  bool value = false;
  script->draw = [&](Gui& g) {
    // The state is kept by the caller: each pass hands in the value and stores the one returned.
    g.Window(1, kWindow, "T", [&](int) { value = g.Toggle(value, "Collapse"); });
  };
  gui.Frame();
  const Color check = GetGui().Skin().toggleCheck;
  EXPECT_EQ(QuadsOf(check), 0u);
  gui.TapText("Collapse");
  EXPECT_TRUE(value);
  // The check mark is already drawn in the pass that took the release, so the toggle shows its new
  // state without waiting a frame.
  EXPECT_EQ(QuadsOf(check), 1u);
  gui.Press(gui.CentreOf("Collapse"));
  gui.Release({320.0f, 700.0f});
  EXPECT_TRUE(value) << "no click without the release over it";
  gui.TapText("Collapse");
  EXPECT_FALSE(value);
  EXPECT_EQ(QuadsOf(check), 0u);
}

TEST_F(GuiTest, TooltipOfTheHoveredOrPressedControl) {
  script->draw = [&](Gui& g) {
    g.Window(1, kWindow, "T", [&](int) {
      g.Button({"Clear", "Clear the contents of the console."});
      g.Button("Plain");
    });
  };
  gui.Frame();
  EXPECT_EQ(GetGui().ShownTooltip(), "");
  gui.MoveTo(gui.CentreOf("Clear"));  // A mouse hovering.
  EXPECT_EQ(GetGui().ShownTooltip(), "Clear the contents of the console.");
  const Rect tip = gui.TextRect("Clear the contents of the console.");
  EXPECT_GT(tip.y, gui.TextRect("Clear").YMax()) << "shown below the control";
  gui.MoveTo(gui.CentreOf("Plain"));
  EXPECT_EQ(GetGui().ShownTooltip(), "");
  // With the pointer down, the tooltip belongs to the pressed control, so it stays when the
  // pointer then leaves the window.
  gui.Press(gui.CentreOf("Clear"));
  EXPECT_EQ(GetGui().ShownTooltip(), "Clear the contents of the console.");
  gui.MoveTo({320.0f, 900.0f});
  EXPECT_EQ(GetGui().ShownTooltip(), "Clear the contents of the console.")
      << "a held press keeps its control's tooltip";
  gui.Release({320.0f, 900.0f});

  gui.Tap(gui.CentreOf("Clear"));
  EXPECT_EQ(GetGui().ShownTooltip(), "") << "a lifted finger leaves no tooltip behind";
  // The pointer was lifted at the caption's centre, so the target is one pixel aside to make a
  // real movement, which brings the hover back.
  gui.MoveTo(gui.CentreOf("Clear") + Vec2{1.0f, 0.0f});
  EXPECT_EQ(GetGui().ShownTooltip(), "Clear the contents of the console.");
}

TEST_F(GuiTest, OnlyADraggableWindowMovesAndOnlyByItsTitleBar) {
  struct Case {
    const char* name;
    bool draggable;
    Vec2 grab;
    bool moves;
  };
  const Case cases[] = {
      {"title bar of a draggable window", true, {320.0f, 10.0f}, true},
      {"body of a draggable window", true, {320.0f, 200.0f}, false},
      {"title bar of a fixed window", false, {320.0f, 10.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Kept across the passes of a case, because a window moves only if the caller hands the
    // returned rectangle back in.
    Rect rect = kWindow;
    script->draw = [&](Gui& g) {
      rect = g.Window(
          1, rect, "W", [](int) {}, c.draggable);
    };
    gui.Frame();
    gui.Press(c.grab);
    // The title bar grab goes from (320, 10) to (290, 60), which takes the window's corner from
    // (0, 0) to (-30, 50). A negative x is expected as it is: the window is not held inside the
    // screen.
    gui.MoveTo(c.grab + Vec2{-30.0f, 50.0f});
    gui.Release(c.grab + Vec2{-30.0f, 50.0f});
    EXPECT_FLOAT_EQ(rect.x, c.moves ? -30.0f : 0.0f);
    EXPECT_FLOAT_EQ(rect.y, c.moves ? 50.0f : 0.0f);
    // The draw function refers to rect, which ends with this iteration, so it is removed here. The
    // empty frame then runs a pass without window 1 before the next case declares it again.
    script->draw = nullptr;
    gui.Frame();
  }
}

TEST_F(GuiTest, ContentColourTintsLabelsAndCaptionsUntilTheFrameEnds) {
  const Color yellow{1.0f, 1.0f, 0.0f, 1.0f};
  script->draw = [&](Gui& g) {
    g.Window(1, kWindow, "C", [&](int) {
      g.Label("Default");
      g.SetContentColor(yellow);
      g.Label("Tinted");
      g.Button("Caption");
      g.Label("Own", Color::Black());
    });
  };
  gui.Frame();
  // The second pass is the real check: "Default" is declared before the tint is set, so a yellow
  // kept from the first pass would show on it.
  gui.Frame();
  EXPECT_EQ(gui.FindText("Default")->color, Color::White()) << "white again at each frame";
  EXPECT_EQ(gui.FindText("Tinted")->color, yellow);
  EXPECT_EQ(gui.FindText("Caption")->color, yellow);
  EXPECT_EQ(gui.FindText("Own")->color, Color::Black());
}

TEST_F(GuiTest, MisuseIsLoggedOnceAndDrawsWhatItCan) {
  ScopedLogCapture logs;
  script->draw = [&](Gui& g) {
    EXPECT_FALSE(g.Button("Loose"));
    g.EndHorizontal();
    // Bad in two ways, a negative width and a height that is not a number, yet a single message is
    // expected for it.
    Rect bad{0.0f, 0.0f, -5.0f, NAN};
    // EndWindow is called only if BeginWindow returned true, so this window adds no pairing
    // mistake of its own.
    if (g.BeginWindow(2, bad, "Bad", false)) g.EndWindow();
    Rect open = kWindow;
    // This window and the vertical group inside it are left open on purpose, so the end of the
    // pass has to close them.
    g.BeginWindow(3, open, "Open", false);
    g.BeginVertical();
    g.Label("Inside");
  };
  gui.Frame();
  // Repeats each mistake, so the counts of one below show that a message is not logged again on
  // every frame.
  gui.Frame();
  EXPECT_EQ(logs.Count(LogType::Error, "inside a window"), 1u);
  EXPECT_EQ(logs.Count(LogType::Error, "not the open one"), 0u)
      << "an End outside a window is only the loose call";
  EXPECT_EQ(logs.Count(LogType::Error, "still open"), 1u);
  EXPECT_EQ(logs.Count(LogType::Error, "negative size"), 1u);
  EXPECT_NE(gui.FindText("Inside"), nullptr) << "the window left open was still drawn";
  EXPECT_EQ(gui.FindText("Loose"), nullptr);

  // Called from the test body, after the pass has ended, rather than from a draw function.
  GetGui().Button("Outside the pass");
  EXPECT_EQ(logs.Count(LogType::Error, "only be declared in the GUI pass"), 1u);
}

}  // namespace
}  // namespace eng::test
