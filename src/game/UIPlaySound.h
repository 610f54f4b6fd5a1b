// Gives a control the click sound: templates put it beside a Button whose
// handlers do not play the sound themselves.
#pragma once

#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Component.h"

namespace nudge {

class UIPlaySound final : public eng::Component {
 public:
  const char* ClassName() const override { return "UIPlaySound"; }
  static void Reflect(eng::ClassBuilder<UIPlaySound>&) {}

 protected:
  // Listens to the button of its own object, so the button keeps its place as the
  // receiver of the click.
  void Start() override;
};

}  // namespace nudge
