#include "platform/tween/TweenManager.h"

namespace eng {

TweenManager::TweenManager(Engine& engine) : m_Engine(engine) {}
TweenManager::~TweenManager() = default;
void TweenManager::Update(float /*deltaSeconds*/) {}
void TweenManager::KillAllSilently() {}

}  // namespace eng
