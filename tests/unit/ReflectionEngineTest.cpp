// Engine components through templates and copies. These need the scene's Image,
// Text, Button, layout and canvas sources to link; the file joins tests/unit/ with them.
#include <gtest/gtest.h>

#include "ReflectionTestTypes.h"
#include "platform/core/Log.h"
#include "platform/resources/EngineComponents.h"
#include "platform/resources/Instantiate.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/scene/Canvas.h"

namespace eng::resources_test {
namespace {

// A window-like class holding engine components by their own types.
class Panel : public Component {
 public:
  const char* ClassName() const override { return "Panel"; }
  Handle<Image> m_Icon;
  Handle<Graphic> m_Label;
  Handle<Button> m_Button;
  int clicks = 0;
  // Adds the bound argument instead of counting calls, so a test sees both that the handler ran
  // and which value reached it.
  void Btn_Click(int amount) { clicks += amount; }
  static void Reflect(ClassBuilder<Panel>& c) {
    c.Field("m_Icon", &Panel::m_Icon);
    c.Field("m_Label", &Panel::m_Label);
    c.Field("m_Button", &Panel::m_Button);
    c.Handler("Btn_Click", &Panel::Btn_Click);
  }
};

class EngineComponentsTest : public ::testing::Test {
 protected:
  EngineComponentsTest() {
    RegisterEngineComponents(registry);
    RegisterTestComponents(registry);
    registry.Register<Panel>("Panel");
    LoadTestSprites(sprites);
  }

  Node* Build(std::string_view text) {
    return BuildTemplateText("panel.json", text, registry, sprites, engine);
  }

  // Members are destroyed in reverse order, so the engine and its components go before the catalog
  // whose sprites they point to and the registry that describes them.
  ComponentRegistry registry;
  SpriteCatalog sprites;
  Engine engine;
};

TEST_F(EngineComponentsTest, EveryEngineComponentIsRegisteredWithItsFields) {
  EXPECT_TRUE(registry.Errors().empty());
  // Graphic can be looked up but not created, which is why it has no row in the table below.
  EXPECT_TRUE(registry.Find("Graphic")->IsAbstract());
  // Names are compared index by index, so their order counts: color and raycastTarget come ahead
  // of the fields particular to Image, RawImage and Text. Adding, removing or reordering a
  // reflected field of a listed class means changing its row here too.
  const std::pair<const char*, std::vector<const char*>> cases[] = {
      {"Image",
       {"color", "raycastTarget", "sprite", "overrideSprite", "filled", "fillMethod", "fillAmount",
        "fillOrigin", "fillClockwise", "preserveAspect"}},
      {"RawImage", {"color", "raycastTarget", "texture"}},
      {"Text",
       {"color", "raycastTarget", "text", "fontSize", "alignment", "wrap", "richText",
        "lineSpacing"}},
      {"Button", {"interactable", "onClick"}},
      {"HorizontalLayout", {"spacing", "paddingLeft", "centerVertically"}},
      {"AspectRatioFitter", {"mode", "aspectRatio"}},
      {"ClipMask", {}},
      {"PolygonOutline", {"points"}},
      {"DrawOrder", {"order"}},
      {"Canvas", {}},
  };
  for (const auto& [name, fields] : cases) {
    const ClassInfo* cls = registry.Find(name);
    ASSERT_NE(cls, nullptr) << name;
    EXPECT_FALSE(cls->IsAbstract()) << name;
    // Stops the test on a length mismatch, because the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(cls->Fields().size(), fields.size()) << name;
    for (size_t i = 0; i < fields.size(); ++i)
      EXPECT_EQ(cls->Fields()[i].Name(), fields[i]) << name;
    // The object made from the description must report the name it was registered under, which
    // catches a class registered under another's name.
    std::unique_ptr<Component> made = cls->Create();
    EXPECT_STREQ(made->ClassName(), name);
  }
}

TEST_F(EngineComponentsTest, TemplatesSetEngineComponentFields) {
  // Icon is named by both m_Icon and m_Button, and the type of each handle picks the Image or the
  // Button on that node. The Button sits on Icon, yet its empty target has to reach the Panel on
  // the root, so an empty path means the root of the template and not the node that holds the
  // binding.
  Node* root = Build(R"({
    "name": "Panel",
    "components": [{"type": "Panel", "m_Icon": "Icon", "m_Label": "Label", "m_Button": "Icon"},
                   {"type": "Canvas"}, {"type": "DrawOrder", "order": 3}, {"type": "ClipMask"}],
    "children": [
      {"name": "Icon", "components": [
        {"type": "Image", "sprite": "bed", "color": [1, 1, 1, 0], "raycastTarget": false,
         "filled": true, "fillMethod": "Radial90", "fillAmount": 0.25, "fillOrigin": 2},
        {"type": "Button", "interactable": true,
         "onClick": [{"target": "", "component": "Panel", "handler": "Btn_Click", "arg": 3}]},
        {"type": "PolygonOutline", "points": [[0, 0], [10, 0], [0, 10]]}]},
      {"name": "Label", "components": [
        {"type": "Text", "text": "Hi", "fontSize": 40, "alignment": "UpperLeft", "richText": true}]},
      {"name": "Row", "components": [{"type": "HorizontalLayout", "spacing": 12},
                                      {"type": "AspectRatioFitter", "mode": "HeightControlsWidth", "aspectRatio": 2}]}
    ]})");
  ASSERT_NE(root, nullptr);
  auto* panel = root->GetComponent<Panel>();
  Node* icon = root->FindChild("Icon");
  auto* image = icon->GetComponent<Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(panel->m_Icon.Get(), image);
  EXPECT_EQ(image->sprite, sprites.Find("bed"));
  EXPECT_EQ(image->color, Color::Clear());
  EXPECT_FALSE(image->raycastTarget);
  EXPECT_EQ(image->fillMethod, FillMethod::Radial90);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
  EXPECT_EQ(image->fillOrigin, 2);
  // Each inner pair is one point, so three pairs give three points and not six numbers.
  EXPECT_EQ(icon->GetComponent<PolygonOutline>()->points.size(), 3u);

  auto* text = root->FindChild("Label")->GetComponent<Text>();
  EXPECT_EQ(panel->m_Label.Get(), text);  // A Handle<Graphic> takes a Text.
  EXPECT_EQ(text->text, "Hi");
  EXPECT_EQ(text->alignment, TextAnchor::UpperLeft);
  EXPECT_TRUE(text->richText);
  Node* row = root->FindChild("Row");
  EXPECT_FLOAT_EQ(row->GetComponent<HorizontalLayout>()->spacing, 12.0f);
  EXPECT_EQ(row->GetComponent<AspectRatioFitter>()->mode,
            AspectRatioFitter::Mode::HeightControlsWidth);
  EXPECT_EQ(root->GetComponent<DrawOrder>()->order, 3);
  EXPECT_NE(root->GetComponent<Canvas>(), nullptr);

  auto* button = icon->GetComponent<Button>();
  EXPECT_EQ(panel->m_Button.Get(), button);
  // The handler adds its argument, so one click with arg 3 takes clicks from 0 to 3.
  button->Click();
  EXPECT_EQ(panel->clicks, 3);
}

TEST_F(EngineComponentsTest, ACopiedButtonKeepsItsBindingsButNotItsCodeListeners) {
  // This binding names no component, so Btn_Click has to be found on the root node from the
  // handler name alone.
  Node* root = Build(R"({"name": "Slot", "components": [{"type": "Panel", "m_Button": "Btn"}],
    "children": [{"name": "Btn", "components": [{"type": "Image", "sprite": "egg"}, {"type": "Button",
      "onClick": [{"target": "", "handler": "Btn_Click", "arg": 1}]}]}]})");
  ASSERT_NE(root, nullptr);
  int listenerCalls = 0;
  // Added in code after the build, so it is in neither the template nor a reflected field and the
  // copy has no description to take it from.
  root->FindChild("Btn")->GetComponent<Button>()->AddListener([&] { ++listenerCalls; });

  std::vector<AssetError> errors;
  // The copy becomes a sibling of the original in the same scene, so a reference left pointing at
  // the original would still resolve; the checks below therefore compare against the copy's own
  // nodes.
  Node* copy = CopySubtree(*root, engine.GetScene().Root(), registry, errors);
  ASSERT_NE(copy, nullptr);
  auto* copyPanel = copy->GetComponent<Panel>();
  auto* copyButton = copy->FindChild("Btn")->GetComponent<Button>();
  EXPECT_EQ(copyPanel->m_Button.Get(), copyButton);
  // Sprites are not duplicated: the copy points at the same catalog entry.
  EXPECT_EQ(copy->FindChild("Btn")->GetComponent<Image>()->sprite, sprites.Find("egg"));
  copyButton->Click();
  // One click on the copy adds 1 to the copied Panel and leaves the original at 0, which shows
  // that the binding's target was moved over to the copy along with the handles.
  EXPECT_EQ(copyPanel->clicks, 1);
  EXPECT_EQ(root->GetComponent<Panel>()->clicks, 0);
  EXPECT_EQ(listenerCalls, 0);
}

}  // namespace
}  // namespace eng::resources_test
