/*
 * Builds small node trees in a fresh Engine and checks the rules a scene keeps: when components
 * hear of enabling, starting, updating and destruction, which nodes a search finds, and where a
 * node ends up after a change of parent or anchors. Probe writes the calls it gets into a journal
 * that belongs to the test, so a lifecycle test compares one list of strings, order included.
 * Engine::Frame runs Start and Update and releases destroyed nodes; enabling, disabling and
 * destruction take effect without it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/scene/Scene.h"

namespace eng {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Records every lifecycle call it receives, in order, into a shared journal.
class Probe : public Component {
 public:
  // The journal is borrowed, not owned; the tag tells probes apart when several share one.
  explicit Probe(std::vector<std::string>* journal, std::string tag = "p")
      : m_Journal(journal), m_Tag(std::move(tag)) {}
  const char* ClassName() const override { return "Probe"; }

 protected:
  void Start() override { Note("start"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  void Update() override { Note("update"); }

 private:
  void Note(const char* what) { m_Journal->push_back(m_Tag + ":" + what); }
  std::vector<std::string>* m_Journal;
  std::string m_Tag;
};

class SceneTest : public ::testing::Test {
 protected:
  Engine engine;
  // Refers into engine, so it must be declared after it: members are initialised in declaration
  // order.
  Node& root = engine.GetScene().Root();
  std::vector<std::string> journal;
};

TEST_F(SceneTest, FindsNodesByNameAndPath) {
  Node* a = root.CreateChild("A");
  Node* b = a->CreateChild("B");
  EXPECT_EQ(engine.GetScene().Find("B"), b);
  EXPECT_EQ(engine.GetScene().Find("Missing"), nullptr);
  EXPECT_EQ(b->Path(), "A/B");
  EXPECT_EQ(a->FindChild("B"), b);
}

TEST_F(SceneTest, ActiveInHierarchyFollowsAncestors) {
  Node* a = root.CreateChild("A");
  Node* b = a->CreateChild("B");
  a->SetActive(false);
  EXPECT_TRUE(b->ActiveSelf());
  EXPECT_FALSE(b->ActiveInHierarchy());
  a->SetActive(true);
  EXPECT_TRUE(b->ActiveInHierarchy());
}

TEST_F(SceneTest, StartIsDeferredToTheNextFrameStepAndRunsOnce) {
  Node* n = root.CreateChild("N");
  // Switched off first, so that adding the component does not enable it yet.
  n->SetActive(false);
  n->AddComponent<Probe>(&journal);
  n->SetActive(true);
  // Activation enables at once, but Start waits for the frame, so code that
  // activates an object can still set it up first.
  EXPECT_EQ(journal, (std::vector<std::string>{"p:enable"}));
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_EQ(journal, (std::vector<std::string>{"p:enable", "p:start", "p:update", "p:update"}));
}

TEST_F(SceneTest, DeactivationDisablesAndSkipsUpdates) {
  Node* n = root.CreateChild("N");
  n->AddComponent<Probe>(&journal);
  engine.Frame(kFrame);
  n->SetActive(false);
  engine.Frame(kFrame);
  n->SetActive(true);
  // The second frame left no trace, and switching on again enables without a second start.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"p:enable", "p:start", "p:update", "p:disable", "p:enable"}));
}

TEST_F(SceneTest, DisabledComponentGetsNoUpdate) {
  Node* n = root.CreateChild("N");
  Probe* p = n->AddComponent<Probe>(&journal);
  engine.Frame(kFrame);
  p->SetEnabled(false);
  engine.Frame(kFrame);
  EXPECT_EQ(journal.back(), "p:disable");
}

TEST_F(SceneTest, DestroyTakesChildrenAndClearsHandlesAtOnce) {
  Node* parent = root.CreateChild("Parent");
  Node* child = parent->CreateChild("Child");
  parent->AddComponent<Probe>(&journal, "parent");
  Probe* probe = child->AddComponent<Probe>(&journal, "child");
  Handle<Node> childHandle(child);
  Handle<Probe> probeHandle(probe);
  engine.Frame(kFrame);
  journal.clear();

  // The subtree is disabled from the top down, then destroyed from the bottom up, before Destroy
  // returns. Handles read as empty at once, although the memory stays until the frame ends.
  parent->Destroy();
  EXPECT_FALSE(childHandle);
  EXPECT_FALSE(probeHandle);
  EXPECT_TRUE(probeHandle.WasDestroyed());
  EXPECT_EQ(engine.GetScene().Find("Child"), nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{"parent:disable", "child:disable", "child:destroy",
                                               "parent:destroy"}));
  engine.Frame(kFrame);  // No update for the destroyed; memory is released at frame end.
  EXPECT_EQ(journal.size(), 4u);
  EXPECT_EQ(engine.GetScene().DestroyedPendingCount(), 0u);
}

// Destroys another node from its Update; that node must not be updated after.
class Destroyer : public Component {
 public:
  explicit Destroyer(Node* victim) : m_Victim(victim) {}
  const char* ClassName() const override { return "Destroyer"; }

 protected:
  void Update() override {
    // The handle turns false once the node is destroyed, so later updates do not touch it.
    if (m_Victim) m_Victim->Destroy();
  }

 private:
  Handle<Node> m_Victim;
};

TEST_F(SceneTest, NodeDestroyedDuringUpdateIsNotUpdated) {
  Node* victim = root.CreateChild("Victim");
  Node* killer = root.CreateChild("Killer");
  // Siblings update in order. Killer was created second, so without this Victim would be updated
  // before it is destroyed. Victim's start is still in the journal, so its Start ran before the
  // Update that destroys it.
  killer->SetAsFirstSibling();
  victim->AddComponent<Probe>(&journal);
  killer->AddComponent<Destroyer>(victim);
  engine.Frame(kFrame);
  EXPECT_EQ(journal, (std::vector<std::string>{"p:enable", "p:start", "p:disable", "p:destroy"}));
}

TEST_F(SceneTest, SiblingOrder) {
  Node* a = root.CreateChild("A");
  Node* b = root.CreateChild("B");
  Node* c = root.CreateChild("C");
  // A, B, C becomes B, C, A; moving C to 0 then gives C, B, A, which leaves A at 2.
  a->SetAsLastSibling();
  EXPECT_EQ(root.Child(0), b);
  EXPECT_EQ(root.Child(2), a);
  c->SetSiblingIndex(0);
  EXPECT_EQ(c->SiblingIndex(), 0);
  EXPECT_EQ(a->SiblingIndex(), 2);
}

TEST_F(SceneTest, ComponentSearchIncludesChildrenAndSkipsInactive) {
  Node* a = root.CreateChild("A");
  Node* b = a->CreateChild("B");
  Probe* p = b->AddComponent<Probe>(&journal);
  EXPECT_EQ(a->GetComponentInChildren<Probe>(), p);
  b->SetActive(false);
  EXPECT_EQ(a->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_EQ(a->GetComponentInChildren<Probe>(true), p);
}

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

struct ReparentCase {
  // Also used as the test's name suffix, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  Vec3 parentScale;
  Vec3 parentRotation;
  Vec2 parentPos;
  // A rotated child under a non-uniformly scaled parent is sheared: only its
  // position can be kept exactly.
  bool exactMatrix;
};

class Reparent : public SceneTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(Reparent, KeepsLocalOrWorldPlacement) {
  const ReparentCase& c = GetParam();
  Node* from = root.CreateChild("From");
  Node* to = root.CreateChild("To");
  to->Rect().anchoredPosition = c.parentPos;
  to->Rect().localScale = c.parentScale;
  to->Rect().localEulerAngles = c.parentRotation;
  Node* keepLocal = from->CreateChild("KeepLocal");
  Node* keepWorld = from->CreateChild("KeepWorld");
  for (Node* n : {keepLocal, keepWorld}) {
    n->Rect().anchoredPosition = {30, -20};
    n->Rect().localEulerAngles = {0, 0, 30};
  }
  // Taken before the move, since SetParent with true rewrites the local values these depend on.
  const Vec3 worldBefore = keepWorld->Rect().WorldPosition();
  const Affine3 matrixBefore = keepWorld->Rect().WorldMatrix();

  // With false the local numbers stay and the node moves in the world; with true the world
  // placement stays and the local numbers are recomputed. Under a parent turned by -90, a child
  // seen at 30 needs a local angle of 120; under a parent scaled by 2, its local scale becomes
  // 0.5.
  keepLocal->SetParent(to, false);
  keepWorld->SetParent(to, true);

  ExpectNear(Vec3(keepLocal->Rect().anchoredPosition), {30, -20, 0}, 1e-4f, "local position");
  ExpectNear(keepLocal->Rect().localEulerAngles, {0, 0, 30}, 1e-4f, "local rotation");
  ExpectNear(keepWorld->Rect().WorldPosition(), worldBefore, 1e-3f, "world position");
  const Affine3 matrixAfter = keepWorld->Rect().WorldMatrix();
  if (!c.exactMatrix) return;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(matrixAfter.m[i][j], matrixBefore.m[i][j], 1e-4f) << c.name << " " << i << j;
    }
  }
  EXPECT_EQ(keepWorld->Parent(), to);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Reparent,
    ::testing::Values(ReparentCase{"moved", {1, 1, 1}, {0, 0, 0}, {100, 50}, true},
                      ReparentCase{"scaled", {2, 2, 2}, {0, 0, 0}, {-40, 10}, true},
                      ReparentCase{"squashed", {2, 0.5f, 1}, {0, 0, 0}, {-40, 10}, false},
                      ReparentCase{"turned", {1, 1, 1}, {0, 0, -90}, {0, 200}, true},
                      ReparentCase{"tilted", {1, 1, 1}, {60, 0, 90}, {5, 5}, true},
                      ReparentCase{"mirrored", {-1, 1, 1}, {0, 0, 45}, {10, 10}, true}),
    [](const ::testing::TestParamInfo<ReparentCase>& p) { return std::string(p.param.name); });

TEST_F(SceneTest, ReparentUnderOwnDescendantIsRefused) {
  Node* a = root.CreateChild("A");
  Node* b = a->CreateChild("B");
  a->SetParent(b, false);
  // The call leaves the tree as it was, since obeying it would close a loop.
  EXPECT_EQ(a->Parent(), &root);
}

TEST_F(SceneTest, AnchorsPivotAndSize) {
  Node* parent = root.CreateChild("Parent");
  parent->Rect().sizeDelta = {400, 200};
  Node* child = parent->CreateChild("Child");
  RectTransform& rt = child->Rect();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 0};  // Stretched along the bottom edge.
  rt.pivot = {0.5f, 0};
  rt.sizeDelta = {-20, 50};
  rt.anchoredPosition = {0, 10};
  // Size is the anchor span plus sizeDelta: across, the anchors span the parent's 400, so 400 - 20
  // = 380; upwards they coincide, so the span is 0 and the height is 50.
  EXPECT_FLOAT_EQ(rt.Size().x, 380);
  EXPECT_FLOAT_EQ(rt.Size().y, 50);
  // Parent's rectangle spans y -100..100, so the bottom edge is at -100.
  ExpectNear(rt.LocalPosition(), {0, -90, 0}, 1e-4f, "pivot");
  // SetSize takes the final size, not sizeDelta: a width of 100 under these anchors means a delta
  // of 100 - 400 = -300.
  rt.SetSize({100, 100});
  EXPECT_FLOAT_EQ(rt.Size().x, 100);
}

TEST_F(SceneTest, RotationAboutXFoldsTheRectangle) {
  Node* n = root.CreateChild("N");
  n->Rect().localEulerAngles = {60, 0, 0};
  const Affine2 plane = Affine2::FromPlane(n->Rect().WorldMatrix());
  const Vec2 top = plane.Apply({0, 100});
  EXPECT_NEAR(top.x, 0, 1e-4f);
  EXPECT_NEAR(top.y, 50, 1e-3f);  // cos 60° of the height is seen.
  // Seen edge-on the rectangle has no height left, so the flattened matrix has no inverse and
  // Inverse reports false.
  n->Rect().localEulerAngles = {90, 0, 0};
  Affine2 inverse;
  EXPECT_FALSE(Affine2::FromPlane(n->Rect().WorldMatrix()).Inverse(inverse));
}

}  // namespace
}  // namespace eng
