/*
 * Adds a click listener to the button on its own node, and warns when there is none.
 */
#include "game/UIPlaySound.h"

#include "game/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Button.h"
#include "platform/scene/Node.h"

namespace nudge {

void UIPlaySound::Start() {
  auto* button = GetNode().GetComponent<eng::Button>();
  if (button == nullptr) {
    eng::Log::Warning("UIPlaySound on '" + GetNode().Path() + "' has no button to sound");
    return;
  }
  button->AddListener([] {
    // Looked up at click time, so the manager may be set up after this Start.
    if (SoundManager::Instance != nullptr) SoundManager::Instance->PlayButtonEffect();
  });
}

}  // namespace nudge
