// Shows and hides the developer console when the developer key (F1) is pressed.
// It sits beside the console so that it keeps listening while the console is off.
#pragma once

#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Component.h"

namespace nudge {

class ConsoleKey : public eng::Component {
 public:
  const char* ClassName() const override { return "ConsoleKey"; }
  static void Reflect(eng::ClassBuilder<ConsoleKey>& /*c*/) {}

 protected:
  void Update() override;
};

}  // namespace nudge
