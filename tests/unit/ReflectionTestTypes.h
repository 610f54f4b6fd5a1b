// Small components and records that exercise every kind of reflected field, shared
// by the resources tests. They stand in for mission and window classes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Instantiate.h"
#include "platform/resources/Template.h"
#include "platform/resources/SpriteCatalog.h"
#include "platform/scene/Scene.h"

namespace eng::resources_test {

enum class Mood { Asleep, Awake = 5, Angry };

inline void Reflect(EnumBuilder<Mood>& e) {
  e.Value("Asleep", Mood::Asleep);
  e.Value("Awake", Mood::Awake);
  e.Value("Angry", Mood::Angry);
}

// Receives bound handlers; counts what reached it.
class Target : public Component {
 public:
  const char* ClassName() const override { return "Target"; }
  int hits = 0;
  int lastInt = 0;
  std::string lastString;
  void Btn_Hit() { ++hits; }
  void Btn_HitBy(int amount) {
    hits += amount;
    lastInt = amount;
  }
  void Btn_Named(const std::string& name) {
    ++hits;
    lastString = name;
  }

  static void Reflect(ClassBuilder<Target>& c) {
    c.Handler("Btn_Hit", &Target::Btn_Hit);
    c.Handler("Btn_HitBy", &Target::Btn_HitBy);
    c.Handler("Btn_Named", &Target::Btn_Named);
  }
};

struct Tag {
  std::string m_Label;
  int m_Weight = 0;
  static void Reflect(RecordBuilder<Tag>& r) {
    r.Field("m_Label", &Tag::m_Label);
    r.Field("m_Weight", &Tag::m_Weight);
  }
};

// A record like ItemInfo/BagPopInfo: values, a sprite, references and nested records.
struct ItemInfo {
  std::string m_Name;
  const Sprite* m_Sprite = nullptr;
  Mood m_Mood = Mood::Asleep;
  std::vector<Tag> m_Tags;
  Handle<Node> m_Spot;
  Handle<Target> m_Owner;
  int notReflected = 0;  // Copied with the record, never named in templates.

  static void Reflect(RecordBuilder<ItemInfo>& r) {
    r.Field("m_Name", &ItemInfo::m_Name);
    r.Field("m_Sprite", &ItemInfo::m_Sprite);
    r.Field("m_Mood", &ItemInfo::m_Mood);
    r.Field("m_Tags", &ItemInfo::m_Tags);
    r.Field("m_Spot", &ItemInfo::m_Spot);
    r.Field("m_Owner", &ItemInfo::m_Owner);
  }
};

// Like MissionBase: fields and handlers every derived class takes over.
class KitchenBase : public Component {
 public:
  int m_BaseValue = 0;
  Handle<Node> m_BaseNode;
  int baseCalls = 0;
  int sharedCalls = 0;
  void Btn_Base() { ++baseCalls; }
  void Btn_Shared() { sharedCalls += 1; }

  static void Reflect(ClassBuilder<KitchenBase>& c) {
    c.Field("m_BaseValue", &KitchenBase::m_BaseValue);
    c.Field("m_BaseNode", &KitchenBase::m_BaseNode);
    c.Handler("Btn_Base", &KitchenBase::Btn_Base);
    c.Handler("Btn_Shared", &KitchenBase::Btn_Shared);
  }
};

// One field of every kind; notes what it saw when it was enabled and started.
class Kitchen : public KitchenBase {
 public:
  const char* ClassName() const override { return "Kitchen"; }

  bool m_Flag = false;
  int m_Count = 0;
  float m_Speed = 0.0f;
  std::string m_Title;
  Vec2 m_Point;
  Vec3 m_Turn;
  Color m_Tint = Color::Black();
  Mood m_Mood = Mood::Asleep;
  const Sprite* m_Sprite = nullptr;
  Handle<Node> m_Spot;
  Handle<Target> m_Target;
  Handle<RectTransform> m_Trans;
  Handle<KitchenBase> m_Other;
  std::vector<int> m_Numbers;
  std::vector<const Sprite*> m_Sprites;
  std::vector<Handle<Node>> m_Spots;
  std::vector<Handle<Target>> m_Targets;
  std::vector<Mood> m_Moods;
  std::vector<std::vector<int>> m_Grid;
  ItemInfo m_Item;
  std::vector<ItemInfo> m_Items;
  std::vector<BoundHandler> m_Bindings;

  // What OnEnable and Start found: were the fields already bound?
  int enableCount = 0;
  bool boundAtEnable = false;
  int startCount = 0;
  bool boundAtStart = false;
  int kitchenSharedCalls = 0;

  bool Bound() const { return m_Count != 0 && m_Target && m_Spot; }
  void Btn_Shared() { kitchenSharedCalls += 1; }
  // Runs every bound handler, as a button click would.
  void Fire() {
    for (const BoundHandler& b : m_Bindings) {
      if (Component* target = b.target.Get()) b.call(*target, b.arg);
    }
  }

  static void Reflect(ClassBuilder<Kitchen>& c) {
    c.Base<KitchenBase>();
    c.Field("m_Flag", &Kitchen::m_Flag);
    c.Field("m_Count", &Kitchen::m_Count);
    c.Field("m_Speed", &Kitchen::m_Speed);
    c.Field("m_Title", &Kitchen::m_Title);
    c.Field("m_Point", &Kitchen::m_Point);
    c.Field("m_Turn", &Kitchen::m_Turn);
    c.Field("m_Tint", &Kitchen::m_Tint);
    c.Field("m_Mood", &Kitchen::m_Mood);
    c.Field("m_Sprite", &Kitchen::m_Sprite);
    c.Field("m_Spot", &Kitchen::m_Spot);
    c.Field("m_Target", &Kitchen::m_Target);
    c.Field("m_Trans", &Kitchen::m_Trans);
    c.Field("m_Other", &Kitchen::m_Other);
    c.Field("m_Numbers", &Kitchen::m_Numbers);
    c.Field("m_Sprites", &Kitchen::m_Sprites);
    c.Field("m_Spots", &Kitchen::m_Spots);
    c.Field("m_Targets", &Kitchen::m_Targets);
    c.Field("m_Moods", &Kitchen::m_Moods);
    c.Field("m_Grid", &Kitchen::m_Grid);
    c.Field("m_Item", &Kitchen::m_Item);
    c.Field("m_Items", &Kitchen::m_Items);
    c.Field("m_Bindings", &Kitchen::m_Bindings);
    c.Handler("Btn_Shared", &Kitchen::Btn_Shared);
  }

 protected:
  void OnEnable() override {
    ++enableCount;
    boundAtEnable = Bound();
  }
  void Start() override {
    ++startCount;
    boundAtStart = Bound();
  }
};

// A second class taking over the same base, for Handle<KitchenBase>.
class Pantry : public KitchenBase {
 public:
  const char* ClassName() const override { return "Pantry"; }
  static void Reflect(ClassBuilder<Pantry>& c) { c.Base<KitchenBase>(); }
};

// Registered nowhere: copies of nodes that carry it must fail.
class Stranger : public Component {
 public:
  const char* ClassName() const override { return "Stranger"; }
  int m_Dummy = 0;
};

inline void RegisterTestComponents(ComponentRegistry& registry) {
  registry.Register<KitchenBase>("KitchenBase");
  registry.Register<Target>("Target");
  registry.Register<Kitchen>("Kitchen");
  registry.Register<Pantry>("Pantry");
}

// Sprites for the tests; emoji only, so that no file is needed.
inline void LoadTestSprites(SpriteCatalog& catalog) {
  catalog.LoadText(".", "test-catalog.json",
                   R"({"bed": {"emoji": "🛏️"}, "pen": {"emoji": "🖊️", "size": [64, 32]},
                       "egg": {"emoji": "🥚"}})");
}

// Parses `text` as a template named `name` and builds it under the scene root;
// every error fails the calling test.
inline Node* BuildTemplateText(std::string_view name, std::string_view text,
                               ComponentRegistry& registry, const SpriteCatalog& sprites,
                               Engine& engine) {
  std::vector<AssetError> errors;
  std::unique_ptr<Template> parsed = Template::Parse(std::string(name), text, registry, sprites, errors);
  Node* root =
      parsed ? InstantiateTemplate(*parsed, engine.GetScene().Root(), registry, sprites, errors)
             : nullptr;
  for (const AssetError& e : errors) ADD_FAILURE() << e.Text();
  return root;
}

}  // namespace eng::resources_test
