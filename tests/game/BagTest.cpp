// The bag's rules a walkthrough cannot pin down frame by frame: where the row
// stands, when a flight lands, what a second tap on a slot does, recipes in both
// orders, items of the same name, Clear, and bad calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellHarness.h"
#include "mission/BagPopBase.h"
#include "mission/Window_Bag.h"
#include "platform/resources/SpriteCatalog.h"
#include "platform/resources/TemplateCheck.h"
#include "platform/tween/Tween.h"

namespace nudge::test {
namespace {

constexpr int kFlightFrames = 24;  // 0.4 s at 60 frames a second.

std::string BagScene() { return std::string(NUDGE_FIXTURES_DIR) + "/bag/Main.json"; }

class Bag : public ::testing::Test {
 protected:
  Bag() {
    game.Game().StartMission(MissionName::Mission1);
    // Two seconds is the length of kMissionFadeSeconds, so each test starts once the fade from
    // black is over.
    game.Wait(2.0f);
  }

  Window_Bag& bag() { return *game.Mission()->m_Bag; }
  const eng::Sprite* Big() const {
    return GameData::Get().resources->Sprites().Find("panel_closeup");
  }

  // Returns the slot at once, while the item is still to fly; the slot takes taps only after Land.
  BagItem* Take(const std::string& name, ItemType type = ItemType::Normal, bool big = false) {
    return bag().GetItem(MakeItem(name, nullptr, type, big ? Big() : nullptr), true);
  }
  // Two frames more than the flight itself, because it does not set off within the pick-up call.
  void Land() { game.Frames(kFlightFrames + 2); }
  std::vector<std::string> Shown() {
    std::vector<std::string> names;
    for (const BagItem* slot : bag().FilledSlots()) names.push_back(slot->Info()->m_ItemName);
    return names;
  }
  std::string Selected() {
    const BagItem* slot = bag().SelectedItem();
    return slot != nullptr ? slot->Info()->m_ItemName : "none";
  }
  // 0 shows the first four slots; the row moves left, to negative values, as it grows.
  float RowX() { return bag().m_VerticalTrans->anchoredPosition.x; }

  ShellGame game{BagScene()};
};

TEST(BagFixture, TheFixtureMissionPassesTheTemplateCheck) {
  eng::Resources fixture(GameData::Get().registry, std::string(NUDGE_FIXTURES_DIR) + "/bag");
  const eng::TemplateCheckReport report = eng::CheckTemplates(fixture);
  for (const eng::AssetError& error : report.errors) ADD_FAILURE() << error.Text();
  EXPECT_EQ(report.templates.size(), 1u);
}

TEST_F(Bag, TheRowShowsTheNewestFourAndComesBackAsItemsLeave) {
  const float step = static_cast<float>(bag().m_ItemSpacing);
  ASSERT_EQ(bag().m_ItemSpacing, 150);
  // With n items the row stands at -(n - 4) * 150 and never right of 0: five items give -150,
  // seven give -450.
  const float afterPickUp[] = {0, 0, 0, 0, -step, -2 * step, -3 * step};
  for (int n = 1; n <= 7; ++n) {
    Take("Coin" + std::to_string(n));
    game.Wait(0.1f);
    EXPECT_FLOAT_EQ(RowX(), afterPickUp[n - 1]) << n << " items";
  }
  Land();
  // Leaving from the middle, the end, the front: each time the newest four show.
  const char* leaving[] = {"Coin4", "Coin7", "Coin1", "Coin2"};
  // Six items remain after the first removal, giving -300, then five give -150, and with four or
  // three the row is back at 0.
  const float afterRemoval[] = {-2 * step, -step, 0, 0};
  for (int i = 0; i < 4; ++i) {
    bag().DeleteItem(leaving[i]);
    game.Wait(0.1f);
    EXPECT_FLOAT_EQ(RowX(), afterRemoval[i]) << "without " << leaving[i];
  }
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Coin3", "Coin5", "Coin6"}));

  for (int n = 0; n < 4; ++n) Take("More");
  // Three items and four more make seven, so the row is on its way to -450 when Clear stops it.
  game.Wait(0.05f);
  bag().Clear();
  EXPECT_FLOAT_EQ(RowX(), 0.0f);
  // A slide that outlived Clear would move the row again during this wait.
  game.Wait(0.2f);
  EXPECT_FLOAT_EQ(RowX(), 0.0f);
}

TEST_F(Bag, ADraggedRowStaysWithinTheItemsAndSettlesOnASlot) {
  for (int n = 0; n < 6; ++n) Take("Coin");
  game.Wait(0.2f);
  bag().ScrollRowBy(1000.0f);
  EXPECT_FLOAT_EQ(RowX(), 0.0f);
  bag().ScrollRowBy(-3000.0f);
  // Six items allow a travel of two slots, so the pull of 3000 is cut off at -300.
  EXPECT_FLOAT_EQ(RowX(), -300.0f);
  bag().ScrollRowBy(170.0f);
  // The row stands at -300 + 170 = -130, and the nearest slot is at -150.
  bag().SettleRow();
  game.Wait(0.1f);
  EXPECT_FLOAT_EQ(RowX(), -150.0f);
  // A pick-up brings the newest into view again.
  Take("Key");
  game.Wait(0.1f);
  EXPECT_FLOAT_EQ(RowX(), -450.0f);
}

TEST_F(Bag, ASlotShowsItsItemAndTakesTapsOnlyWhenTheFlightLands) {
  // A real tap on the fixture's key: the flight starts on the frame after the click.
  game.Tap(*game.MissionNode("Key"));
  BagItem* slot = bag().m_items[0].Get();
  // One frame short of landing, the icon must still be invisible: the floating image stands in for
  // it.
  game.Frames(kFlightFrames - 1);
  EXPECT_FLOAT_EQ(slot->m_Icon->color.a, 0.0f);
  EXPECT_FALSE(slot->m_Button->interactable);
  game.Frames(1);
  EXPECT_FLOAT_EQ(slot->m_Icon->color.a, 1.0f);
  EXPECT_TRUE(slot->m_Button->interactable);
  // The floating image keeps its place after landing, so it can still be compared with the slot.
  const eng::Vec3 landed = bag().m_FloatingTrans->WorldPosition();
  const eng::Vec3 place = slot->Rect().WorldPosition();
  EXPECT_NEAR(landed.x, place.x, 1e-3f);
  EXPECT_NEAR(landed.y, place.y, 1e-3f);
  EXPECT_EQ(Selected(), "none");
}

TEST_F(Bag, AFifthItemFliesToWhereItsSlotComesToRest) {
  for (int n = 0; n < 4; ++n) game.Tap(*game.MissionNode("Coin"));
  Land();
  game.Tap(*game.MissionNode("Key"));
  BagItem* fifth = bag().m_items[4].Get();
  game.Frames(1);
  // The row is still sliding when the flight sets off.
  EXPECT_GT(RowX(), -150.0f);
  // The slot moves along with the sliding row, so a flight aimed at where the slot was at take-off
  // would miss the place it ends up in.
  Land();
  EXPECT_FLOAT_EQ(RowX(), -150.0f);
  const eng::Vec3 landed = bag().m_FloatingTrans->WorldPosition();
  const eng::Vec3 place = fifth->Rect().WorldPosition();
  EXPECT_NEAR(landed.x, place.x, 1e-3f);
  EXPECT_NEAR(landed.y, place.y, 1e-3f);
}

TEST_F(Bag, TwoQuickPickUpsBothEndVisibleAndTappable) {
  BagItem* first = Take("Key");
  game.Frames(3);
  // The bag has a single floating image, so the first flight has to be finished off before the
  // second can use it.
  BagItem* second = Take("Coin");
  game.Frames(2);
  // The first flight landed at once; the second flies opaque.
  EXPECT_TRUE(first->m_Button->interactable);
  EXPECT_FLOAT_EQ(first->m_Icon->color.a, 1.0f);
  EXPECT_FALSE(second->m_Button->interactable);
  // Still inside the second flight: the ending of the first must not have faded the shared image.
  game.Frames(10);
  EXPECT_FLOAT_EQ(bag().m_FloatingImage->color.a, 1.0f);
  Land();
  EXPECT_TRUE(second->m_Button->interactable);
  EXPECT_FLOAT_EQ(second->m_Icon->color.a, 1.0f);
}

TEST_F(Bag, AnItemClearedBeforeItsFlightNeverFlies) {
  BagItem* slot = Take("Key");
  // No frame has run since the pick-up, so the flight is only pending and has to be cancelled with
  // the item. The slot object itself outlives Clear, hidden and empty.
  bag().Clear();
  Land();
  EXPECT_FLOAT_EQ(bag().m_FloatingImage->color.a, 0.0f);
  EXPECT_TRUE(slot->IsEmpty());
  EXPECT_FALSE(slot->GetNode().ActiveSelf());
}

TEST_F(Bag, TappingTheSelectedSlotAgainDeselectsAndClosesWhatItOpened) {
  struct Case {
    const char* name;
    ItemType type;
    bool big;
  };
  const Case cases[] = {
      {"Stone", ItemType::Normal, false},
      {"Note", ItemType::Tip, true},
      {"Book", ItemType::BagPop, false},  // The fixture's panel belongs to "Book".
      {"Map", ItemType::BagPop, false},   // No panel: nothing of it to close.
  };
  eng::Node* panel = game.MissionNode("BookPanel");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BagItem* slot = Take(c.name, c.type, c.big);
    Land();
    // Opened anew for each case, after the landing, so the counts below belong to these two taps
    // alone.
    eng::ScopedLogCapture logs;
    bag().SelectItem(slot);
    EXPECT_EQ(Selected(), c.name);
    EXPECT_FLOAT_EQ(slot->m_IconTrans->localScale.x, BagItem::kSelectedScale);
    EXPECT_EQ(bag().IsBigShowing(), c.type == ItemType::Tip);
    EXPECT_EQ(panel->ActiveSelf(), std::string(c.name) == "Book");
    bag().SelectItem(slot);
    EXPECT_EQ(Selected(), "none");
    EXPECT_FLOAT_EQ(slot->m_IconTrans->localScale.x, 1.0f);
    EXPECT_FALSE(bag().IsBigShowing());
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(game.Overlay().m_OtherCloseGo->ActiveSelf());
    // Map has no panel, and both the selecting and the deselecting tap look for one, hence two
    // warnings.
    EXPECT_EQ(logs.Count(eng::LogType::Warning, "不存在任务扩展预制体：Map"),
              std::string(c.name) == "Map" ? 2u : 0u);
    // Closing a pop-up that was never opened would be logged here.
    EXPECT_EQ(logs.Count(eng::LogType::Warning, "ClosePop"), 0u);
  }
}

TEST_F(Bag, ANormalItemClosesTheCloseUpOnlyWhenItTakesOverTheSelection) {
  BagItem* note = Take("Note", ItemType::Tip, true);
  BagItem* stone = Take("Stone");
  Land();
  bag().SelectItem(note);
  bag().SelectItem(stone);
  EXPECT_FALSE(bag().IsBigShowing());
  EXPECT_EQ(Selected(), "Stone");

  bag().SelectItem(note);
  // This drops the selection but leaves the close-up open. Stone then takes over from nothing, so
  // the close-up has to stay.
  bag().UseItem(false);
  EXPECT_TRUE(bag().IsBigShowing());
  EXPECT_EQ(Selected(), "none");
  bag().SelectItem(stone);
  EXPECT_TRUE(bag().IsBigShowing());
  EXPECT_EQ(Selected(), "Stone");
  EXPECT_FLOAT_EQ(note->m_IconTrans->localScale.x, 1.0f);
}

TEST_F(Bag, ARecipeMatchesWhicheverOfItsIngredientsIsTheFirstHalf) {
  for (bool listedReversed : {false, true}) {
    SCOPED_TRACE(listedReversed ? "recipe Battery + Lamp" : "recipe Lamp + Battery");
    // The second round would otherwise start with the items left by the first.
    bag().Clear();
    CSInfo recipe;
    recipe.m_OldName = listedReversed ? "Battery" : "Lamp";
    recipe.m_PartName = listedReversed ? "Lamp" : "Battery";
    recipe.m_NewName = "Torch";
    recipe.m_NewItemType = ItemType::Tip;
    recipe.m_BigSprite = Big();
    game.Mission()->m_CombiInfos = {recipe};
    BagItem* lamp = Take("Lamp", ItemType::Combi, true);
    Take("Coin");
    // The Battery has no big sprite, so a close-up still showing after it is selected can only be
    // the Lamp's.
    BagItem* battery = Take("Battery", ItemType::Combi, false);
    Take("Key");
    Land();
    bag().SelectItem(lamp);
    bag().SelectItem(battery);
    EXPECT_TRUE(bag().IsBigShowing());
    bag().Btn_BigIconClick();
    // Both ingredients leave and the result joins at the end of the row: 4 - 2 + 1 = 3 items.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Coin", "Key", "Torch"}));
    EXPECT_EQ(Selected(), "Torch");
    EXPECT_EQ(bag().Count(), 3);
    EXPECT_EQ(bag().m_BigIcon->sprite, Big());
    // The icon must not stay enlarged, because the slot will be used again for another item.
    EXPECT_FLOAT_EQ(battery->m_IconTrans->localScale.x, 1.0f);
    Land();
  }
}

TEST_F(Bag, AFirstHalfThatLeftTheBagIsForgottenEvenWhenItsSlotIsReused) {
  CSInfo recipe;
  recipe.m_OldName = "Lamp";
  recipe.m_PartName = "Battery";
  recipe.m_NewName = "Torch";
  recipe.m_NewItemType = ItemType::Normal;
  game.Mission()->m_CombiInfos = {recipe};
  game.Mission()->m_CombiInfos.push_back(recipe);
  // The second recipe makes Hat and Battery a valid pair, so a bag that remembered the slot
  // instead of the item would wrongly combine them.
  game.Mission()->m_CombiInfos.back().m_OldName = "Hat";
  Take("Lamp", ItemType::Combi, true);
  BagItem* battery = Take("Battery", ItemType::Combi, false);
  Land();
  bag().SelectItem(bag().m_items[0].Get());
  bag().DeleteItem("Lamp");
  // The hat takes the lamp's old slot; it was never chosen as the first half.
  BagItem* hat = Take("Hat", ItemType::Normal);
  Land();
  // The test means something only if the hat really got the slot the lamp had.
  ASSERT_EQ(hat, bag().m_items[0].Get());
  bag().SelectItem(battery);
  eng::ScopedLogCapture logs;
  bag().Btn_BigIconClick();
  EXPECT_EQ(logs.Count(eng::LogType::Warning, "不存在组合／拆解道具：Battery"), 1u);
  // The hat sits in slot 0 yet comes last: the row follows the order of pick-up, not the index in
  // m_items.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Battery", "Hat"}));
}

TEST_F(Bag, OfTwoItemsOfOneNameTheFirstIsFoundAndDeletedTheSelectedOneIsAsked) {
  BagItem* first = Take("Coin");
  BagItem* second = Take("Coin");
  Land();
  BagItem* found = nullptr;
  ASSERT_TRUE(bag().HasItem("Coin", found));
  EXPECT_EQ(found, first);
  bag().SelectItem(second);
  EXPECT_TRUE(bag().IsSelect("Coin"));
  // Deleting goes by name and takes the first match, so the selected second coin stays and keeps
  // its selection.
  bag().DeleteItem("Coin");
  EXPECT_TRUE(first->IsEmpty());
  EXPECT_EQ(bag().SelectedItem(), second);
  EXPECT_TRUE(bag().IsSelect("Coin"));
  bag().UseItem(true);
  EXPECT_EQ(bag().Count(), 0);
  EXPECT_FALSE(bag().HasItem("Coin", found));
  // A miss also resets the out parameter, which still held the first coin.
  EXPECT_EQ(found, nullptr);
}

TEST_F(Bag, ClearEmptiesEverythingAndTheNextItemsFillTheSlotsInOrder) {
  for (const char* name : {"A", "B", "C", "D", "E"}) Take(name);
  Land();
  // Two gaps and a reuse put the slots out of step with the row, which gives Clear an order to
  // restore.
  bag().DeleteItem("A");
  bag().DeleteItem("C");
  Take("F");
  Land();
  bag().SelectItem(bag().m_items[1].Get());
  bag().Clear();
  EXPECT_EQ(bag().Count(), 0);
  EXPECT_EQ(Selected(), "none");
  EXPECT_FALSE(bag().IsSelect("B"));
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(bag().IsBigShowing());

  BagItem* next = Take("G");
  Take("H");
  Take("I");
  Land();
  EXPECT_EQ(next, bag().m_items[0].Get());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"G", "H", "I"}));
  // Clear has to reset the order of the nodes too, or a reused slot would stand at its former
  // place in the row.
  EXPECT_EQ(next->GetNode().SiblingIndex(), 0);
}

TEST_F(Bag, TheBagTakesTapsAboveAPopUpButNotWhileTheMaskBlocks) {
  game.Tap(*game.MissionNode("Key"));
  game.Tap(*game.MissionNode("Book"));
  Land();
  // The qualified call runs the Open of PopBase itself, whatever BagPopBase defines under that
  // name.
  game.MissionNode("BookPanel")->GetComponent<BagPopBase>()->PopBase::Open();
  game.Tap(bag().m_items[0]->GetNode());
  EXPECT_EQ(Selected(), "Key");
  game.Tap(bag().m_items[0]->GetNode());
  EXPECT_EQ(Selected(), "none");
  // Nothing is selected at this point, so a tap that got past the mask would select Key.
  UIRoot::Instance->m_DarkMaskImage->raycastTarget = true;
  game.Tap(bag().m_items[0]->GetNode());
  EXPECT_EQ(Selected(), "none");
}

TEST_F(Bag, CallsWithNothingToActOnLeaveTheBagAsItWas) {
  Take("Key");
  Land();
  eng::ScopedLogCapture logs;
  // A null item gives a null slot and one logged error, and takes up no place in the row.
  EXPECT_EQ(bag().GetItem(nullptr, true), nullptr);
  EXPECT_EQ(logs.Count(eng::LogType::Error, "GetItem was given no item"), 1u);
  bag().UseItem(true);
  bag().DeleteItem("Nothing");
  // The Key is in the bag but has no open panel, so there is nothing to close.
  bag().BagPopClose("Key");
  bag().Btn_BigIconClick();
  bag().CloseBig();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Key"});
  EXPECT_EQ(bag().Count(), 1);
  EXPECT_EQ(Selected(), "none");
}

}  // namespace
}  // namespace nudge::test
