// The mission's intro card: its title slides in beside its picture, rests a
// moment, and the card closes itself, which starts the bottom banner's timer.
#pragma once

#include <vector>

#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/Sprite.h"
#include "platform/tween/Tween.h"
#include "ui/WindowBase.h"
#include "ui/WindowRoles.h"

namespace nudge {

class Window_MissionStart final : public WindowBase, public MissionIntroWindow {
 public:
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kRestSeconds = 1.0f;

  const char* ClassName() const override { return "Window_MissionStart"; }
  static void Reflect(eng::ClassBuilder<Window_MissionStart>& c);

  void Init(WindowManager* manager, WindowName name) override;
  using WindowBase::Open;
  // Shows the mission's title and picture and plays the card from its beginning.
  void Open(MissionName mission) override;
  // Hides the card and starts the bottom banner's timer.
  void Close() override;

  eng::Handle<eng::Image> m_MissionImage;
  eng::Handle<eng::Text> m_MissionText;
  std::vector<const eng::Sprite*> missionSprites;
  eng::Sequence m_TextTween;
};

}  // namespace nudge
