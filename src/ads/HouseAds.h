// The game's own ad network: cross-promotion cards for the maker's other games, drawn on
// the overlay above the game. It stands behind the same interfaces an ad SDK's adapter
// would, and loads, offers and ends its videos as HouseAdConfig says.
#pragma once

#include <functional>
#include <string>

#include "ads/HouseAdConfig.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Graphic.h"
#include "platform/services/Ads.h"

namespace eng {
class Node;
class SpriteCatalog;
}  // namespace eng

namespace nudge {

// Banners sit above the windows, the home button and the banner backdrop, below the
// confirm window (a dialog covers them); the video covers everything.
inline constexpr int kHouseBannerLayer = 45;
inline constexpr int kHouseVideoLayer = 70;
// A full-width banner's height: the strip at the bottom that the layout keeps free.
inline constexpr float kHouseBannerHeight = 100.0f;

// What the house network needs from the game.
struct HouseAdSetup {
  eng::Node* overlay = nullptr;                 // Parent of the drawn ads (the overlay's root).
  const eng::SpriteCatalog* sprites = nullptr;  // The game's pictures.
  const HouseAdConfig* config = nullptr;        // Read at each request.
  std::function<void()> openStorePage;          // Where a tapped card leads.
};

// One cross-promotion card: a game of the maker, its picture and its colour.
struct HouseCard {
  const char* title;
  const char* icon;  // Sprite id.
  eng::Color band;
};
const HouseCard& HouseCardAt(int index);

// One banner place. It lives on an object that stays active; its card beneath it is
// active exactly while the banner is visible.
class HouseBanner final : public eng::Component {
 public:
  const char* ClassName() const override { return "HouseBanner"; }

  void Build(const HouseAdSetup& setup, eng::BannerSize size, eng::BannerPosition position,
             int firstCard);
  void LoadAd();
  void Show();
  void Hide();
  bool IsVisible() const;
  // The card shown after the last load (its index in the rotation).
  int CardIndex() const { return m_Card; }

  std::function<void()> onLoaded;

 private:
  void Loaded();

  const HouseAdConfig* m_Config = nullptr;
  eng::Handle<eng::Node> m_CardNode;
  eng::Handle<eng::Image> m_Band;
  eng::Handle<eng::Image> m_Icon;
  eng::Handle<eng::Text> m_Title;
  const eng::SpriteCatalog* m_Sprites = nullptr;
  eng::RoutineHandle m_Loading;
  bool m_Loaded = false;
  bool m_Hidden = false;
  int m_Card = 0;
  int m_NextCard = 0;
};

// The full-screen video: one animated card, a countdown and a close button. Playing to
// the end is Finished; closing before the end is Skipped.
class HouseVideoPlayer final : public eng::Component {
 public:
  using EndCallback = std::function<void(eng::ShowResult)>;

  const char* ClassName() const override { return "HouseVideoPlayer"; }

  void Build(const HouseAdSetup& setup);
  // Plays a card for `seconds`; `onEnd` is called once when it ends.
  void Play(float seconds, EndCallback onEnd);
  // Calls `onEnd` with Failed at once, as a network that cannot play reports.
  static void Fail(const EndCallback& onEnd);
  bool IsPlaying() const { return static_cast<bool>(m_OnEnd); }
  // Ends the video that plays now (the close button, or a script): false when none plays.
  bool End(eng::ShowResult result);
  // Whole seconds left, as the countdown shows them.
  int SecondsLeft() const;

 protected:
  void Update() override;

 private:
  void ShowCountdown();

  const eng::SpriteCatalog* m_Sprites = nullptr;
  eng::Handle<eng::Node> m_Screen;
  eng::Handle<eng::Image> m_Band;
  eng::Handle<eng::Image> m_Icon;
  eng::Handle<eng::Text> m_Title;
  eng::Handle<eng::Text> m_Countdown;
  EndCallback m_OnEnd;
  float m_Left = 0.0f;
  int m_Shown = -1;
  int m_Card = 0;
};

// The three services over the drawn banners and the one video player.
eng::AdNetworks MakeHouseNetworks(const HouseAdSetup& setup);

// The house video player behind a video service, or null for another network.
HouseVideoPlayer* HousePlayerOf(eng::VideoAdService& service);

}  // namespace nudge
