#include "platform/scene/Button.h"

#include "platform/core/Log.h"
#include "platform/scene/Node.h"

namespace eng {

std::string HandlerArg::ToString() const {
  switch (kind) {
    case Kind::Int:
      return std::to_string(intValue);
    case Kind::String:
      return stringValue;
    case Kind::None:
      break;
  }
  return {};
}

void Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return;
  Handle<Button> self(this);
  // Handlers may add or remove handlers, or destroy the button: run what the
  // click started with, and stop once the button is gone.
  const std::vector<BoundHandler> bound = bindings;
  for (const BoundHandler& binding : bound) {
    if (!self) return;
    Component* target = binding.target.Get();
    if (target == nullptr) {
      Log::Warning("Button '" + GetNode().Path() + "': the target of " + binding.name +
                   " is gone; handler skipped");
      continue;
    }
    if (!binding.call) {
      Log::Error("Button '" + GetNode().Path() + "': handler " + binding.name +
                 " is not bound to any code");
      continue;
    }
    binding.call(*target, binding.arg);
  }
  const std::vector<std::function<void()>> listeners = m_Listeners;
  for (const auto& listener : listeners) {
    if (!self) return;
    if (listener) listener();
  }
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

}  // namespace eng
