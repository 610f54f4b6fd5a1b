// The base of every pop-up panel of a mission (close-ups, code locks, bag
// pop-ups): opening registers its close action on the overlay's close stack, and
// its own full-size background closes the most recent pop-up. The panel's root
// carries DrawOrder UIRoot::kPopupLayer so it draws and takes taps above the cover.
#pragma once

#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Button.h"
#include "platform/scene/Component.h"

namespace nudge {

class PopBase : public eng::Component {
 public:
  const char* ClassName() const override { return "PopBase"; }
  static void Reflect(eng::ClassBuilder<PopBase>& c);

  // Registers the close action (once while it is registered) and activates the panel.
  virtual void Open();
  // Deactivates the panel.
  virtual void Close();
  // Setting m_IsOver to true while the panel is shown closes the most recent pop-up.
  void SetIsOver(bool value);

  eng::Handle<eng::Button> m_MaskButton;

 protected:
  // Gives the background its one shared close handler.
  void Start() override;

 private:
  bool m_OnStack = false;
};

}  // namespace nudge
