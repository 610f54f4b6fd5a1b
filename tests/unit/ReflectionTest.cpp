/*
 * Exercises reflected classes from template text through to live components. Build parses JSON and
 * creates the nodes under the scene root; the tests then read the members directly, fire the bound
 * handlers, or question the registry's descriptions of classes, fields and handlers. The fixture
 * registers the classes and loads the sprites first, since Build passes both to the parser.
 * Expected mistakes are made directly on the registry or a handler, because an error inside Build
 * would fail the test.
 */
#include <gtest/gtest.h>

#include "ReflectionTestTypes.h"
#include "platform/core/Log.h"
#include "platform/resources/Instantiate.h"
#include "platform/resources/Template.h"

namespace eng::resources_test {
namespace {

// Builds a template from text under the scene root; any error fails the test.
class ReflectionTest : public ::testing::Test {
 protected:
  ReflectionTest() {
    RegisterTestComponents(registry);
    LoadTestSprites(sprites);
  }

  // Returns null when the text does not parse. The failures it records do not end the test, so
  // callers assert on the result before using it.
  Node* Build(std::string_view text) {
    return BuildTemplateText("test.json", text, registry, sprites, engine);
  }

  ComponentRegistry registry;
  SpriteCatalog sprites;
  Engine engine;
};

// The Kitchen on the root refers to nodes that appear later in the text, so its references can be
// bound only once those nodes exist. Paths start at the root, as in Room/Table, and an empty path
// is the root itself.
constexpr const char* kEveryKind = R"({
  "name": "Mission",
  "components": [{
    "type": "Kitchen",
    "m_BaseValue": 3, "m_BaseNode": "Room",
    "m_Flag": true, "m_Count": 7, "m_Speed": 1.5, "m_Title": "Hello", "m_Point": [1, -2],
    "m_Turn": [0, 45, 90], "m_Tint": "#ff000080", "m_Mood": "Angry", "m_Sprite": "bed",
    "m_Spot": "Room/Eraser", "m_Target": "Room/Table", "m_Trans": "Room", "m_Other": "",
    "m_Numbers": [1, -2, 3], "m_Sprites": ["bed", null, "pen"],
    "m_Spots": ["", "Room", "Room/Table"], "m_Targets": ["Room/Table", null],
    "m_Moods": ["Awake", 6, 0], "m_Grid": [[1, 2], [], [3]],
    "m_Item": {"m_Name": "Pen", "m_Sprite": "pen", "m_Mood": "Awake",
               "m_Tags": [{"m_Label": "ink", "m_Weight": 2}],
               "m_Spot": "Room/Eraser", "m_Owner": "Room/Table"},
    "m_Items": [{"m_Name": "A"}, {"m_Name": "B", "m_Tags": [{"m_Label": "x"}, {"m_Weight": 4}]}],
    "m_Bindings": [
      {"target": "Room/Table", "handler": "Btn_Hit"},
      {"target": "Room/Table", "handler": "Btn_HitBy", "arg": 4},
      {"target": "Room/Table", "handler": "Btn_Named", "arg": "pen"},
      {"target": "", "handler": "Btn_Shared"},
      {"target": "", "component": "KitchenBase", "handler": "Btn_Base"}
    ]
  }],
  "children": [{"name": "Room", "children": [
    {"name": "Table", "components": [{"type": "Target"}]},
    {"name": "Eraser"}
  ]}]
})";

TEST_F(ReflectionTest, EveryFieldKindReachesItsMember) {
  Node* root = Build(kEveryKind);
  ASSERT_NE(root, nullptr);
  auto* k = root->GetComponent<Kitchen>();
  ASSERT_NE(k, nullptr);
  Node* room = root->FindChild("Room");
  Node* table = room->FindChild("Table");
  Node* eraser = room->FindChild("Eraser");
  auto* target = table->GetComponent<Target>();

  EXPECT_EQ(k->m_BaseValue, 3);
  EXPECT_EQ(k->m_BaseNode.Get(), room);
  EXPECT_TRUE(k->m_Flag);
  EXPECT_EQ(k->m_Count, 7);
  EXPECT_FLOAT_EQ(k->m_Speed, 1.5f);
  EXPECT_EQ(k->m_Title, "Hello");
  EXPECT_EQ(k->m_Point, Vec2(1, -2));
  EXPECT_EQ(k->m_Turn, Vec3(0, 45, 90));
  // The last hex pair is the alpha: 80 is 128 out of 255.
  EXPECT_EQ(k->m_Tint, Color(1, 0, 0, 128.0f / 255.0f));
  EXPECT_EQ(k->m_Mood, Mood::Angry);
  EXPECT_EQ(k->m_Sprite, sprites.Find("bed"));
  EXPECT_EQ(k->m_Spot.Get(), eraser);
  EXPECT_EQ(k->m_Target.Get(), target);
  // A RectTransform handle is given a node path and yields that node's own rect.
  EXPECT_EQ(k->m_Trans.Get(), &room->Rect());
  // The empty path leads to the root, whose component that counts as a KitchenBase is this
  // Kitchen, so the field points back at its owner.
  EXPECT_EQ(k->m_Other.Get(), k);
  EXPECT_EQ(k->m_Numbers, (std::vector<int>{1, -2, 3}));
  EXPECT_EQ(k->m_Sprites,
            (std::vector<const Sprite*>{sprites.Find("bed"), nullptr, sprites.Find("pen")}));
  ASSERT_EQ(k->m_Spots.size(), 3u);
  EXPECT_EQ(k->m_Spots[0].Get(), root);
  EXPECT_EQ(k->m_Spots[2].Get(), table);
  ASSERT_EQ(k->m_Targets.size(), 2u);
  EXPECT_EQ(k->m_Targets[0].Get(), target);
  // A null entry keeps its place as an empty handle, so the list still has two elements and later
  // indexes do not shift.
  EXPECT_EQ(k->m_Targets[1].Get(), nullptr);
  // Enum values may be given by name or by number: Awake is 5, so 6 is Angry, and 0 is Asleep.
  EXPECT_EQ(k->m_Moods, (std::vector<Mood>{Mood::Awake, Mood::Angry, Mood::Asleep}));
  EXPECT_EQ(k->m_Grid, (std::vector<std::vector<int>>{{1, 2}, {}, {3}}));

  EXPECT_EQ(k->m_Item.m_Name, "Pen");
  EXPECT_EQ(k->m_Item.m_Sprite, sprites.Find("pen"));
  EXPECT_EQ(k->m_Item.m_Mood, Mood::Awake);
  ASSERT_EQ(k->m_Item.m_Tags.size(), 1u);
  EXPECT_EQ(k->m_Item.m_Tags[0].m_Label, "ink");
  EXPECT_EQ(k->m_Item.m_Tags[0].m_Weight, 2);
  EXPECT_EQ(k->m_Item.m_Spot.Get(), eraser);
  EXPECT_EQ(k->m_Item.m_Owner.Get(), target);
  ASSERT_EQ(k->m_Items.size(), 2u);
  EXPECT_EQ(k->m_Items[1].m_Name, "B");
  ASSERT_EQ(k->m_Items[1].m_Tags.size(), 2u);
  EXPECT_EQ(k->m_Items[1].m_Tags[1].m_Weight, 4);
  // The second tag gives only a weight, so its label stays at the empty default and does not pick
  // up "x" from the tag before it.
  EXPECT_EQ(k->m_Items[1].m_Tags[1].m_Label, "");

  k->Fire();
  // Three of the five bindings reach the Target: Btn_Hit adds 1, Btn_HitBy adds its argument 4 and
  // Btn_Named adds 1, which makes 6.
  EXPECT_EQ(target->hits, 1 + 4 + 1);
  EXPECT_EQ(target->lastInt, 4);
  EXPECT_EQ(target->lastString, "pen");
  EXPECT_EQ(k->kitchenSharedCalls, 1);  // The class's own Btn_Shared, not its base's.
  EXPECT_EQ(k->sharedCalls, 0);
  // This binding names KitchenBase although the node holds a Kitchen, so a base class name must
  // also find the derived component.
  EXPECT_EQ(k->baseCalls, 1);
  ASSERT_EQ(k->m_Bindings.size(), 5u);
  EXPECT_EQ(k->m_Bindings[1].name, "Btn_HitBy");
  EXPECT_EQ(k->m_Bindings[1].arg.kind, HandlerArg::Kind::Int);
}

TEST_F(ReflectionTest, FieldsWithoutValuesKeepTheirDefaults) {
  Node* root = Build(R"({"name": "M", "components": [{"type": "Kitchen", "m_Count": 2}]})");
  ASSERT_NE(root, nullptr);
  auto* k = root->GetComponent<Kitchen>();
  // Black comes from Kitchen's own member initializer; the template sets m_Count and leaves the
  // other members alone.
  EXPECT_EQ(k->m_Tint, Color::Black());
  EXPECT_EQ(k->m_Sprite, nullptr);
  EXPECT_TRUE(k->m_Items.empty());
}

TEST_F(ReflectionTest, ClassesTakeOverTheirBasesFieldsAndHandlers) {
  const ClassInfo* kitchen = registry.Find("Kitchen");
  ASSERT_NE(kitchen, nullptr);
  ASSERT_GE(kitchen->Fields().size(), 2u);
  EXPECT_EQ(kitchen->Fields()[0].Name(), "m_BaseValue");  // Bases first.
  EXPECT_NE(registry.FindField("Pantry", "m_BaseNode"), nullptr);
  // Pantry and Kitchen share a base, but what Kitchen adds must not leak into that base's
  // description and so into Pantry.
  EXPECT_EQ(registry.FindField("Pantry", "m_Count"), nullptr);
  EXPECT_NE(registry.FindHandler("Pantry", "Btn_Base"), nullptr);
  EXPECT_EQ(registry.FindHandler("Target", "Btn_Base"), nullptr);
  // The same question can be asked by C++ type or by registered name, and both must see through to
  // the base.
  EXPECT_TRUE(kitchen->IsA(typeid(KitchenBase)));
  EXPECT_TRUE(kitchen->IsA("KitchenBase"));
  EXPECT_FALSE(registry.Find("Target")->IsA(typeid(KitchenBase)));

  // A Handle<KitchenBase> takes any class that describes KitchenBase as its base.
  Node* root = Build(R"({"name": "M", "components": [{"type": "Kitchen", "m_Other": "P"}],
                         "children": [{"name": "P", "components": [{"type": "Pantry"}]}]})");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetComponent<Kitchen>()->m_Other.Get(),
            root->FindChild("P")->GetComponent<Pantry>());
}

// A base with no static Reflect is taken over from its registration.
class RegisteredBase : public Component {
 public:
  int m_Level = 0;
  void Btn_Up() { ++m_Level; }
};
class FromRegisteredBase : public RegisteredBase {
 public:
  const char* ClassName() const override { return "FromRegisteredBase"; }
};

TEST_F(ReflectionTest, RegisteredBasesAndRegistrationMistakes) {
  ScopedLogCapture log;
  registry.Register<RegisteredBase>("RegisteredBase", [](ClassBuilder<RegisteredBase>& c) {
    c.Field("m_Level", &RegisteredBase::m_Level);
    c.Handler("Btn_Up", &RegisteredBase::Btn_Up);
  });
  // RegisteredBase is described only by the lambda passed to its registration above, so it goes in
  // first and Base has something to take over.
  registry.Register<FromRegisteredBase>(
      "FromRegisteredBase", [](ClassBuilder<FromRegisteredBase>& c) { c.Base<RegisteredBase>(); });
  EXPECT_TRUE(registry.Find("RegisteredBase")->IsAbstract());
  EXPECT_NE(registry.FindField("FromRegisteredBase", "m_Level"), nullptr);
  EXPECT_NE(registry.FindHandler("FromRegisteredBase", "Btn_Up"), nullptr);
  EXPECT_TRUE(registry.Errors().empty());

  struct Case {
    const char* what;
    std::function<void()> mistake;
    const char* expected;
  };
  // The cases share one registry and run in order, so each is measured against the error count
  // just before it, and a mistake that reports twice fails as well.
  const Case cases[] = {
      {"name twice", [&] { registry.Register<Stranger>("Target", [](ClassBuilder<Stranger>&) {}); },
       "Target is registered twice"},
      {"type twice", [&] { registry.Register<Target>("Target2"); }, "already registered as Target"},
      {"reserved field",
       [&] {
         // Templates use the key "type" to name a component's class, so a field of that name would
         // clash with it. Stranger was already refused once in the first case; getting just the
         // field error here means that refusal did not leave the type registered.
         registry.Register<Stranger>(
             "Stranger", [](ClassBuilder<Stranger>& c) { c.Field("type", &Stranger::m_Dummy); });
       },
       "reserved"},
  };
  for (const Case& c : cases) {
    const size_t before = registry.Errors().size();
    c.mistake();
    ASSERT_EQ(registry.Errors().size(), before + 1) << c.what;
    EXPECT_NE(registry.Errors().back().find(c.expected), std::string::npos)
        << registry.Errors().back();
  }
  // A refused registration must not leave its name behind.
  EXPECT_EQ(registry.Find("Target2"), nullptr);
}

TEST_F(ReflectionTest, HandlersAreFoundByClassAndCalledWithTheirArgumentKind) {
  Node* node = engine.GetScene().Root().CreateChild("T");
  auto* target = node->AddComponent<Target>();
  ScopedLogCapture log;
  struct Case {
    const char* handler;
    HandlerArg arg;
    bool accepted;
  };
  // Each handler appears once with the argument kind it takes and once with a wrong one. Kinds are
  // not converted: the string "5" does not become the int 5.
  const Case cases[] = {
      {"Btn_Hit", HandlerArg::None(), true},          {"Btn_HitBy", HandlerArg::Int(5), true},
      {"Btn_Named", HandlerArg::String("key"), true}, {"Btn_Hit", HandlerArg::Int(1), false},
      {"Btn_HitBy", HandlerArg::String("5"), false},  {"Btn_Named", HandlerArg::None(), false},
  };
  int expectedHits = 0;
  for (const Case& c : cases) {
    const HandlerInfo* handler = registry.FindHandler("Target", c.handler);
    ASSERT_NE(handler, nullptr) << c.handler;
    EXPECT_EQ(handler->Invoke(*target, c.arg), c.accepted) << c.handler;
    // Mirrors what Target does: Btn_HitBy adds its amount and the other two add 1, so the accepted
    // calls give 1 + 5 + 1 = 7.
    if (c.accepted) expectedHits += c.arg.kind == HandlerArg::Kind::Int ? c.arg.intValue : 1;
  }
  EXPECT_EQ(target->hits, expectedHits);
  EXPECT_EQ(target->lastString, "key");
  // One error for each of the three refused calls.
  EXPECT_EQ(log.Count(LogType::Error), 3u);

  // A handler reaching a component of another class is refused, not called.
  auto* kitchen = node->AddComponent<Kitchen>();
  // Invoke takes a plain Component, so it has to check the class before it treats the object as a
  // Target.
  EXPECT_FALSE(registry.FindHandler("Target", "Btn_Hit")->Invoke(*kitchen, HandlerArg::None()));
  EXPECT_EQ(log.Count(LogType::Error, "does not have it"), 1u);
  EXPECT_EQ(target->hits, expectedHits);
  // An unknown handler and an unknown class both give null, so callers must test the result before
  // Invoke.
  EXPECT_EQ(registry.FindHandler("Target", "Btn_Nope"), nullptr);
  EXPECT_EQ(registry.FindHandler("Nobody", "Btn_Hit"), nullptr);
}

TEST_F(ReflectionTest, FieldMetadataAnswersForReferences) {
  Node* root = Build(kEveryKind);
  ASSERT_NE(root, nullptr);
  const Kitchen& k = *root->GetComponent<Kitchen>();
  Node* table = root->FindChild("Room")->FindChild("Table");
  const ClassInfo& cls = *registry.Find(k);

  struct Case {
    const char* field;
    bool references;
    bool array;
    size_t length;
    size_t index;
    Node* node;
  };
  // A single value counts as length 1 without being an array. Index 9 is past the end of m_Spots
  // and index 1 of m_Targets is an empty handle; both give null. m_Item counts as referencing
  // because its record contains handles, yet it names no single node itself. For m_Bindings the
  // answer is the node that carries the bound component.
  const Case cases[] = {
      {"m_Count", false, false, 1, 0, nullptr},
      {"m_Spot", true, false, 1, 0, root->FindChild("Room")->FindChild("Eraser")},
      {"m_Target", true, false, 1, 0, table},
      {"m_Spots", true, true, 3, 2, table},
      {"m_Spots", true, true, 3, 9, nullptr},
      {"m_Targets", true, true, 2, 1, nullptr},
      {"m_Numbers", false, true, 3, 0, nullptr},
      {"m_Item", true, false, 1, 0, nullptr},
      {"m_Bindings", true, true, 5, 0, table},
  };
  for (const Case& c : cases) {
    const FieldInfo* field = cls.FindField(c.field);
    ASSERT_NE(field, nullptr) << c.field;
    EXPECT_EQ(field->ReferencesNodes(), c.references) << c.field;
    EXPECT_EQ(field->IsArray(), c.array) << c.field;
    EXPECT_EQ(field->Length(k), c.length) << c.field;
    EXPECT_EQ(field->ReferencedNode(k, c.index), c.node) << c.field << "[" << c.index << "]";
  }
  // Asked about a component of another class, a field answers nothing.
  const Target& target = *table->GetComponent<Target>();
  EXPECT_EQ(cls.FindField("m_Spots")->Length(target), 0u);
  EXPECT_EQ(cls.FindField("m_Spot")->ReferencedNode(target, 0), nullptr);
  // A destroyed target reads as nothing.
  root->FindChild("Room")->FindChild("Eraser")->Destroy();
  // No frame runs between Destroy and this check, so the handle has to read as empty at once.
  EXPECT_EQ(cls.FindField("m_Spot")->ReferencedNode(k, 0), nullptr);
}

}  // namespace
}  // namespace eng::resources_test
