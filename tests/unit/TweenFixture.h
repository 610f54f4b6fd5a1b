// The shared fixture of the tween tests: an engine, one node, a stand-in
// drawable and a journal of callbacks.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

namespace eng::tweentest {

// Stands in for an image or a label: a colour, a fill amount and a text, all
// owned by one component, tweened through tween::To and tween::TypeTextInto the
// way the image and label factories bind their own fields.
class Swatch : public Component {
 public:
  const char* ClassName() const override { return "Swatch"; }
  Color color = Color::White();
  float fill = 1.0f;
  std::string text;
};

class TweenTest : public ::testing::Test {
 public:
  explicit TweenTest(uint64_t seed = 1) : engine(EngineConfig{{640.0f, 1136.0f}, seed, "en"}) {
    node = engine.GetScene().Root().CreateChild("Piece");
    rect = &node->Rect();
    swatch = node->AddComponent<Swatch>();
  }

  // Runs whole frames of `step` seconds (0.25 s is exact in binary, so the
  // expected values below are exact too).
  void Run(float seconds, float step = 0.25f) {
    const int frames = static_cast<int>(std::lround(seconds / step));
    for (int i = 0; i < frames; ++i) engine.Frame(step);
  }

  TweenCallback Note(std::string what) {
    return [this, what] { journal.push_back(what); };
  }

  float X() const { return rect->anchoredPosition.x; }

  Engine engine;
  Node* node = nullptr;
  RectTransform* rect = nullptr;
  Swatch* swatch = nullptr;
  std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

}  // namespace eng::tweentest
