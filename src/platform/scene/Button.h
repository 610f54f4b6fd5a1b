// A control that runs its click handlers when a press is released over it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace eng {

// The argument a template passes to a bound handler.
struct HandlerArg {
  enum class Kind { None, Int, String };
  Kind kind = Kind::None;
  int intValue = 0;
  std::string stringValue;

  static HandlerArg None() { return {}; }
  static HandlerArg Int(int v) { return {Kind::Int, v, {}}; }
  static HandlerArg String(std::string v) { return {Kind::String, 0, std::move(v)}; }
  // "7", "abc" or "" for none; used by logs and the scenario driver.
  std::string ToString() const;
};

// A handler named in a template: the component that receives it, the handler's
// name (`Btn_…` or `Open`), the argument and the call itself.
struct BoundHandler {
  Handle<Component> target;
  std::string name;
  HandlerArg arg;
  std::function<void(Component&, const HandlerArg&)> call;
};

class Button : public Component {
 public:
  const char* ClassName() const override { return "Button"; }

  bool interactable = true;
  // Bound in the template (copied with the template, targets remapped).
  std::vector<BoundHandler> bindings;

  // Adds a handler in code (not copied with the object).
  void AddListener(std::function<void()> listener) { m_Listeners.push_back(std::move(listener)); }
  void RemoveAllListeners() { m_Listeners.clear(); }
  // Runs every handler as a click would, if the button is interactable and active.
  void Click();

  uint32_t HandledPointerEvents() const override { return kPointerDown | kPointerUp | kPointerClick; }
  void OnPointerClick(PointerEventData& event) override;

 private:
  std::vector<std::function<void()>> m_Listeners;
};

}  // namespace eng
