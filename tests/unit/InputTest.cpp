/*
 * Feeds pointer and acceleration input into small test scenes and checks which handlers run, in
 * what order and with what event data. Buttons add their names to the scene's click list, while
 * recorder components write "name:event" entries into a log shared by the whole test. The helpers
 * Press, MoveTo and Release act at once; events queued directly on Input wait for the next Frame,
 * which lets a test put several of them into a single frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DrawTestScene.h"

namespace eng::test {
namespace {

// Every case builds a fresh scene and taps once at (10, 10), a point inside all the controls it
// creates. Later siblings lie on top of earlier ones, so the second control added is the first to
// be hit.
TEST(InputRouting, TapsReachTheControlThatHitTestingFinds) {
  struct Case {
    const char* name;
    std::function<void(UiScene&)> build;
    // Names of the clicked buttons in order; empty when the tap must reach none.
    std::vector<std::string> clicks;
  };
  const std::vector<Case> cases = {
      {"a button takes the tap",
       [](UiScene& ui) {
         ui.AddButton(nullptr, "Btn", {0, 0}, {100, 100});
       },
       {"Btn"}},
      {"alpha 0 but hit-testable still takes it",
       [](UiScene& ui) {
         ui.AddButton(nullptr, "Btn", {0, 0}, {100, 100})->GetNode().GetComponent<Image>()->color =
             Color::Clear();
       },
       {"Btn"}},
      {"raycastTarget off passes through",
       [](UiScene& ui) {
         ui.AddButton(nullptr, "Btn", {0, 0}, {100, 100});
         // Glass lies over Btn and would stop the tap if it still took part in hit testing.
         ui.AddImage(nullptr, "Glass", {0, 0}, {300, 300})->raycastTarget = false;
       },
       {"Btn"}},
      {"a picture without a handler swallows the press",
       [](UiScene& ui) {
         ui.AddButton(nullptr, "Btn", {0, 0}, {100, 100});
         // Invisible, but still a raycast target. Bubbling climbs from the hit graphic to its
         // parents, never sideways to a sibling underneath, so Btn gets nothing.
         ui.AddImage(nullptr, "Cover", {0, 0}, {640, 1136})->color = Color::Clear();
       },
       {}},
      {"a non-interactable button swallows the press",
       [](UiScene& ui) {
         ui.AddButton(nullptr, "Below", {0, 0}, {100, 100});
         // A button that is not interactable still counts as the handler and ends the search,
         // unlike the disabled component in the last case.
         ui.AddButton(nullptr, "Locked", {0, 0}, {100, 100})->interactable = false;
       },
       {}},
      {"a label bubbles to its parent button",
       [](UiScene& ui) {
         Button* btn = ui.AddButton(nullptr, "Btn", {0, 0}, {100, 100});
         Node* label = btn->GetNode().CreateChild("Label");
         // The label has no handler of its own, so the click climbs to the nearest ancestor that
         // has one.
         label->AddComponent<Text>()->text = "OK";
       },
       {"Btn"}},
      {"a disabled button lets the press bubble further up",
       [](UiScene& ui) {
         Button* parent = ui.AddButton(nullptr, "Parent", {0, 0}, {300, 300});
         // Only the button component is off. The child's picture is still hit, but the search
         // skips the disabled handler and goes on to Parent.
         ui.AddButton(&parent->GetNode(), "Child", {0, 0}, {100, 100})->SetEnabled(false);
       },
       {"Parent"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene ui;
    c.build(ui);
    ui.TapLayout({10, 10});
    EXPECT_EQ(ui.clicks, c.clicks);
  }
}

// What counts is the handler found under the release point, compared with the one that was
// pressed. A reaches 50 units each way from the origin, so (40, 40) is still inside it, while
// (200, 0) is the middle of B.
TEST(InputRouting, ClickNeedsTheReleaseOverTheSameControl) {
  struct Case {
    const char* name;
    Vec2 moveTo;  // Layout units; the release happens there.
    std::vector<std::string> clicks;
  };
  const Case cases[] = {
      {"released in place", {0, 0}, {"A"}},
      {"slid within the button (no drag handler)", {40, 40}, {"A"}},
      {"released on another button", {200, 0}, {}},
      {"released on empty space", {0, 300}, {}},
      {"released on the button's own label", {0, -40}, {"A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene ui;
    Button* a = ui.AddButton(nullptr, "A", {0, 0}, {100, 100});
    a->GetNode().CreateChild("Label")->AddComponent<Text>();
    // At y -40 with a height of 20 the label covers -50 to -30, so the last case is pressed on the
    // button's picture and released on its label. The two graphics differ, but both lead to A.
    a->GetNode().FindChild("Label")->Rect().sizeDelta = {100, 20};
    a->GetNode().FindChild("Label")->Rect().anchoredPosition = {0, -40};
    ui.AddButton(nullptr, "B", {200, 0}, {100, 100});
    ui.Press(ui.Screen({0, 0}));
    ui.MoveTo(ui.Screen(c.moveTo));
    EXPECT_TRUE(ui.clicks.empty()) << "a click must wait for the release";
    ui.Release(ui.Screen(c.moveTo));
    EXPECT_EQ(ui.clicks, c.clicks);
  }
}

class InputTest : public ::testing::Test {
 protected:
  // All recorders of a test get the address of the same log, so the order of events across several
  // controls can be compared. The mask selects which events a recorder handles.
  EventRecorder* AddRecorder(Node& node, const std::string& name, uint32_t mask) {
    return node.AddComponent<EventRecorder>(&log, name, mask);
  }
  UiScene ui;
  std::vector<std::string> log;
};

// The press lands on a child without handlers and climbs to Control. Press and click are looked up
// separately, so two components on one node can share the work.
TEST_F(InputTest, PressReleaseAndClickGoToTheirHandlers) {
  Image* control = ui.AddImage(nullptr, "Control", {0, 0}, {200, 200});
  AddRecorder(control->GetNode(), "downUp", kPointerDown | kPointerUp);
  EventRecorder* clicker = AddRecorder(control->GetNode(), "click", kPointerClick);
  Image* child = ui.AddImage(&control->GetNode(), "Child", {0, 0}, {50, 50});
  const Vec2 at = ui.CentreOf(child->GetNode());
  ui.Press(at);
  EXPECT_TRUE(ui.engine.GetInput().PointerPressedThisFrame());
  EXPECT_TRUE(ui.engine.GetInput().PointerHeld());
  // One more frame ends the pressed-this-frame flag, while the held state stays until the release.
  ui.Frame();
  EXPECT_FALSE(ui.engine.GetInput().PointerPressedThisFrame());
  ui.Release(at);
  EXPECT_EQ(log, (std::vector<std::string>{"downUp:down", "downUp:up", "click:click"}));
  ASSERT_EQ(clicker->events.size(), 1u);
  // The event names the graphic that was hit, not the node whose handler runs.
  EXPECT_EQ(clicker->events[0].pressedGraphic, &child->GetNode());
  EXPECT_FALSE(ui.engine.GetInput().PointerHeld());
  EXPECT_EQ(ui.engine.GetInput().PointerPosition(), at);
}

// The first move, of 6, starts nothing. The second reaches 16 and raises begin and drag together,
// with a delta of 10 because the earlier 6 was already consumed as pointer movement.
TEST_F(InputTest, DragBeginsPastTheThresholdAtThePressPosition) {
  Image* knob = ui.AddImage(nullptr, "Knob", {0, 0}, {100, 100});
  EventRecorder* recorder = AddRecorder(knob->GetNode(), "knob", kAllPointerEvents);
  const Vec2 start = ui.Screen({0, 0});
  ui.Press(start);
  ui.MoveTo(start + Vec2{6, 0});  // Below the threshold: nothing yet.
  ui.MoveTo(start + Vec2{16, 0});
  ui.MoveTo(start + Vec2{16, -30});  // Off the knob: the drag goes on.
  ui.Release(start + Vec2{16, -30});
  // Up comes before end, and there is no click although the recorder handles clicks: the drag has
  // cancelled it.
  EXPECT_EQ(log, (std::vector<std::string>{"knob:down", "knob:begin", "knob:drag", "knob:drag",
                                           "knob:up", "knob:end"}));
  const auto& e = recorder->events;
  ASSERT_EQ(e.size(), 6u);
  // The press position stays at the start, while the position is where the threshold was crossed.
  EXPECT_EQ(e[1].pressPosition, start);
  EXPECT_EQ(e[1].position, (start + Vec2{16, 0}));
  EXPECT_EQ(e[2].delta, (Vec2{10, 0}));  // Since the previous pointer event.
  EXPECT_EQ(e[3].delta, (Vec2{0, -30}));
  EXPECT_TRUE(e[3].dragging);
}

// The press belongs to Btn but the drag to Panel, its nearest ancestor with drag handlers. Once
// the drag begins, the button loses its click.
TEST_F(InputTest, DragCancelsTheClickOfAControlBelowTheDragHandler) {
  Image* panel = ui.AddImage(nullptr, "Panel", {0, 0}, {400, 400});
  AddRecorder(panel->GetNode(), "panel", kBeginDrag | kDrag | kEndDrag);
  ui.AddButton(&panel->GetNode(), "Btn", {0, 0}, {100, 100});
  const Vec2 start = ui.Screen({0, 0});
  ui.Press(start);
  ui.MoveTo(start + Vec2{0, 12});
  // Coming back to the press position does not restore the click; the drag has already begun.
  ui.MoveTo(start);
  ui.Release(start);
  EXPECT_TRUE(ui.clicks.empty());
  EXPECT_EQ(log,
            (std::vector<std::string>{"panel:begin", "panel:drag", "panel:drag", "panel:end"}));

  // A short wobble stays a click.
  log.clear();
  ui.Press(start);
  // A distance of 5, which is below the threshold.
  ui.MoveTo(start + Vec2{3, 4});
  ui.Release(start + Vec2{3, 4});
  EXPECT_EQ(ui.clicks, (std::vector<std::string>{"Btn"}));
  EXPECT_TRUE(log.empty());
}

// Destroys or deactivates its node from inside a pointer handler.
class SelfRemover : public Component {
 public:
  const char* ClassName() const override { return "SelfRemover"; }
  enum class How { DestroyOnDown, DeactivateOnDown, DestroyParentOnDrag };
  explicit SelfRemover(How how) : m_How(how) {}
  // Subscribes to everything, so an event that arrives after the removal would show up in the
  // counters.
  uint32_t HandledPointerEvents() const override { return kAllPointerEvents; }
  void OnPointerDown(PointerEventData&) override {
    // The next line reads m_How again, so this relies on the component staying readable until the
    // handler returns.
    if (m_How == How::DestroyOnDown) GetNode().Destroy();
    if (m_How == How::DeactivateOnDown) GetNode().SetActive(false);
  }
  void OnDrag(PointerEventData&) override {
    ++drags;
    // Takes this node along, since it is a child of the destroyed one.
    if (m_How == How::DestroyParentOnDrag) GetNode().Parent()->Destroy();
  }
  void OnPointerUp(PointerEventData&) override { ++ups; }
  void OnPointerClick(PointerEventData&) override { ++clicks; }
  void OnEndDrag(PointerEventData&) override { ++ends; }
  int drags = 0, ups = 0, clicks = 0, ends = 0;

 private:
  How m_How;
};

TEST_F(InputTest, HandlersMayRemoveWhatTheyHandle) {
  for (auto how : {SelfRemover::How::DestroyOnDown, SelfRemover::How::DeactivateOnDown,
                   SelfRemover::How::DestroyParentOnDrag}) {
    SCOPED_TRACE(static_cast<int>(how));
    UiScene scene;
    Node* group = scene.canvasNode->CreateChild("Group");
    Image* image = scene.AddImage(group, "Thing", {0, 0}, {100, 100});
    // A handle turns false when its component dies, so the test can ask about it without touching
    // a dead object.
    Handle<SelfRemover> remover = image->GetNode().AddComponent<SelfRemover>(how);
    const Vec2 at = scene.Screen({0, 0});
    scene.Press(at);
    // Two moves and the release run in one frame. When the first drag destroys the group, the
    // remaining events still have to be processed without their target.
    scene.engine.GetInput().QueuePointerMove(at + Vec2{20, 0});
    scene.engine.GetInput().QueuePointerMove(at + Vec2{40, 0});
    scene.engine.GetInput().QueuePointerUp(at + Vec2{40, 0});
    scene.Frame();
    // A deactivated component still exists, so its counters can be read; none of the later events
    // may have reached it.
    if (how == SelfRemover::How::DeactivateOnDown) {
      ASSERT_TRUE(remover);
      EXPECT_EQ(remover->ups + remover->clicks + remover->drags + remover->ends, 0);
    } else {
      EXPECT_FALSE(remover);
    }
    EXPECT_FALSE(scene.engine.GetInput().PointerHeld());
    // The next tap works normally on what is left.
    scene.AddButton(nullptr, "After", {0, 0}, {100, 100});
    scene.Tap(at);
    EXPECT_EQ(scene.clicks, (std::vector<std::string>{"After"}));
  }
}

TEST_F(InputTest, FranticOrBrokenInputIsLoggedAndSafe) {
  ScopedLogCapture logs;
  ui.AddButton(nullptr, "Btn", {0, 0}, {100, 100});
  const Vec2 at = ui.Screen({0, 0});
  Input& input = ui.engine.GetInput();
  // A position that is not a number is dropped with an error, so no press is recorded.
  input.QueuePointerDown({std::nanf(""), 3.0f});
  input.QueuePointerUp(at);  // Its press was dropped.
  ui.Frame();
  EXPECT_EQ(logs.Count(LogType::Error, "not a number"), 1u);
  EXPECT_EQ(logs.Count(LogType::Warning, "released without a press"), 1u);
  EXPECT_TRUE(ui.clicks.empty());

  // A second press without a release ends the first one without a click.
  input.QueuePointerDown(at);
  input.QueuePointerDown(at);
  input.QueuePointerUp(at);
  ui.Frame();
  // Two presses and one release give a single click, which belongs to the second press.
  EXPECT_EQ(ui.clicks, (std::vector<std::string>{"Btn"}));

  // A flood of moves in one frame merges but keeps the end point.
  input.QueuePointerDown(at);
  // The offsets stay between 0 and 6.
  for (int i = 0; i < 5000; ++i) input.QueuePointerMove(at + Vec2{static_cast<float>(i % 7), 0});
  input.QueuePointerMove(at + Vec2{1, 1});
  input.QueuePointerUp(at + Vec2{1, 1});
  ui.Frame();
  EXPECT_EQ(input.PointerPosition(), (at + Vec2{1, 1}));
  EXPECT_FALSE(input.PointerHeld());
}

// Logs the device acceleration it reads in each physics step.
class AccelerationProbe : public Component {
 public:
  const char* ClassName() const override { return "AccelerationProbe"; }
  std::vector<Vec3> readings;

 protected:
  void FixedUpdate() override { readings.push_back(GetEngine().GetInput().Acceleration()); }
};

// A frame of 0.02 s runs one physics step and one of 0.04 s runs two, which gives 1 + 2 + 1
// readings. The shake is added to the resting value for one step: (0, -1, 0) + (0, 1, 0) = (0, 0,
// 0). SetAcceleration replaces the resting value itself.
TEST(InputDevice, ShakeLastsExactlyOnePhysicsStep) {
  Engine engine;
  auto* probe = engine.GetScene().Root().CreateChild("Probe")->AddComponent<AccelerationProbe>();
  EXPECT_EQ(engine.GetInput().Acceleration(), (Vec3{0, -1, 0}));
  engine.Frame(0.02f);
  engine.GetInput().Shake({0, 1, 0});
  engine.Frame(0.04f);  // Two steps: the jerk is in the first only.
  engine.GetInput().SetAcceleration({0.5f, 0.5f, 0});
  engine.Frame(0.02f);
  const std::vector<Vec3> expected{{0, -1, 0}, {0, 0, 0}, {0, -1, 0}, {0.5f, 0.5f, 0}};
  EXPECT_EQ(probe->readings, expected);
}

}  // namespace
}  // namespace eng::test
