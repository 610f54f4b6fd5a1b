// Drives the immediate-mode GUI the way a player does: reads what the last GUI pass
// drew (text runs and quads, in GUI pixels: top-left origin, Y down) and presses,
// moves and releases the pointer there, one frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/scene/Component.h"
#include "platform/scene/DrawList.h"

namespace eng::test {

// Runs `draw` in its OnGUI.
class GuiScript : public Component {
 public:
  const char* ClassName() const override { return "GuiScript"; }
  std::function<void(Gui&)> draw;

 protected:
  void OnGUI() override {
    if (draw) draw(GetEngine().GetGui());
  }
};

class GuiHarness {
 public:
  explicit GuiHarness(Engine& engine) : m_Engine(engine) {}

  float ScreenHeight() const { return m_Engine.Config().screenSize.y; }
  Vec2 ToScreen(Vec2 gui) const { return {gui.x, ScreenHeight() - gui.y}; }
  Rect ToGui(const Rect& drawn) const {
    return {drawn.x, ScreenHeight() - drawn.y - drawn.height, drawn.width, drawn.height};
  }

  const DrawList& Layer() const { return m_Engine.GetGui().Layer(); }

  // The first text run the last pass drew with exactly this text, or null.
  const DrawItem* FindText(std::string_view text) const {
    for (const DrawItem& item : Layer().Items()) {
      if (item.kind == DrawKind::Text && item.text != nullptr && *item.text == text) return &item;
    }
    return nullptr;
  }
  // Every text run, in drawing order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const DrawItem& item : Layer().Items()) {
      if (item.kind == DrawKind::Text && item.text != nullptr) out.push_back(*item.text);
    }
    return out;
  }
  // The GUI rectangle of a drawn text (a failure when it was not drawn).
  Rect TextRect(std::string_view text) const {
    const DrawItem* item = FindText(text);
    if (item == nullptr) {
      ADD_FAILURE() << "no text \"" << text << "\" was drawn";
      return {};
    }
    return ToGui(item->local);
  }
  Vec2 CentreOf(std::string_view text) const {
    const Rect r = TextRect(text);
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }

  void Frame() { m_Engine.Frame(1.0f / 60.0f); }
  void Press(Vec2 gui) {
    m_Engine.GetInput().QueuePointerDown(ToScreen(gui));
    Frame();
  }
  void MoveTo(Vec2 gui) {
    m_Engine.GetInput().QueuePointerMove(ToScreen(gui));
    Frame();
  }
  void Release(Vec2 gui) {
    m_Engine.GetInput().QueuePointerUp(ToScreen(gui));
    Frame();
  }
  void Tap(Vec2 gui) {
    Press(gui);
    Release(gui);
  }
  void TapText(std::string_view text) { Tap(CentreOf(text)); }

 private:
  Engine& m_Engine;
};

}  // namespace eng::test
