/*
 * Instantiates JSON templates from a fixtures folder into a live engine scene and checks the
 * nodes, components and errors that result. A test makes a local Resources over the fixture's
 * component registry and asks it to load or instantiate by path. A good template becomes a child
 * of the scene root, while a bad one gives null and leaves its errors to be read back under the
 * same path. Nodes belong to the engine, which outlives the local Resources.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ReflectionTestTypes.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TemplateCheck.h"

namespace eng::resources_test {
namespace {

const std::string kAssets = std::string(NUDGE_FIXTURES_DIR) + "/templates/assets";

class TemplateTest : public ::testing::Test {
 protected:
  // Runs before the test body, so the component types are registered by the time a test builds its
  // Resources.
  TemplateTest() { RegisterTestComponents(registry); }

  Node& Parent() { return engine.GetScene().Root(); }

  // Declared before the engine and so destroyed after it: the scene's components go first, while
  // the registry still exists.
  ComponentRegistry registry;
  Engine engine;
};

TEST_F(TemplateTest, BuildsTheTreeItDescribesAsTheLastChild) {
  Resources resources(registry, kAssets);
  // A sibling made beforehand gives the new root index 1, which tells "added last" apart from
  // "added first".
  Parent().CreateChild("Earlier");
  Node* root = resources.Instantiate("Prefabs/Windows/Window_Kitchen", Parent());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Parent(), &Parent());
  EXPECT_EQ(root->SiblingIndex(), 1);
  EXPECT_EQ(root->Name(), "Window_Kitchen");
  EXPECT_EQ(root->Rect().anchorMax, Vec2(1, 1));

  Node* room = root->FindChild("Room");
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->Rect().anchoredPosition, Vec2(10, -20));
  EXPECT_EQ(room->Rect().sizeDelta, Vec2(600, 400));
  EXPECT_EQ(room->Rect().anchorMin, Vec2(0.5f, 0.5f));  // Not given: RectTransform's default.
  EXPECT_EQ(room->Rect().localZ, 5.0f);
  EXPECT_EQ(room->Rect().localScale, Vec3(2, 3, 1));
  EXPECT_EQ(room->Rect().localEulerAngles, Vec3(0, 0, 30));

  Node* table = room->FindChild("Table");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Rect().pivot, Vec2(0, 1));
  EXPECT_EQ(table->Rect().localScale, Vec3(1.5f, 1.5f, 1.5f));
  EXPECT_EQ(table->Rect().localEulerAngles, Vec3(60, 0, 90));
  ASSERT_EQ(table->Components().size(), 3u);
  // Order matters here: components are addressed by position, and one that is stored disabled must
  // still be created.
  EXPECT_TRUE(table->Components()[1]->Enabled());
  EXPECT_FALSE(table->Components()[2]->Enabled());

  // FindChild also returns inactive children; the close-up is found although its own active flag
  // is off.
  Node* closeUp = room->FindChild("CloseUp");
  ASSERT_NE(closeUp, nullptr);
  EXPECT_FALSE(closeUp->ActiveSelf());
  EXPECT_TRUE(root->ActiveInHierarchy());

  auto* kitchen = root->GetComponent<Kitchen>();
  ASSERT_NE(kitchen, nullptr);
  EXPECT_EQ(kitchen->m_Sprite, resources.Sprites().Find("room"));
  // References resolve to the objects built in this very instance: a component on another node, a
  // node inside an array, and a component inside a nested record.
  EXPECT_EQ(kitchen->m_Target.Get(), table->GetComponent<Target>());
  EXPECT_EQ(kitchen->m_Spots[1].Get(), closeUp);
  EXPECT_EQ(kitchen->m_Item.m_Owner.Get(), table->GetComponent<Target>());
  // A single Fire has to leave the table's Target with two hits.
  kitchen->Fire();
  EXPECT_EQ(table->GetComponent<Target>()->hits, 2);
}

// Instantiate enables the components before it returns, so enableCount is already 1 without a
// frame. The bound flags show that fields were filled in before either callback ran.
TEST_F(TemplateTest, FieldsAreBoundBeforeOnEnableAndStart) {
  Resources resources(registry, kAssets);
  Node* root = resources.Instantiate("Prefabs/Windows/Window_Kitchen", Parent());
  ASSERT_NE(root, nullptr);
  auto* kitchen = root->GetComponent<Kitchen>();
  EXPECT_EQ(kitchen->enableCount, 1);
  EXPECT_TRUE(kitchen->boundAtEnable);
  EXPECT_EQ(kitchen->startCount, 0);  // Start waits for the next frame.
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(kitchen->startCount, 1);
  EXPECT_TRUE(kitchen->boundAtStart);
}

// With the root inactive, neither instantiation nor a frame enables or starts the component.
// Activating it later enables it once, with its fields still bound.
TEST_F(TemplateTest, ARootStoredInactiveStaysInactive) {
  Resources resources(registry, kAssets);
  Node* root = resources.Instantiate("Prefabs/Missions/Sleeper", Parent());
  ASSERT_NE(root, nullptr);
  auto* kitchen = root->GetComponent<Kitchen>();
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_EQ(kitchen->enableCount, 0);
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(kitchen->startCount, 0);
  root->SetActive(true);
  EXPECT_EQ(kitchen->enableCount, 1);
  EXPECT_TRUE(kitchen->boundAtEnable);
}

TEST_F(TemplateTest, ATemplateIsReadOnce) {
  TempFolder folder("nudge-templates");
  ASSERT_TRUE(folder.Ok());
  // The test overwrites a template, so it works on a private copy and leaves the shared fixtures
  // untouched.
  std::filesystem::copy(kAssets, folder.Path(), std::filesystem::copy_options::recursive);
  Resources resources(registry, folder.Path().string());
  const Template* first = resources.LoadTemplate("Prefabs/Missions/Sleeper");
  ASSERT_NE(first, nullptr);
  // The temporary stream is closed at the end of this statement, so the file on disk is already
  // broken when the next line loads it again.
  std::ofstream(folder.Path() / "Prefabs/Missions/Sleeper.json") << "not json";
  // Getting the same pointer back proves that the file was not read again, and that a path with or
  // without ".json" names one cached template.
  EXPECT_EQ(resources.LoadTemplate("Prefabs/Missions/Sleeper.json"), first);
  EXPECT_NE(resources.Instantiate(*first, Parent()), nullptr);

  // A broken template is reported once, not on every use.
  ScopedLogCapture log;
  EXPECT_EQ(resources.Instantiate("Broken/missing_node", Parent()), nullptr);
  const size_t reported = log.Count(LogType::Error);
  EXPECT_EQ(reported, 1u);
  EXPECT_EQ(resources.Instantiate("Broken/missing_node", Parent()), nullptr);
  EXPECT_EQ(log.Count(LogType::Error), reported);
  EXPECT_EQ(resources.TemplateErrors("Broken/missing_node").size(), 1u);
}

TEST_F(TemplateTest, EveryBrokenTemplateNamesItsFileAndPath) {
  // The node is a path below the template's root. The root itself shows as "(root)", a node
  // without a name by its index as in "Room/#1", and a file that can't be parsed has an empty
  // path.
  struct Case {
    const char* file;
    const char* node;
    const char* message;
  };
  const Case cases[] = {
      {"bad_json", "", "syntax error while parsing"},
      {"unknown_component", "Room/Table", "components[0]: unknown component type \"Nope\""},
      {"abstract_class", "Room/Table", "KitchenBase cannot be created"},
      {"unknown_field", "(root)", "Kitchen: no field \"m_Nope\""},
      {"unknown_key", "Room", "childs: unknown key"},
      {"unnamed_node", "Room/#1", "a node needs a \"name\""},
      {"bad_rect", "Room", "rect.pos: expected [x, y], got [1]"},
      {"wrong_value", "Room", "Kitchen.m_Count: expected an integer, got \"seven\""},
      {"missing_node", "Room/Table", "Kitchen.m_Spot: no node \"Room/Eraser\""},
      {"missing_component", "(root)", "Kitchen.m_Target: no Target on \"Room\""},
      {"ambiguous_path", "(root)",
       "Kitchen.m_Spot: \"Room/Table\" is ambiguous: Room has two children"},
      {"missing_handler", "(root)",
       "Kitchen.m_Bindings[0]: no component on \"Room/Table\" has a handler Btn_Nope"},
      {"handler_on_other_class", "(root)", "Kitchen.m_Bindings[0]: Target has no handler Btn_Base"},
      {"wrong_arg", "(root)", "Target.Btn_HitBy takes an int, the binding gives a string"},
      {"missing_arg", "(root)", "Target.Btn_Named takes a string, the binding gives no argument"},
      {"missing_sprite", "(root)", "Kitchen.m_Item.m_Sprite: no sprite \"ghost\""},
      {"bad_enum", "(root)",
       "Kitchen.m_Moods[1]: expected a Mood (Asleep, Awake, Angry), got \"Sleepy\""},
      {"nested_record", "(root)",
       "Kitchen.m_Items[1].m_Tags[0].m_Weight: expected an integer, got 1.5"},
  };
  Resources resources(registry, kAssets);
  for (const Case& c : cases) {
    ScopedLogCapture log;
    const std::string path = std::string("Broken/") + c.file;
    // Counted before the attempt, because a failed instantiation must not leave a half-built tree
    // under the parent.
    const size_t children = Parent().ChildCount();
    EXPECT_EQ(resources.Instantiate(path, Parent()), nullptr) << c.file;
    EXPECT_EQ(Parent().ChildCount(), children) << c.file;
    const std::vector<AssetError>& errors = resources.TemplateErrors(path);
    // The message is built only when the count is not one, so a list that isn't empty has a second
    // entry to print.
    ASSERT_EQ(errors.size(), 1u) << c.file << (errors.empty() ? "" : ": " + errors[1].Text());
    EXPECT_EQ(errors[0].file, path + ".json");
    EXPECT_EQ(errors[0].node, c.node) << errors[0].Text();
    // Matched as a substring, since the full message may hold more, such as the parser's own
    // details.
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].Text();
    EXPECT_EQ(log.Count(LogType::Error, errors[0].Text()), 1u) << c.file;
  }

  // The check finds the same, one per file, and passes the good templates.
  const TemplateCheckReport broken = CheckTemplates(resources, "Broken");
  // Ties the folder to the table: a new file under Broken needs a row above, and a row needs its
  // file.
  EXPECT_EQ(broken.templates.size(), std::size(cases));
  EXPECT_EQ(broken.errors.size(), std::size(cases));
  // Without a folder argument the check covers the two good templates and leaves out Broken,
  // though it lies under the same assets root.
  const TemplateCheckReport good = CheckTemplates(resources);
  EXPECT_TRUE(good.Ok()) << (good.errors.empty() ? "" : good.errors[0].Text());
  EXPECT_EQ(good.templates, (std::vector<std::string>{"Prefabs/Missions/Sleeper",
                                                      "Prefabs/Windows/Window_Kitchen"}));
}

TEST_F(TemplateTest, MissingTemplatesAndPathsOutsideTheAssets) {
  ScopedLogCapture log;
  Resources resources(registry, kAssets);
  struct Case {
    const char* path;
    const char* message;
  };
  const Case cases[] = {
      {"Prefabs/Windows/Window_Nowhere", "no such template"},
      {"../assets/Prefabs/Missions/Sleeper", "not a path inside the assets folder"},
      {"/Prefabs/Missions/Sleeper", "not a path inside the assets folder"},
      {"", "not a path inside the assets folder"},
  };
  // The second path leads back to a template that exists, yet it is refused because it climbs out
  // of the folder first. Errors are looked up under the path exactly as it was passed, even when
  // it is empty.
  for (const Case& c : cases) {
    EXPECT_EQ(resources.LoadTemplate(c.path), nullptr) << c.path;
    ASSERT_EQ(resources.TemplateErrors(c.path).size(), 1u) << c.path;
    EXPECT_EQ(resources.TemplateErrors(c.path)[0].message, c.message);
  }
  EXPECT_EQ(resources.Instantiate("Prefabs/Windows/Window_Nowhere", Parent()), nullptr);
}

}  // namespace
}  // namespace eng::resources_test
