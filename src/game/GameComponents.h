// The game's component classes as templates know them. The app registers them
// after the engine's own (RegisterEngineComponents).
#pragma once

namespace eng {
class ComponentRegistry;
}

namespace nudge {

void RegisterGameComponents(eng::ComponentRegistry& registry);

}  // namespace nudge
