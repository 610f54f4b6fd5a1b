// Template loading and instantiation: a 500-node template like a large mission,
// parsed and checked, instantiated, and copied as an in-scene subtree.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Instantiate.h"
#include "platform/resources/SpriteCatalog.h"
#include "platform/resources/Template.h"
#include "platform/scene/Scene.h"

namespace {

using namespace eng;

// Stands in for an image: a few plain values and a sprite.
class Picture : public Component {
 public:
  const char* ClassName() const override { return "Picture"; }
  Color color;
  bool raycastTarget = true;
  // Points at a sprite that belongs elsewhere. The template gives it as the id "egg", which is
  // looked up in the catalog held by Setup, so that catalog has to outlive the nodes.
  const Sprite* sprite = nullptr;
  float fillAmount = 1.0f;
  // The names given here are the JSON keys MakeTemplate writes, so a renamed field has to change
  // in both places.
  static void Reflect(ClassBuilder<Picture>& c) {
    c.Field("color", &Picture::color);
    c.Field("raycastTarget", &Picture::raycastTarget);
    c.Field("sprite", &Picture::sprite);
    c.Field("fillAmount", &Picture::fillAmount);
  }
};

// Stands in for a mission script: references, arrays and bound handlers.
class Script : public Component {
 public:
  const char* ClassName() const override { return "Script"; }
  Handle<Node> m_Target;
  Handle<Picture> m_Picture;
  std::vector<Handle<Node>> m_Row;
  std::vector<int> m_Keys;
  std::string m_Name;
  std::vector<BoundHandler> m_OnClick;
  int taps = 0;
  // Bound by name through the m_OnClick entries, with 1 as the amount; the benchmarks measure the
  // binding, not the call.
  void Btn_Tap(int amount) { taps += amount; }
  static void Reflect(ClassBuilder<Script>& c) {
    c.Field("m_Target", &Script::m_Target);
    c.Field("m_Picture", &Script::m_Picture);
    c.Field("m_Row", &Script::m_Row);
    c.Field("m_Keys", &Script::m_Keys);
    c.Field("m_Name", &Script::m_Name);
    c.Field("m_OnClick", &Script::m_OnClick);
    c.Handler("Btn_Tap", &Script::Btn_Tap);
  }
};

constexpr int kRows = 20;
constexpr int kPerRow = 24;  // 1 root + 20 rows × (1 + 24) = 501 nodes.

// Every node has a picture; every fifth item also a script pointing across the tree.
std::string MakeTemplate() {
  // Builds the text from the inside out: components, then items, then rows. Only the items carry a
  // Picture, 20 × 24 = 480 of them. Items 0, 5, 10, 15 and 20 of each row also get a Script, which
  // makes 100, and the root's own is the 101st.
  std::string rows;
  for (int r = 0; r < kRows; ++r) {
    std::string items;
    for (int i = 0; i < kPerRow; ++i) {
      const std::string name = "Item" + std::to_string(i);
      std::string components =
          R"({"type": "Picture", "color": [1, 1, 1, 0.5], "raycastTarget": false, "sprite": "egg", "fillAmount": 0.5})";
      if (i % 5 == 0) {
        // Row 0, item 0 points at "Row1/Item1"; row 19, item 20 wraps round to "Row0/Item21".
        // Except in the last row the target comes later in the text, so it can't be resolved in
        // one forward pass. Item i + 1 exists for every i used here and has the Picture that
        // m_Picture needs.
        const std::string other =
            "Row" + std::to_string((r + 1) % kRows) + "/Item" + std::to_string(i + 1);
        components += R"(, {"type": "Script", "m_Target": ")" + other + R"(", "m_Picture": ")" +
                      other + R"(", "m_Row": ["Row)" + std::to_string(r) +
                      R"(", ""], "m_Keys": [1, 2, 3, 4],
                         "m_Name": "item", "m_OnClick": [{"target": "", "handler": "Btn_Tap", "arg": 1}]})";
      }
      // The comma goes before each entry but the first, which keeps the array valid JSON with no
      // trailing comma.
      items +=
          std::string(i == 0 ? "" : ",") + R"({"name": ")" + name +
          R"(", "rect": {"pos": [10, 20], "size": [64, 64]}, "scale": [1, 1], "components": [)" +
          components + "]}";
    }
    rows += std::string(r == 0 ? "" : ",") + R"({"name": "Row)" + std::to_string(r) +
            R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0]}, "children": [)" + items +
            "]}";
  }
  return R"({"name": "Mission", "components": [{"type": "Script", "m_Name": "root"}], "children": [)" +
         rows + "]}";
}

struct Setup {
  // Components are registered and the sprite loaded before the parse, which checks the text
  // against both. On failure the errors are logged and `parsed` stays null, so each benchmark has
  // to test it.
  Setup() : text(MakeTemplate()) {
    registry.Register<Picture>("Picture");
    registry.Register<Script>("Script");
    sprites.LoadText(".", "bench-catalog.json", R"({"egg": {"emoji": "🥚"}})");
    parsed = Template::Parse("Prefabs/Missions/Bench.json", text, registry, sprites, errors);
    if (!parsed) {
      for (const AssetError& e : errors) Log::Error(e.Text());
    }
  }
  std::string text;
  ComponentRegistry registry;
  SpriteCatalog sprites;
  std::vector<AssetError> errors;
  // Declared last and so destroyed first, while the registry and catalog still exist.
  std::unique_ptr<Template> parsed;
};

void BM_ParseAndCheckTemplate500(benchmark::State& state) {
  Setup setup;
  for (auto _ : state) {
    // The error list and the parsed template are new in each pass and die at its end, so freeing
    // them is part of the measured time.
    std::vector<AssetError> errors;
    auto parsed = Template::Parse("Bench.json", setup.text, setup.registry, setup.sprites, errors);
    benchmark::DoNotOptimize(parsed);
  }
  state.counters["nodes"] = static_cast<double>(setup.parsed ? setup.parsed->NodeCount() : 0);
  state.counters["bytes"] = static_cast<double>(setup.text.size());
}
BENCHMARK(BM_ParseAndCheckTemplate500)->Unit(benchmark::kMillisecond);

void BM_InstantiateTemplate500(benchmark::State& state) {
  Setup setup;
  // Declared after Setup, so the scene's nodes go before the catalog their sprites point into.
  Engine engine;
  // After this call the loop below runs zero times, so the null template is never dereferenced.
  if (!setup.parsed) state.SkipWithError("template did not parse");
  for (auto _ : state) {
    std::vector<AssetError> errors;
    Node* root = InstantiateTemplate(*setup.parsed, engine.GetScene().Root(), setup.registry,
                                     setup.sprites, errors);
    benchmark::DoNotOptimize(root);
    // Removal and the frame after it stay out of the figure, and the scene doesn't grow by 501
    // nodes with every pass.
    state.PauseTiming();
    if (root != nullptr) root->Destroy();
    engine.Frame(1.0f / 60.0f);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstantiateTemplate500)->Unit(benchmark::kMillisecond);

void BM_CopySubtree500(benchmark::State& state) {
  Setup setup;
  Engine engine;
  if (!setup.parsed) state.SkipWithError("template did not parse");
  std::vector<AssetError> errors;
  // One live tree, built before timing starts, is the source of every copy.
  Node* source = setup.parsed ? InstantiateTemplate(*setup.parsed, engine.GetScene().Root(),
                                                    setup.registry, setup.sprites, errors)
                              : nullptr;
  for (auto _ : state) {
    // Works from live nodes, so unlike instantiation it needs neither the template nor the sprite
    // catalog.
    Node* copy = CopySubtree(*source, engine.GetScene().Root(), setup.registry, errors);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    if (copy != nullptr) copy->Destroy();
    engine.Frame(1.0f / 60.0f);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CopySubtree500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
