// A small canvas scene for the drawing, hit-testing and input tests: an engine
// with a 640 x 1136 (or given) screen, a canvas under the root, helpers to add
// images and to press, move and release the pointer a frame at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Button.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/Node.h"
#include "platform/scene/Raycaster.h"
#include "platform/scene/Scene.h"

namespace eng::test {

inline EngineConfig ScreenConfig(Vec2 screen) {
  EngineConfig config;
  config.screenSize = screen;
  return config;
}

// Writes "name:event" for every pointer event in its mask into a shared log.
class EventRecorder : public Component {
 public:
  const char* ClassName() const override { return "EventRecorder"; }
  EventRecorder(std::vector<std::string>* log, std::string name, uint32_t mask)
      : m_Log(log), m_Name(std::move(name)), m_Mask(mask) {}

  uint32_t HandledPointerEvents() const override { return m_Mask; }
  void OnPointerDown(PointerEventData& e) override { Record("down", e); }
  void OnPointerUp(PointerEventData& e) override { Record("up", e); }
  void OnPointerClick(PointerEventData& e) override { Record("click", e); }
  void OnBeginDrag(PointerEventData& e) override { Record("begin", e); }
  void OnDrag(PointerEventData& e) override { Record("drag", e); }
  void OnEndDrag(PointerEventData& e) override { Record("end", e); }

  std::vector<PointerEventData> events;

 private:
  void Record(const char* what, const PointerEventData& e) {
    m_Log->push_back(m_Name + ":" + what);
    events.push_back(e);
  }
  std::vector<std::string>* m_Log;
  std::string m_Name;
  uint32_t m_Mask;
};

constexpr uint32_t kAllPointerEvents =
    kPointerDown | kPointerUp | kPointerClick | kBeginDrag | kDrag | kEndDrag;

class UiScene {
 public:
  explicit UiScene(Vec2 screen = {640.0f, 1136.0f}) : engine(ScreenConfig(screen)) {
    canvasNode = engine.GetScene().Root().CreateChild("Canvas");
    canvas = canvasNode->AddComponent<Canvas>();
  }

  // An image centred at `position` (layout units from the parent's centre).
  Image* AddImage(Node* parent, const std::string& name, Vec2 position, Vec2 size) {
    Node* node = (parent != nullptr ? parent : canvasNode)->CreateChild(name);
    node->Rect().anchoredPosition = position;
    node->Rect().sizeDelta = size;
    return node->AddComponent<Image>();
  }
  Button* AddButton(Node* parent, const std::string& name, Vec2 position, Vec2 size) {
    Image* image = AddImage(parent, name, position, size);
    Button* button = image->GetNode().AddComponent<Button>();
    button->AddListener([this, name] { clicks.push_back(name); });
    return button;
  }
  Node* Find(const std::string& name) { return engine.GetScene().Find(name); }

  // Screen pixels of a point given in layout units from the canvas centre.
  Vec2 Screen(Vec2 layout) const { return canvas->LocalPointToScreen(canvas->Rect(), layout); }
  Vec2 CentreOf(const Node& node) const {
    return canvas->LocalPointToScreen(node.Rect(), node.Rect().LocalRect().Center());
  }

  void Frame() { engine.Frame(1.0f / 60.0f); }
  void Press(Vec2 screen) {
    engine.GetInput().QueuePointerDown(screen);
    Frame();
  }
  void MoveTo(Vec2 screen) {
    engine.GetInput().QueuePointerMove(screen);
    Frame();
  }
  void Release(Vec2 screen) {
    engine.GetInput().QueuePointerUp(screen);
    Frame();
  }
  void Tap(Vec2 screen) {
    Press(screen);
    Release(screen);
  }
  void TapLayout(Vec2 layout) { Tap(Screen(layout)); }

  // The name of the topmost hit graphic's node, or "" when nothing is hit.
  std::string TopAt(Vec2 screen) {
    Graphic* top = raycaster.RaycastTopmost(engine.GetScene(), screen);
    return top != nullptr ? top->GetNode().Name() : std::string();
  }
  std::string TopAtLayout(Vec2 layout) { return TopAt(Screen(layout)); }

  Engine engine;
  Node* canvasNode = nullptr;
  Canvas* canvas = nullptr;
  Raycaster raycaster;
  std::vector<std::string> clicks;
};

}  // namespace eng::test
