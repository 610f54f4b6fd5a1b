/*
 * Plays the part of three ad networks with cards drawn on the game's own overlay.
 * MakeHouseNetworks builds one layer with a single video player, and the banner, video and
 * fallback services work on it. AdManager's calls go through a service or view to a HouseBanner or
 * the player, and results come back through callbacks. The scene holds the nodes while the
 * services hold handles, so each call checks that its target still exists. Both video services
 * share the player, so one video at a time can run, and they read the same settings at each
 * request.
 */
#include "ads/HouseAds.h"

#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/SpriteCatalog.h"
#include "platform/scene/Button.h"
#include "platform/scene/Layout.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"

// Sections: palette and cards · building blocks · banner · video player · services.

namespace nudge {

namespace {

using eng::Vec2;

// ---------------------------------------------------------------------------
// Palette and cards (docs/art.md).

constexpr eng::Color Hex(unsigned rgb, float alpha = 1.0f) {
  // Takes the bytes from the top down as red, green and blue: 0x3A2E2A gives 58, 46 and 42, each
  // divided by 255, so red is about 0.23.
  return {static_cast<float>((rgb >> 16) & 0xFFu) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFFu) / 255.0f, static_cast<float>(rgb & 0xFFu) / 255.0f,
          alpha};
}

constexpr eng::Color kInk = Hex(0x3A2E2A);
constexpr eng::Color kNight = Hex(0x2C3A66);
constexpr eng::Color kSunYellow = Hex(0xF4C24F);

// The maker's other games; every load shows the next one.
const std::array<HouseCard, 4> kCards = {{
    {"Moon Garden", "ads_icon_moon", Hex(0x4E6AA8)},
    {"Teacup Tower", "ads_icon_tea", Hex(0x6AAE5B)},
    {"Kite Day", "ads_icon_kite", Hex(0x7FB8E0)},
    {"Lost Sock", "ads_icon_sock", Hex(0x3F8F8B)},
}};

constexpr const char* kStripSprite = "ads_banner";
constexpr const char* kRectSprite = "ads_rect";
constexpr const char* kVideoSprite = "ads_video";
constexpr const char* kPlaySprite = "ads_play";
constexpr const char* kTimerSprite = "ads_timer";
constexpr const char* kCloseSprite = "ui_close";

// The video's picture breathes while it plays.
constexpr float kPulseScale = 1.12f;
constexpr float kPulseSeconds = 0.6f;

// ---------------------------------------------------------------------------
// Building blocks.

struct Place {
  // The defaults describe a box of 100 by 100 in the middle of its parent.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 pos{0.0f, 0.0f};
  Vec2 size{100.0f, 100.0f};  // sizeDelta: with stretched anchors, what is added.
};

Place Centred(Vec2 pos, Vec2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size}; }
// Anchors on opposite corners and nothing added make the child exactly as large as its parent, and
// it follows when the parent is resized.
Place Stretched() { return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}}; }

eng::Node& Child(eng::Node& parent, const char* name, const Place& place) {
  eng::Node& node = *parent.CreateChild(name);
  eng::RectTransform& rect = node.Rect();
  rect.anchorMin = place.anchorMin;
  rect.anchorMax = place.anchorMax;
  rect.pivot = place.pivot;
  rect.anchoredPosition = place.pos;
  rect.sizeDelta = place.size;
  return node;
}

eng::Image& AddImage(eng::Node& node, const eng::SpriteCatalog& sprites, const char* spriteId,
                     eng::Color color = eng::Color::White(), bool hittable = false) {
  auto* image = node.AddComponent<eng::Image>();
  // A null id leaves the image without a sprite: plain coloured areas stay so, and an icon gets
  // its sprite later from ShowCard.
  if (spriteId != nullptr) image->sprite = sprites.Get(spriteId);
  image->color = color;
  // Off unless asked for, so decoration does not catch taps meant for a control beneath it.
  image->raycastTarget = hittable;
  return *image;
}

eng::Text& AddLabel(eng::Node& node, std::string text, float fontSize, eng::Color color,
                    eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter) {
  auto* label = node.AddComponent<eng::Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  label->wrap = false;
  label->raycastTarget = false;
  return *label;
}

void MakeButton(eng::Node& node, std::function<void()> onClick) {
  auto* button = node.AddComponent<eng::Button>();
  // An empty callback leaves a button that does nothing when clicked. The callers give the node a
  // hittable image first, as the button needs something to be tapped on.
  if (onClick) button->AddListener(std::move(onClick));
}

// The small "AD" mark every card carries.
constexpr Vec2 kBadgeSize{52.0f, 30.0f};

void AddBadge(eng::Node& parent, const eng::SpriteCatalog& sprites, const Place& place) {
  eng::Node& badge = Child(parent, "Badge", place);
  AddImage(badge, sprites, nullptr, kSunYellow);
  eng::Node& text = Child(badge, "Label", Stretched());
  AddLabel(text, "AD", 20.0f, kInk);
}

// What a card shows of its game.
struct CardParts {
  eng::Image* band = nullptr;
  eng::Image* icon = nullptr;
  eng::Text* title = nullptr;
};

void ShowCard(const CardParts& parts, const HouseCard& card, const eng::SpriteCatalog& sprites) {
  // Parts can be null, because the banner and the player pass what their handles still find; the
  // remaining parts are updated all the same.
  if (parts.band != nullptr) parts.band->color = card.band;
  if (parts.icon != nullptr) parts.icon->sprite = sprites.Get(card.icon);
  if (parts.title != nullptr) parts.title->text = card.title;
}

// The bottom strip: the whole card is one control that leads to the store page.
CardParts BuildStripCard(eng::Node& card, const HouseAdSetup& setup) {
  // Dereferenced without a test: MakeHouseNetworks builds nothing when the sprites are missing.
  const eng::SpriteCatalog& sprites = *setup.sprites;
  AddImage(card, sprites, kStripSprite, eng::Color::White(), true);
  MakeButton(card, setup.openStorePage);
  CardParts parts;
  // Held to the left edge and stretched in height: 100 wide, and 4 less than the card from top to
  // bottom.
  eng::Node& band = Child(card, "Band", {{0, 0}, {0, 1}, {0, 0.5f}, {0, -2}, {100, -4}});
  parts.band = &AddImage(band, sprites, nullptr);
  eng::Node& icon = Child(band, "Icon", Centred({0, 0}, {85, 80}));
  parts.icon = &AddImage(icon, sprites, nullptr);
  // Starts 124 from the left, past the band, and ends 160 before the right edge. On a card 720
  // wide the title runs from 124 to 560, and the play button from 580 to 700.
  eng::Node& title = Child(card, "Title", {{0, 0}, {1, 1}, {0, 0.5f}, {124, -4}, {-124 - 160, -8}});
  parts.title = &AddLabel(title, "", 34.0f, kInk, eng::TextAnchor::MiddleLeft);
  AddBadge(card, sprites, {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-180, -22}, kBadgeSize});
  eng::Node& play = Child(card, "Play", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, -2}, {120, 56}});
  AddImage(play, sprites, kPlaySprite);
  return parts;
}

// The medium rectangle: only its play button is a control, so that a window framing it
// keeps its own controls at the corners.
CardParts BuildRectCard(eng::Node& card, const HouseAdSetup& setup) {
  const eng::SpriteCatalog& sprites = *setup.sprites;
  AddImage(card, sprites, kRectSprite);
  CardParts parts;
  eng::Node& band = Child(card, "Band", Centred({0, 52}, {264, 112}));
  parts.band = &AddImage(band, sprites, nullptr);
  eng::Node& icon = Child(band, "Icon", Centred({0, 0}, {109, 102}));
  parts.icon = &AddImage(icon, sprites, nullptr);
  eng::Node& title = Child(card, "Title", Centred({0, -30}, {264, 40}));
  parts.title = &AddLabel(title, "", 30.0f, kInk);
  AddBadge(card, sprites, Centred({-108, 88}, kBadgeSize));
  eng::Node& play = Child(card, "Play", Centred({0, -84}, {120, 56}));
  AddImage(play, sprites, kPlaySprite, eng::Color::White(), true);
  // The button sits on the play node alone, so a tap elsewhere on the rectangle does not open the
  // store.
  MakeButton(play, setup.openStorePage);
  return parts;
}

}  // namespace

const HouseCard& HouseCardAt(int index) {
  const int count = static_cast<int>(kCards.size());
  // The double remainder wraps in both directions. With four cards, 5 gives 1, and -1 gives -1,
  // then 3 after adding the count, so a negative index cannot leave the array.
  return kCards[static_cast<size_t>(((index % count) + count) % count)];
}

// ---------------------------------------------------------------------------
// Banner.

void HouseBanner::Build(const HouseAdSetup& setup, eng::BannerSize size,
                        eng::BannerPosition position, int firstCard) {
  // Keeps the pointer, not a copy, so a setting changed by a script counts from the next LoadAd
  // on.
  m_Config = setup.config;
  m_Sprites = setup.sprites;
  m_NextCard = firstCard;
  eng::RectTransform& rect = Rect();
  // For full width the anchors span the parent and 0 is added to that; a fixed size has both
  // anchors on one point, so the extent is the size itself.
  const Vec2 extent =
      size.FullWidth() ? Vec2{0.0f, kHouseBannerHeight} : Vec2{size.width, size.height};
  rect.anchorMin = {size.FullWidth() ? 0.0f : 0.5f,
                    position == eng::BannerPosition::Bottom ? 0.0f : 0.5f};
  rect.anchorMax = {size.FullWidth() ? 1.0f : 0.5f, rect.anchorMin.y};
  // The pivot matches the anchor in height, so a bottom banner stands on the lower edge instead of
  // being cut in half by it.
  rect.pivot = {0.5f, position == eng::BannerPosition::Bottom ? 0.0f : 0.5f};
  rect.anchoredPosition = {0.0f, 0.0f};
  rect.sizeDelta = extent;

  eng::Node& card = Child(GetNode(), "Card", Stretched());
  const CardParts parts =
      size.FullWidth() ? BuildStripCard(card, setup) : BuildRectCard(card, setup);
  m_Band = parts.band;
  m_Icon = parts.icon;
  m_Title = parts.title;
  // Only the card is switched off, until the first load ends; the banner's own node is left as it
  // is.
  card.SetActive(false);
  m_CardNode = &card;
}

void HouseBanner::LoadAd() {
  // A new load replaces one still on its way, as a network's would.
  StopRoutine(m_Loading);
  m_Loading = {};
  // When banners are set not to load, a load under way has still been cancelled above, and a card
  // already showing stays as it was.
  if (m_Config == nullptr || !m_Config->bannersLoad) return;
  m_Loading = StartRoutine(eng::Routine::After(m_Config->bannerLoadSeconds, [this] { Loaded(); }));
}

void HouseBanner::Loaded() {
  m_Loading = {};
  m_Loaded = true;
  // Cards advance on a finished load, not on a request, so a cancelled load skips no game.
  m_Card = m_NextCard;
  m_NextCard = m_Card + 1;
  if (m_Sprites != nullptr) {
    ShowCard({m_Band.Get(), m_Icon.Get(), m_Title.Get()}, HouseCardAt(m_Card), *m_Sprites);
  }
  m_Hidden = false;
  if (m_CardNode) m_CardNode->SetActive(true);
  // Told last, after the card is visible, so that a listener which calls Hide has the final word.
  // AdManager depends on this for banners that are no longer wanted.
  if (onLoaded) onLoaded();
}

void HouseBanner::Show() {
  m_Hidden = false;
  // Before the first load the card stays off, as it has no game to show yet; Loaded turns it on.
  if (m_CardNode) m_CardNode->SetActive(m_Loaded);
}

void HouseBanner::Hide() {
  m_Hidden = true;
  if (m_CardNode) m_CardNode->SetActive(false);
}

bool HouseBanner::IsVisible() const {
  // The hierarchy test also counts a banner as hidden when a node above it is switched off.
  return m_Loaded && !m_Hidden && m_CardNode && m_CardNode->ActiveInHierarchy();
}

// ---------------------------------------------------------------------------
// Video player.

void HouseVideoPlayer::Build(const HouseAdSetup& setup) {
  m_Sprites = setup.sprites;
  const eng::SpriteCatalog& sprites = *setup.sprites;
  Rect().StretchToParent();
  // Puts the video on a draw layer of its own, apart from the banners' layer.
  GetNode().AddComponent<eng::DrawOrder>()->order = kHouseVideoLayer;

  // The backdrop takes every tap: the game beneath waits for the video.
  eng::Node& screen = Child(GetNode(), "Screen", Stretched());
  AddImage(screen, sprites, nullptr, kNight, true);

  eng::Node& card = Child(screen, "Card", Centred({0, 0}, {520, 760}));
  AddImage(card, sprites, kVideoSprite);
  eng::Node& band = Child(card, "Band", Centred({0, 150}, {480, 420}));
  m_Band = &AddImage(band, sprites, nullptr);
  eng::Node& icon = Child(band, "Icon", Centred({0, 0}, {272, 256}));
  m_Icon = &AddImage(icon, sprites, nullptr);
  eng::Node& title = Child(card, "Title", Centred({0, -140}, {480, 64}));
  m_Title = &AddLabel(title, "", 48.0f, kInk);
  AddBadge(card, sprites, Centred({-200, 336}, kBadgeSize));
  eng::Node& play = Child(card, "Play", Centred({0, -270}, {120, 56}));
  AddImage(play, sprites, kPlaySprite, eng::Color::White(), true);
  // Opening the store does not end the video: its countdown and its result are left alone.
  MakeButton(play, setup.openStorePage);

  eng::Node& timer = Child(screen, "Countdown", {{0, 1}, {0, 1}, {0, 1}, {24, -24}, {88, 88}});
  AddImage(timer, sprites, kTimerSprite);
  eng::Node& digits = Child(timer, "Seconds", Stretched());
  m_Countdown = &AddLabel(digits, "", 40.0f, eng::Color::White());

  eng::Node& close = Child(screen, "Close", {{1, 1}, {1, 1}, {1, 1}, {-24, -24}, {72, 72}});
  AddImage(close, sprites, kCloseSprite, eng::Color::White(), true);
  // Closing counts as a skip, so it earns no reward. End ignores a click when nothing plays.
  MakeButton(close, [this] { End(eng::ShowResult::Skipped); });

  // The whole screen is hidden until Play, including the backdrop, which would otherwise block the
  // game.
  screen.SetActive(false);
  m_Screen = &screen;
}

void HouseVideoPlayer::Play(float seconds, EndCallback onEnd) {
  if (IsPlaying()) {
    // One screen: a second video cannot start while one plays.
    Fail(onEnd);
    return;
  }
  // End calls the stored callback without a test, and calling an empty std::function throws, so a
  // missing callback is replaced by one that does nothing.
  m_OnEnd = onEnd ? std::move(onEnd) : [](eng::ShowResult) {};
  m_Left = seconds;
  // A count that SecondsLeft cannot return, so the first ShowCountdown writes the label even if
  // the last video left the same digits there.
  m_Shown = -1;
  if (m_Sprites != nullptr) {
    ShowCard({m_Band.Get(), m_Icon.Get(), m_Title.Get()}, HouseCardAt(m_Card), *m_Sprites);
  }
  ++m_Card;
  if (m_Screen) m_Screen->SetActive(true);
  if (eng::Image* icon = m_Icon.Get()) {
    // Starts from full size, so the pulse has the same range in each video. It loops without end,
    // which is why End has to kill it.
    icon->Rect().localScale = {1.0f, 1.0f, 1.0f};
    eng::tween::Scale(icon->Rect(), kPulseScale, kPulseSeconds)
        .SetEase(eng::Ease::InOutSine)
        .SetLoops(-1, eng::LoopType::Yoyo);
  }
  ShowCountdown();
}

void HouseVideoPlayer::Fail(const EndCallback& onEnd) {
  // Reports inside the caller's own call and changes nothing in the player, so a video that is
  // already playing goes on undisturbed.
  if (onEnd) onEnd(eng::ShowResult::Failed);
}

bool HouseVideoPlayer::End(eng::ShowResult result) {
  if (!IsPlaying()) return false;
  // The callback is taken out and the screen closed before the callback runs, because it may start
  // the next video at once. Clearing or hiding afterwards would break that new video.
  EndCallback onEnd = std::move(m_OnEnd);
  m_OnEnd = nullptr;
  if (eng::Image* icon = m_Icon.Get()) {
    eng::tween::KillAll(icon->Rect());
    icon->Rect().localScale = {1.0f, 1.0f, 1.0f};
  }
  if (m_Screen) m_Screen->SetActive(false);
  // Comes last: no member is touched after it, whatever the callback did to the player.
  onEnd(result);
  return true;
}

int HouseVideoPlayer::SecondsLeft() const {
  // Rounds up, so the digits reach 0 only when the time is used up: 9.2 seconds left show 10, and
  // 0.3 show 1. A negative rest counts as 0.
  return IsPlaying() ? static_cast<int>(std::ceil(std::max(m_Left, 0.0f))) : 0;
}

void HouseVideoPlayer::ShowCountdown() {
  const int left = SecondsLeft();
  // Runs each frame but builds a new string only when the whole second changes.
  if (left == m_Shown) return;
  m_Shown = left;
  if (eng::Text* label = m_Countdown.Get()) label->text = std::to_string(left);
}

void HouseVideoPlayer::Update() {
  if (!IsPlaying()) return;
  m_Left -= GetEngine().GetClock().DeltaTime();
  if (m_Left <= 0.0f) {
    End(eng::ShowResult::Finished);
    // Leaves at once, because the callback inside End may have begun another video whose countdown
    // is already set.
    return;
  }
  ShowCountdown();
}

// ---------------------------------------------------------------------------
// Services.

namespace {

class HouseBannerView final : public eng::BannerView {
 public:
  explicit HouseBannerView(HouseBanner& banner) : m_Banner(&banner) {
    // Looks up onAdLoaded when a load ends, not now, so the owner can set it after the view has
    // been created, as AdManager::Init does.
    banner.onLoaded = [this] {
      if (onAdLoaded) onAdLoaded();
    };
  }
  ~HouseBannerView() override {
    // The banner lives in the scene and can outlast this view; its callback holds `this` and would
    // point to a destroyed object.
    if (HouseBanner* banner = m_Banner.Get()) banner->onLoaded = nullptr;
  }
  // A copy would share the banner, whose callback knows one view only, and destroying either would
  // silence the other.
  HouseBannerView(const HouseBannerView&) = delete;
  HouseBannerView& operator=(const HouseBannerView&) = delete;

  void LoadAd(const eng::AdRequest& /*request*/) override {
    if (HouseBanner* banner = m_Banner.Get()) banner->LoadAd();
  }
  void Show() override {
    if (HouseBanner* banner = m_Banner.Get()) banner->Show();
  }
  void Hide() override {
    if (HouseBanner* banner = m_Banner.Get()) banner->Hide();
  }
  bool IsVisible() const override {
    const HouseBanner* banner = m_Banner.Get();
    return banner != nullptr && banner->IsVisible();
  }

 private:
  eng::Handle<HouseBanner> m_Banner;
};

class HouseBannerService final : public eng::BannerAdService {
 public:
  HouseBannerService(const HouseAdSetup& setup, eng::Node& layer)
      : m_Setup(setup), m_Layer(&layer) {}

  std::unique_ptr<eng::BannerView> CreateBanner(const std::string& unitId, eng::BannerSize size,
                                                eng::BannerPosition position) override {
    // The service belongs to the ad manager and the layer to the overlay, so the layer may go
    // first.
    eng::Node* layer = m_Layer.Get();
    if (layer == nullptr) {
      eng::Log::Error("The house ads lost their place on the overlay; banner " + unitId +
                      " is not shown");
      return nullptr;
    }
    eng::Node& slot = *layer->CreateChild(size.FullWidth() ? "Banner" : "RectBanner");
    slot.AddComponent<eng::DrawOrder>()->order = kHouseBannerLayer;
    auto* banner = slot.AddComponent<HouseBanner>();
    // Two banners side by side in time never show the same game.
    banner->Build(m_Setup, size, position, 2 * m_Created++);
    // The view owns no node: when it is destroyed, the banner stays under the layer.
    return std::make_unique<HouseBannerView>(*banner);
  }

 private:
  HouseAdSetup m_Setup;
  eng::Handle<eng::Node> m_Layer;
  // Doubled for the first card: the first banner starts at card 0, the second at 2. Loading in
  // step they show 0 and 2, 1 and 3, 2 and 0, 3 and 1.
  int m_Created = 0;
};

class HouseVideoService final : public eng::VideoAdService {
 public:
  HouseVideoService(HouseVideoPlayer& player, const HouseAdConfig& config)
      : m_Player(&player), m_Config(config) {}

  void Initialize(const std::string& /*gameId*/, bool /*testMode*/) override {
    m_Initialized = true;
  }

  bool IsReady(const std::string& placementId) const override {
    const HouseVideoPlayer* player = m_Player.Get();
    // The setting `fail` still counts as ready, so that a caller goes on to Show and meets the
    // failure there. A video of the fallback network makes this one unready too.
    return m_Initialized && !placementId.empty() && m_Config.video != HouseAdConfig::Video::None &&
           player != nullptr && !player->IsPlaying();
  }

  void Show(const std::string& placementId, ResultCallback onResult) override {
    HouseVideoPlayer* player = m_Player.Get();
    if (player == nullptr) eng::Log::Error("The house video player is gone; no video can play");
    // Asks again instead of relying on the caller's earlier check, as the settings or the player
    // may have changed since.
    if (player == nullptr || !IsReady(placementId) ||
        m_Config.video == HouseAdConfig::Video::Fail) {
      HouseVideoPlayer::Fail(onResult);
      return;
    }
    player->Play(m_Config.videoSeconds, std::move(onResult));
  }

  HouseVideoPlayer* Player() const { return m_Player.Get(); }

 private:
  eng::Handle<HouseVideoPlayer> m_Player;
  // A reference, so setting changes are seen at the next request; the settings object has to
  // outlive the service.
  const HouseAdConfig& m_Config;
  bool m_Initialized = false;
};

class HouseFallbackService final : public eng::FallbackVideoService {
 public:
  HouseFallbackService(HouseVideoPlayer& player, const HouseAdConfig& config)
      : m_Player(&player), m_Config(config), m_Handler(std::make_shared<FinishedHandler>()) {}

  // Replaces what the shared pointer holds, not the pointer, so a video already playing reports to
  // the new handler.
  void SetAdFinishedHandler(FinishedHandler handler) override { *m_Handler = std::move(handler); }

  void Initialize(const std::string& /*appId*/,
                  const std::array<std::string, 2>& placementIds) override {
    // Must come before Load, which turns away placements that are not in this set.
    m_Placements = {placementIds.begin(), placementIds.end()};
    m_Initialized = true;
  }

  // A loaded placement stays available: the network loads the next video itself after one plays.
  void Load(const std::string& placementId) override {
    if (m_Placements.count(placementId) == 0) {
      eng::Log::Warning("The fallback network has no placement \"" + placementId + "\"");
      return;
    }
    m_Loaded.insert(placementId);
  }

  bool IsAdAvailable(const std::string& placementId) const override {
    const HouseVideoPlayer* player = m_Player.Get();
    // Being loaded is not enough: the fallback setting is read at each call, and the shared player
    // must be free, so nothing is available during a video of the first network.
    return m_Initialized && m_Loaded.count(placementId) != 0 && m_Config.fallbackReady &&
           player != nullptr && !player->IsPlaying();
  }

  void PlayAd(const std::string& placementId) override {
    // The handler may be replaced or this service gone by the time the video ends.
    std::weak_ptr<FinishedHandler> handler = m_Handler;
    // Keeps its own copy of the placement id, since the caller's string may be gone when the video
    // ends. If the service has been destroyed, the lock fails and the result is dropped.
    auto onEnd = [handler, placementId](eng::ShowResult result) {
      if (auto h = handler.lock(); h && *h) (*h)(placementId, result);
    };
    HouseVideoPlayer* player = m_Player.Get();
    if (player == nullptr) eng::Log::Error("The house video player is gone; no video can play");
    if (player == nullptr || !IsAdAvailable(placementId)) {
      // Goes through the same callback as a played video, so the handler hears of the failure
      // before PlayAd returns.
      HouseVideoPlayer::Fail(onEnd);
      return;
    }
    player->Play(m_Config.videoSeconds, std::move(onEnd));
  }

 private:
  eng::Handle<HouseVideoPlayer> m_Player;
  const HouseAdConfig& m_Config;
  std::shared_ptr<FinishedHandler> m_Handler;
  std::set<std::string> m_Placements;
  std::set<std::string> m_Loaded;
  bool m_Initialized = false;
};

}  // namespace

eng::AdNetworks MakeHouseNetworks(const HouseAdSetup& setup) {
  eng::AdNetworks networks;
  if (setup.overlay == nullptr || setup.sprites == nullptr || setup.config == nullptr) {
    eng::Log::Error("The house ads need the overlay, the sprites and their settings");
    // The set is still empty here, and AdManager::Init then logs that the game runs without ads.
    return networks;
  }
  eng::Node& layer = Child(*setup.overlay, "HouseAds", Stretched());
  eng::Node& video = Child(layer, "Video", Stretched());
  auto* player = video.AddComponent<HouseVideoPlayer>();
  // Built before the services exist, so they are handed a player that can already play.
  player->Build(setup);
  networks.banner = std::make_unique<HouseBannerService>(setup, layer);
  networks.video = std::make_unique<HouseVideoService>(*player, *setup.config);
  networks.fallback = std::make_unique<HouseFallbackService>(*player, *setup.config);
  return networks;
}

HouseVideoPlayer* HousePlayerOf(eng::VideoAdService& service) {
  auto* house = dynamic_cast<HouseVideoService*>(&service);
  // Null both for a video service of another kind and for a house service whose player has gone.
  return house != nullptr ? house->Player() : nullptr;
}

}  // namespace nudge
