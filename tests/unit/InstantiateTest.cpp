/*
 * Checks how Resources copies a live part of the scene below another node. The fixture builds a
 * Slot whose Kitchen component refers to nodes and components both inside and outside the copied
 * part; the tests then look at where the copy's references lead. They also cover when the copy is
 * enabled, copying into the source itself, inactive sources, refused copies and copies of copies.
 */
#include <gtest/gtest.h>

#include "ReflectionTestTypes.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace eng::resources_test {
namespace {

// Holds the "bed" sprite and the Window_Kitchen template that the tests load by name.
const std::string kAssets = std::string(NUDGE_FIXTURES_DIR) + "/templates/assets";

// An in-scene object like a bag slot: a Kitchen with references inside and outside it.
class InstantiateTest : public ::testing::Test {
 protected:
  // The test components are registered only after resources has been built on the registry, so
  // resources has to see later additions to it.
  InstantiateTest() : resources(registry, kAssets) {
    RegisterTestComponents(registry);
    Node& root = engine.GetScene().Root();
    outside = root.CreateChild("Outside");
    outsideTarget = outside->AddComponent<Target>();
    source = root.CreateChild("Slot");
    room = source->CreateChild("Room");
    table = room->CreateChild("Table");
    tableTarget = table->AddComponent<Target>();
    eraser = room->CreateChild("Eraser");
    // Inactive, so that the tests can see whether a node's own active flag is copied.
    eraser->SetActive(false);
    destination = root.CreateChild("Row");

    source->Rect().anchoredPosition = {12, 34};
    source->Rect().localScale = {-1, 1, 1};
    room->Rect().sizeDelta = {50, 60};
    kitchen = source->AddComponent<Kitchen>();
    kitchen->m_Count = 7;
    kitchen->m_Title = "slot";
    kitchen->m_Sprite = resources.Sprites().Find("bed");
    kitchen->m_BaseNode = outside;
    kitchen->m_Spot = eraser;
    kitchen->m_Target = tableTarget;
    kitchen->m_Trans = &room->Rect();
    // A reference to itself; in the copy it must lead to the copy.
    kitchen->m_Other = kitchen;
    // Mixes the copied root, an outside node and an inner node in one list, so each element has to
    // be decided by itself.
    kitchen->m_Spots = {source, outside, table};
    kitchen->m_Targets = {tableTarget, outsideTarget};
    kitchen->m_Item.m_Name = "Pen";
    kitchen->m_Item.m_Owner = tableTarget;
    kitchen->m_Item.m_Spot = outside;
    // A field that reflection does not know about; it survives only if the record is copied as a
    // whole.
    kitchen->m_Item.notReflected = 9;
    kitchen->m_Items = {kitchen->m_Item, ItemInfo{}};
    // One handler without an argument on the inside target and one with the argument 10 on the
    // outside target, so the hit counts tell them apart.
    kitchen->m_Bindings = {
        BoundHandler{tableTarget, "Btn_Hit", HandlerArg::None(),
                     registry.FindHandler("Target", "Btn_Hit")->invoke},
        BoundHandler{outsideTarget, "Btn_HitBy", HandlerArg::Int(10),
                     registry.FindHandler("Target", "Btn_HitBy")->invoke},
    };
    // A second Target on the same node. It is added after tableTarget, so GetComponent still finds
    // the enabled one first.
    disabled = table->AddComponent<Target>();
    disabled->SetEnabled(false);
  }

  // Must stay above resources: members are initialised in the order of declaration, and resources
  // is constructed from the registry.
  ComponentRegistry registry;
  Resources resources;
  Engine engine;
  // These pointers do not own anything; the nodes and components belong to the engine's scene.
  Node* outside;
  Target* outsideTarget;
  Node* source;
  Node* room;
  Node* table;
  Target* tableTarget;
  Target* disabled;
  Node* eraser;
  Node* destination;
  Kitchen* kitchen;
};

TEST_F(InstantiateTest, ReferencesIntoTheCopyPointAtTheCopyAndOthersStay) {
  // An existing child shows that the copy is appended: it must get sibling index 1.
  destination->CreateChild("Earlier");
  Node* copy = resources.Instantiate(*source, *destination);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), destination);
  EXPECT_EQ(copy->SiblingIndex(), 1);
  Node* copyRoom = copy->FindChild("Room");
  Node* copyTable = copyRoom->FindChild("Table");
  Node* copyEraser = copyRoom->FindChild("Eraser");
  ASSERT_NE(copyEraser, nullptr);
  auto* copyTarget = copyTable->GetComponent<Target>();
  auto* k = copy->GetComponent<Kitchen>();
  ASSERT_NE(k, nullptr);
  ASSERT_NE(k, kitchen);

  // Values, rectangles, flags.
  EXPECT_EQ(k->m_Count, 7);
  EXPECT_EQ(k->m_Title, "slot");
  EXPECT_EQ(k->m_Sprite, resources.Sprites().Find("bed"));
  EXPECT_EQ(copy->Rect().anchoredPosition, Vec2(12, 34));
  EXPECT_EQ(copy->Rect().localScale, Vec3(-1, 1, 1));
  EXPECT_EQ(copyRoom->Rect().sizeDelta, Vec2(50, 60));
  EXPECT_FALSE(copyEraser->ActiveSelf());
  ASSERT_EQ(copyTable->Components().size(), 3u);
  // The third component is the copy of the disabled Target, so the enabled flag is carried over
  // and the component order is kept.
  EXPECT_FALSE(copyTable->Components()[2]->Enabled());

  // Inside references follow the copy; outside ones stay.
  EXPECT_EQ(k->m_Spot.Get(), copyEraser);
  EXPECT_EQ(k->m_Target.Get(), copyTarget);
  EXPECT_EQ(k->m_Trans.Get(), &copyRoom->Rect());
  EXPECT_EQ(k->m_Other.Get(), k);
  EXPECT_EQ(k->m_BaseNode.Get(), outside);
  ASSERT_EQ(k->m_Spots.size(), 3u);
  EXPECT_EQ(k->m_Spots[0].Get(), copy);
  EXPECT_EQ(k->m_Spots[1].Get(), outside);
  EXPECT_EQ(k->m_Spots[2].Get(), copyTable);
  EXPECT_EQ(k->m_Targets[0].Get(), copyTarget);
  EXPECT_EQ(k->m_Targets[1].Get(), outsideTarget);
  EXPECT_EQ(k->m_Item.m_Owner.Get(), copyTarget);
  EXPECT_EQ(k->m_Item.m_Spot.Get(), outside);
  EXPECT_EQ(k->m_Item.notReflected, 9);  // Records are copied whole.
  EXPECT_EQ(k->m_Items[0].m_Owner.Get(), copyTarget);

  // Bound handlers: the inside target is the copy's; the outside one stays.
  ASSERT_EQ(k->m_Bindings.size(), 2u);
  // Runs both bindings: one hit for the copy's own target, ten for the shared outside one and none
  // for the source's target.
  k->Fire();
  EXPECT_EQ(copyTarget->hits, 1);
  EXPECT_EQ(tableTarget->hits, 0);
  EXPECT_EQ(outsideTarget->hits, 10);

  // The source is untouched, and the copy was bound before it was enabled.
  EXPECT_EQ(kitchen->m_Spot.Get(), eraser);
  EXPECT_EQ(source->Parent(), &engine.GetScene().Root());
  // Exactly one enable, and only after the references were set; a component enabled earlier would
  // see unbound fields.
  EXPECT_EQ(k->enableCount, 1);
  EXPECT_TRUE(k->boundAtEnable);
  EXPECT_EQ(engine.GetScene().Root().ChildCount(), 3u);  // No holder left behind.
}

// The destination lies inside the source. If the copy were attached before the source had been
// read completely, it would become part of its own source.
TEST_F(InstantiateTest, ACopyUnderItsOwnSourceCopiesTheSourceAsItWas) {
  Node* copy = resources.Instantiate(*source, *room);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), room);
  Node* copyRoom = copy->FindChild("Room");
  ASSERT_NE(copyRoom, nullptr);
  EXPECT_EQ(copyRoom->ChildCount(), 2u);  // Table and Eraser, not the copy itself.
  EXPECT_EQ(copy->GetComponent<Kitchen>()->m_Spot.Get(), copyRoom->FindChild("Eraser"));
}

// Copying must not enable anything here. The first enable comes from SetActive, and by then the
// references have to be bound.
TEST_F(InstantiateTest, AnInactiveSourceGivesAnInactiveCopyThatBindsFirst) {
  source->SetActive(false);
  Node* copy = resources.Instantiate(*source, *destination);
  ASSERT_NE(copy, nullptr);
  auto* k = copy->GetComponent<Kitchen>();
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_EQ(k->enableCount, 0);
  copy->SetActive(true);
  EXPECT_EQ(k->enableCount, 1);
  EXPECT_TRUE(k->boundAtEnable);
}

TEST_F(InstantiateTest, SubtreesThatCannotBeCopiedLeaveNothingBehind) {
  ScopedLogCapture log;
  // One component that cannot be copied, deep in the tree, makes the whole copy fail; the message
  // gives the path from the copied root.
  eraser->AddComponent<Stranger>();
  const size_t rootChildren = engine.GetScene().Root().ChildCount();
  EXPECT_EQ(resources.Instantiate(*source, *destination), nullptr);
  EXPECT_EQ(destination->ChildCount(), 0u);
  EXPECT_EQ(engine.GetScene().Root().ChildCount(), rootChildren);
  EXPECT_EQ(log.Count(LogType::Error, "Slot/Room/Eraser: cannot copy a Stranger"), 1u);

  // The scene root is refused as well; it contains the Slot with its Stranger.
  EXPECT_EQ(resources.Instantiate(engine.GetScene().Root(), *destination), nullptr);
  // The destroyed node is still passed by reference in the next call, so it has to stay readable
  // until then.
  destination->Destroy();
  EXPECT_EQ(resources.Instantiate(*room, *destination), nullptr);
  // One error for each of the three refused calls.
  EXPECT_EQ(log.Count(LogType::Error), 3u);
}

// The first copy comes from a template on disk, the second from the live first copy. Firing the
// second one's handlers must hit only its own target, which shows that the bindings were
// redirected again.
TEST_F(InstantiateTest, ACopyOfAnInstantiatedTemplateIsAnotherWorkingCopy) {
  Node* first = resources.Instantiate("Prefabs/Windows/Window_Kitchen", *destination);
  ASSERT_NE(first, nullptr);
  Node* second = resources.Instantiate(*first, *destination);
  ASSERT_NE(second, nullptr);
  auto* k = second->GetComponent<Kitchen>();
  Target* secondTarget = second->FindChild("Room")->FindChild("Table")->GetComponent<Target>();
  EXPECT_EQ(k->m_Target.Get(), secondTarget);
  k->Fire();
  EXPECT_EQ(secondTarget->hits, 2);
  EXPECT_EQ(first->FindChild("Room")->FindChild("Table")->GetComponent<Target>()->hits, 0);
}

}  // namespace
}  // namespace eng::resources_test
