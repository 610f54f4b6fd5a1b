/*
 * Plays a card that closes itself. Init builds one sequence, which slides the title in, waits and
 * calls Close; Open fills in the title and picture and then restarts that sequence. Close hides
 * the card and, with a mission still loaded, passes on to HintVideoService.
 */
#include "screens/Window_MissionStart.h"

#include <string>

#include "game/LanguageManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "screens/HintFlow.h"
#include "screens/HintVideoService.h"

namespace nudge {

void Window_MissionStart::Reflect(eng::ClassBuilder<Window_MissionStart>& c) {
  c.Base<WindowBase>();
  c.Field("m_MissionImage", &Window_MissionStart::m_MissionImage);
  c.Field("m_MissionText", &Window_MissionStart::m_MissionText);
  c.Field("missionSprites", &Window_MissionStart::missionSprites);
}

void Window_MissionStart::Init(WindowManager* manager, WindowName name) {
  WindowBase::Init(manager, name);
  // A wrong count is only logged, because Open checks the index against the list before it takes a
  // picture.
  if (missionSprites.size() != static_cast<size_t>(kMissionCount)) {
    eng::Log::Error("Window_MissionStart: " + std::to_string(missionSprites.size()) +
                    " mission pictures for " + std::to_string(kMissionCount) + " missions");
  }
  eng::Text* title = m_MissionText.Get();
  if (title == nullptr) return;
  // The title's start is where the template puts it, off to the side.
  m_TextTween = eng::tween::Sequence(GetEngine());
  // Slide and rest add up, so Close runs 1.5 s after a restart: 0.5 s of movement and 1 s of
  // waiting.
  m_TextTween.Append(eng::tween::AnchorPosX(title->Rect(), 0.0f, kSlideSeconds))
      .AppendInterval(kRestSeconds)
      .AppendCallback([this] { Close(); })
      .SetEase(eng::Ease::Linear)
      .SetTarget(title->Rect())
      .SetAutoKill(false)
      .Pause();
}

void Window_MissionStart::Open(MissionName mission) {
  const int index = Index(mission);
  if (eng::Text* title = m_MissionText.Get()) {
    // The text key is the mission index in decimal, so index 3 asks for "3".
    title->text = LanguageManager::Instance != nullptr
                      ? LanguageManager::Instance->GetText(std::to_string(index))
                      : std::string();
  }
  eng::Image* picture = m_MissionImage.Get();
  const size_t i = static_cast<size_t>(index);
  // Without a picture for this index the image keeps the sprite it had.
  if (picture != nullptr && i < missionSprites.size() && missionSprites[i] != nullptr) {
    picture->sprite = missionSprites[i];
    picture->SetNativeSize();
  }
  m_TextTween.Restart();
}

void Window_MissionStart::Close() {
  WindowBase::Close();
  // A card that ends after the player already left the mission asks for no banner.
  if (LoadedMissionNow() == nullptr) return;
  if (HintVideoService::Instance != nullptr) HintVideoService::Instance->StartTimer();
}

}  // namespace nudge
