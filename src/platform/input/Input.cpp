#include "platform/input/Input.h"

namespace eng {

Input::Input(Engine& engine) : m_Engine(engine) {}
Input::~Input() = default;
void Input::QueuePointerDown(Vec2) {}
void Input::QueuePointerMove(Vec2) {}
void Input::QueuePointerUp(Vec2) {}
void Input::DispatchEvents() {}
bool Input::PointerPressedThisFrame() const { return false; }
bool Input::PointerHeld() const { return false; }
Vec2 Input::PointerPosition() const { return {}; }
void Input::SetAcceleration(Vec3) {}
void Input::Shake(Vec3) {}
void Input::BeginPhysicsStep() {}
Vec3 Input::Acceleration() const { return {0, -1, 0}; }

}  // namespace eng
