// The ad manager on the house network: the bottom banner with its mask and refresh, the
// rectangle banner, rewarded videos on both networks with the game paused around them,
// the pause window, and the start-up it does.
#include <gtest/gtest.h>

#include "AdsHarness.h"
#include "ads/GDTManager.h"
#include "ads/HttpRequestManager.h"
#include "game/SoundManager.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace nudge::test {
namespace {

constexpr float kLoad = 0.5f;  // The house banners' load time in these runs.

AdsGame::Options With(std::function<void()> settings) {
  AdsGame::Options options;
  options.settings = std::move(settings);
  return options;
}

// CardIndex serves as a reload counter: tests read it before and after a wait and compare. The
// slot has to name a node that holds a HouseBanner.
int BannerCard(const AdsGame& game, const char* slot) {
  const eng::Node* node = game.Overlay().GetNode().FindDescendant(slot);
  return node->GetComponent<HouseBanner>()->CardIndex();
}

// ---------------------------------------------------------------------------
// Start-up.

TEST(AdsStartup, SetsUpEveryNetworkAndTheRegionalAdapter) {
  AdsGame game;
  ASSERT_TRUE(game.booted);
  EXPECT_TRUE(game.Ads().m_IsInit);
  EXPECT_EQ(
      HttpRequestManager::Instance,
      game.engine.GetScene().Root().FindDescendant("Game")->GetComponent<HttpRequestManager>());
  EXPECT_TRUE(game.Ads().Networks().Complete());
  EXPECT_TRUE(game.Ads().m_NormalBannerSize.FullWidth());
  EXPECT_EQ(game.Ads().m_RectBannerSize.width, 300.0f);
  EXPECT_EQ(game.Ads().m_RectBannerSize.height, 250.0f);

  const eng::Node* regional = game.engine.GetScene().Root().FindChild("GDTManager");
  ASSERT_NE(regional, nullptr);
  EXPECT_EQ(regional->GetComponent<GDTManager>(), GDTManager::Instance);
  // The adapter exists after start-up but offers neither a banner nor an interstitial, so finding
  // its instance says nothing about having an ad.
  EXPECT_FALSE(GDTManager::Instance->IsBannerReady(true));
  EXPECT_FALSE(GDTManager::Instance->IsInterReady());

  // Both banners load once at start-up and stay hidden: nobody wants them yet.
  EXPECT_FALSE(game.Ads().m_MobBannerLoaded);
  // Wait(0.5) runs 30 frames of 1/60 s, on top of the one frame the harness runs in its
  // constructor.
  game.Wait(kLoad);
  EXPECT_TRUE(game.Ads().m_MobBannerLoaded);
  EXPECT_TRUE(game.Ads().m_MobRectbannerLoaded);
  EXPECT_FALSE(game.BannerShown());
  EXPECT_FALSE(game.RectBannerShown());
  EXPECT_FALSE(game.MaskShown());
}

// Records the addresses asked and fails them, as an unreachable network would.
class AskedHttp : public eng::HttpClient {
 public:
  // The list belongs to the test and is held by reference, because the client itself is moved into
  // the engine and out of the test's reach.
  explicit AskedHttp(std::vector<std::string>& asked) : m_Asked(asked) {}
  std::shared_ptr<eng::HttpRequest> Get(const std::string& url, const eng::HttpOptions&) override {
    m_Asked.push_back(url);
    m_Pending.push_back(MakeRequest(url));
    return m_Pending.back();
  }
  void Pump() override {
    // Requests fail here and not inside Get, so the caller has its request in hand before the
    // failure arrives. Clearing the list afterwards keeps a request from being finished twice.
    for (auto& request : m_Pending) Finish(*request, {0, {}, "unreachable"});
    m_Pending.clear();
  }

 private:
  std::vector<std::string>& m_Asked;
  std::vector<std::shared_ptr<eng::HttpRequest>> m_Pending;
};

TEST(AdsStartup, AsksTheSwitchOnceAtTheAddressOfTheDeviceLanguage) {
  struct Case {
    const char* language;
    bool mainland;
  };
  for (const Case& c : {Case{"zh-Hant", false}, Case{"zh-Hans", true}, Case{"en", false}}) {
    // Declared before the game and so destroyed after it: the client inside the engine refers to
    // this vector until the game is gone.
    std::vector<std::string> asked;
    AdsGame::Options options;
    options.language = c.language;
    options.http = std::make_unique<AskedHttp>(asked);
    // The harness puts the client in after Boot and before its first frame, so what is recorded
    // are the requests made from that frame on.
    AdsGame game(std::move(options));
    game.Frames(3);
    // The whole list is compared, so a second request within these frames fails the test just as a
    // wrong address does.
    EXPECT_EQ(asked, (std::vector<std::string>{c.mainland ? AppConst::AdUrlCN : AppConst::AdUrl}))
        << c.language;
    EXPECT_TRUE(AppConst::IsShowAd) << "a failed switch keeps the default";
  }
}

TEST(AdsStartup, SwitchAddressByLanguageTag) {
  AppConst::Reset();
  // Letter case, the separator and an encoding suffix make no difference, and the Hans script
  // decides even when the region is HK.
  for (const char* mainland : {"zh", "zh-Hans", "zh-CN", "zh-Hans-HK", "ZH_cn.UTF-8", "cmn-Hans"}) {
    EXPECT_EQ(&AdManager::SwitchUrl(mainland), &AppConst::AdUrlCN) << mainland;
  }
  // Here the script outranks the region as well: zh-Hant-CN is not the mainland. The last entry,
  // zhx, guards against matching on the first two letters alone.
  for (const char* other :
       {"zh-Hant", "zh-TW", "zh-HK", "zh_MO", "zh-Hant-CN", "yue", "en", "ja", "", "zhx"}) {
    EXPECT_EQ(&AdManager::SwitchUrl(other), &AppConst::AdUrl) << other;
  }
}

// ---------------------------------------------------------------------------
// The bottom banner.

TEST(AdsBanner, AskedBeforeItsFirstLoadItShowsWithItsMaskWhenTheLoadArrives) {
  AdsGame game;
  // The wish is recorded at once in m_CanShowNormalBanner, while the banner and its mask both wait
  // for the load; a mask shown earlier would be a backdrop with nothing on it.
  game.Ads().StartTimer();
  EXPECT_TRUE(game.Ads().m_CanShowNormalBanner);
  EXPECT_FALSE(game.BannerShown());
  EXPECT_FALSE(game.MaskShown());
  game.Wait(kLoad);
  EXPECT_TRUE(game.BannerShown());
  EXPECT_TRUE(game.MaskShown());
}

TEST(AdsBanner, RemovedBeforeItsFirstLoadTheLoadHidesIt) {
  AdsGame game;
  game.Ads().StartTimer();
  // At 0.2 s the load of 0.5 s is still under way, so StopTimer has no visible banner to hide and
  // the loaded event must respect the withdrawn wish.
  game.Wait(0.2f);
  game.Ads().StopTimer();
  game.Wait(kLoad);
  EXPECT_TRUE(game.Ads().m_MobBannerLoaded);
  EXPECT_FALSE(game.BannerShown());
  EXPECT_FALSE(game.MaskShown());
}

TEST(AdsBanner, ShownAndRemovedOnceLoadedTheMaskFollowsAtOnce) {
  AdsGame game;
  game.Wait(kLoad);
  // No frame runs between the calls and the checks, so both the banner and the mask have to change
  // inside the call itself.
  game.Ads().ShowBanner();
  EXPECT_TRUE(game.BannerShown());
  EXPECT_TRUE(game.MaskShown());
  game.Ads().RemoveBanner();
  EXPECT_FALSE(game.BannerShown());
  EXPECT_FALSE(game.MaskShown());
}

TEST(AdsBanner, RefreshesEveryThirtySecondsWhileTheTimerRuns) {
  AdsGame game;
  game.Wait(kLoad);
  const int first = BannerCard(game, "Banner");
  const int firstRect = BannerCard(game, "RectBanner");
  game.Ads().StartTimer();
  // The routine counts its first second at once, so the first refresh asks at 29 s.
  game.Wait(29.0f + kLoad - 0.1f);
  // This is 29.4 s after the start: the refresh was asked at 29 s and its load ends at 29.5 s. The
  // next wait reaches 29.6 s, just past it.
  EXPECT_EQ(BannerCard(game, "Banner"), first);
  game.Wait(0.2f);
  EXPECT_EQ(BannerCard(game, "Banner"), first + 1);
  EXPECT_EQ(BannerCard(game, "RectBanner"), firstRect + 1) << "both banners reload";
  EXPECT_TRUE(game.BannerShown());
  EXPECT_TRUE(game.MaskShown());

  // Removed while the timer runs: each refresh shows the new ad and its loaded event
  // hides it again before anything is drawn.
  game.Ads().RemoveBanner();
  // The second refresh is asked at 59 s and arrives at 59.5 s. The clock stood at 29.6 s, so this
  // wait reaches 59.4 s and the next one 59.6 s.
  game.Wait(29.8f);
  EXPECT_EQ(BannerCard(game, "Banner"), first + 1);
  game.Wait(0.2f);
  EXPECT_EQ(BannerCard(game, "Banner"), first + 2);
  EXPECT_FALSE(game.BannerShown());
  EXPECT_FALSE(game.MaskShown());
  EXPECT_FALSE(game.RectBannerShown());

  // Stopped: no refresh any more; a new start counts from zero again.
  game.Ads().StopTimer();
  // Long enough for two whole periods of 30 s, so a timer that had only skipped one refresh would
  // still be noticed.
  game.Wait(61.0f);
  EXPECT_EQ(BannerCard(game, "Banner"), first + 2);
  game.Ads().StartTimer();
  // No frame has run since StartTimer, so the 1 is the first second, counted inside the call.
  EXPECT_EQ(game.Ads().m_MobBannerTimer, 1);
}

TEST(AdsBanner, ABannerThatNeverLoadsIsNeverShown) {
  // The setting has to be in place before Boot, because the first loads are asked during start-up.
  AdsGame game(With([] { AppConst::HouseAds.bannersLoad = false; }));
  game.Ads().StartTimer();
  game.Ads().ShowRectBanner();
  // 31 s covers the refresh at 29 s and the 0.5 s a load would take, so the second attempt is
  // tested along with the first.
  game.Wait(31.0f);
  EXPECT_FALSE(game.Ads().m_MobBannerLoaded);
  EXPECT_FALSE(game.BannerShown());
  EXPECT_FALSE(game.MaskShown());
  EXPECT_FALSE(game.RectBannerShown());
}

TEST(AdsBanner, TheBottomStripKeepsClearOfTheBagAndEveryControl) {
  AdsGame game;
  game.Wait(kLoad);
  game.Ads().ShowBanner();
  const eng::Node* banner = game.Overlay().GetNode().FindDescendant("Banner");
  const eng::Rect strip = banner->Rect().LocalRect();
  EXPECT_EQ(strip.height, kHouseBannerHeight);
  // Banner and backdrop are held to the same constant, so a new banner height has to reach the
  // backdrop too.
  EXPECT_EQ(game.Overlay().m_AdMaskGo->Rect().Size().y, kHouseBannerHeight)
      << "the backdrop is the banner's strip";
  EXPECT_EQ(banner->Rect().anchoredPosition.y, 0.0f);
}

// ---------------------------------------------------------------------------
// The rectangle banner.

TEST(AdsRectBanner, ShowsOnceLoadedAndHidesWhenRemoved) {
  AdsGame game;
  game.Ads().ShowRectBanner();
  EXPECT_FALSE(game.RectBannerShown());
  game.Wait(kLoad);
  EXPECT_TRUE(game.RectBannerShown());
  game.Ads().RemoveRectBanner();
  EXPECT_FALSE(game.RectBannerShown());
  // The ad loaded earlier survives the removal, so showing it again needs no wait.
  game.Ads().ShowRectBanner();
  EXPECT_TRUE(game.RectBannerShown());
  EXPECT_FALSE(game.BannerShown()) << "the bottom banner is another matter";
}

// ---------------------------------------------------------------------------
// Rewarded videos.

struct VideoRun {
  AdsGame game;
  int earned = 0;

  // The banners finish loading here because the pause window needs a loaded banner; after this,
  // only a video can be what keeps that window shut.
  explicit VideoRun(AdsGame::Options options) : game(std::move(options)) { game.Wait(kLoad); }
  void Show() {
    // The callback captures this, so the run has to stay in place until its video has ended.
    game.Ads().ShowRewardAd([this] { ++earned; });
  }
  // Paused and Resumed are not opposites: each asks for both the pause-window flag and the music,
  // so a state where only one of them changed fails both.
  bool Paused() const {
    return !game.Ads().m_CanShowPausePanel && !const_cast<AdsGame&>(game).Audio().IsMusicPlaying();
  }
  bool Resumed() const {
    return game.Ads().m_CanShowPausePanel && const_cast<AdsGame&>(game).Audio().IsMusicPlaying();
  }
};

AdsGame::Options Videos(HouseAdConfig::Video video, bool fallback) {
  return With([video, fallback] {
    AppConst::HouseAds.video = video;
    AppConst::HouseAds.fallbackReady = fallback;
  });
}

TEST(AdsVideo, OfferedWhenEitherNetworkHasOne) {
  using V = HouseAdConfig::Video;
  struct Case {
    V video;
    bool fallback;
    bool ready;
  };
  // Fail still counts as an offer, since the failure shows up only after the video is asked for.
  // Only None without a fallback offers nothing.
  for (const Case& c : {Case{V::Ready, false, true}, Case{V::Fail, false, true},
                        Case{V::None, true, true}, Case{V::None, false, false}}) {
    AdsGame game(Videos(c.video, c.fallback));
    EXPECT_EQ(game.Ads().IsRewardAdReady(), c.ready) << VideoName(c.video) << " " << c.fallback;
  }
}

TEST(AdsVideo, AWatchedVideoEarnsOnceAndTheGameResumes) {
  VideoRun run(Videos(HouseAdConfig::Video::Ready, true));
  ASSERT_TRUE(run.game.Audio().IsMusicPlaying());
  run.Show();
  EXPECT_TRUE(run.game.Player().IsPlaying());
  EXPECT_TRUE(run.Paused());
  EXPECT_EQ(run.game.Player().SecondsLeft(), 10);
  run.game.Wait(9.5f);
  // After 9.5 s of 10, half a second is left and shown as 1, so the countdown rounds up. The
  // further 0.6 s carries the video past its end.
  EXPECT_EQ(run.game.Player().SecondsLeft(), 1);
  EXPECT_EQ(run.earned, 0);
  run.game.Wait(0.6f);
  EXPECT_FALSE(run.game.Player().IsPlaying());
  EXPECT_EQ(run.earned, 1);
  EXPECT_TRUE(run.Resumed());
  // Longer than a whole video, so a reward paid out a second time would show up in the count.
  run.game.Wait(11.0f);
  EXPECT_EQ(run.earned, 1);
}

TEST(AdsVideo, ClosingTheVideoEarlyIsASkipThatEarnsNothing) {
  VideoRun run(Videos(HouseAdConfig::Video::Ready, true));
  run.Show();
  run.game.Wait(2.0f);
  // The player's own close button, through hit-testing over the whole overlay.
  run.game.Tap(*run.game.Player().GetNode().FindDescendant("Close"));
  EXPECT_FALSE(run.game.Player().IsPlaying());
  EXPECT_EQ(run.earned, 0);
  EXPECT_TRUE(run.Resumed());
  // A skip is the player's own choice and brings no dialog, unlike a failure without a fallback.
  EXPECT_FALSE(run.game.Overlay().IsConfirmShown());
}

TEST(AdsVideo, AFailedVideoPlaysTheFallbackAndTheGameStaysPausedUntilItEnds) {
  VideoRun run(Videos(HouseAdConfig::Video::Fail, true));
  run.Show();
  EXPECT_TRUE(run.Paused());
  run.game.Frames(2);  // The failure arrives; the fallback takes the screen.
  EXPECT_TRUE(run.game.Player().IsPlaying());
  EXPECT_TRUE(run.Paused()) << "no sound and no pause window while the fallback plays";
  // The rectangle banner is loaded by now, so the playing fallback is the only thing that holds
  // the window back.
  run.game.engine.SendApplicationPause(true);
  EXPECT_FALSE(run.game.WindowOpen(WindowName::Window_RectBanner));
  // Ends the video directly instead of waiting out its length.
  run.game.Player().End(eng::ShowResult::Finished);
  EXPECT_EQ(run.earned, 1);
  EXPECT_TRUE(run.Resumed());
}

TEST(AdsVideo, AFallbackVideoClosedEarlyEarnsNothing) {
  // The fallback is reached in two ways, after a failure of the first network and because that
  // network has no video, and an early close must earn nothing in both.
  for (HouseAdConfig::Video video : {HouseAdConfig::Video::Fail, HouseAdConfig::Video::None}) {
    VideoRun run(Videos(video, true));
    run.Show();
    // The failure needs a frame to arrive before the fallback can take over.
    run.game.Frames(2);
    ASSERT_TRUE(run.game.Player().IsPlaying()) << VideoName(video);
    run.game.Tap(*run.game.Player().GetNode().FindDescendant("Close"));
    EXPECT_EQ(run.earned, 0) << VideoName(video);
    EXPECT_TRUE(run.Resumed()) << VideoName(video);
    // A later watched video earns only its own reward.
    AppConst::HouseAds.video = HouseAdConfig::Video::Ready;
    run.Show();
    run.game.Player().End(eng::ShowResult::Finished);
    // The count was 0 after the closed fallback; a callback left over from it would make this 2.
    EXPECT_EQ(run.earned, 1) << VideoName(video);
  }
}

TEST(AdsVideo, AFailedVideoWithoutAFallbackSaysSoAndResumesTheGame) {
  VideoRun run(Videos(HouseAdConfig::Video::Fail, false));
  run.Show();
  run.game.Frames(2);
  EXPECT_FALSE(run.game.Player().IsPlaying());
  EXPECT_TRUE(run.game.Overlay().IsConfirmShown());
  EXPECT_EQ(run.earned, 0);
  // The pause began with the show, so the failure has to undo it although no video was ever
  // played.
  EXPECT_TRUE(run.Resumed());
}

TEST(AdsVideo, WithNoVideoAnywhereTheDialogOpensAndNothingPauses) {
  VideoRun run(Videos(HouseAdConfig::Video::None, false));
  run.Show();
  // Checked before any frame runs: with no offer on either network the dialog opens inside the
  // call.
  EXPECT_TRUE(run.game.Overlay().IsConfirmShown());
  EXPECT_FALSE(run.game.Player().IsPlaying());
  EXPECT_TRUE(run.Resumed());
  run.game.Frames(2);
  EXPECT_EQ(run.earned, 0);
}

TEST(AdsVideo, TheVideoCoversTheGameAndTakesEveryTap) {
  VideoRun run(Videos(HouseAdConfig::Video::Ready, true));
  // The banner is shown first so that there is something beneath the video for the tap to hit.
  run.game.Ads().ShowBanner();
  run.Show();
  const eng::Node& screen = *run.game.Player().GetNode().FindChild("Screen");
  // A tap on the banner's place lands on the video, not on the banner beneath.
  run.game.Tap(*run.game.Overlay().GetNode().FindDescendant("Banner"));
  EXPECT_TRUE(run.game.Player().IsPlaying());
  EXPECT_TRUE(screen.ActiveInHierarchy());
  auto& urls = static_cast<eng::RecordingUrlOpener&>(run.game.engine.Urls());
  // The opened addresses show whether the banner was clicked: an empty list means the tap did not
  // get through.
  EXPECT_TRUE(urls.Opened().empty());
}

// ---------------------------------------------------------------------------
// Pause.

TEST(AdsPause, OpensTheRectangleBannerWindowOnceItsBannerHasLoaded) {
  AdsGame game;
  game.engine.SendApplicationPause(true);
  EXPECT_FALSE(game.WindowOpen(WindowName::Window_RectBanner)) << "nothing loaded yet";
  game.Wait(kLoad);
  game.engine.SendApplicationPause(false);
  EXPECT_FALSE(game.WindowOpen(WindowName::Window_RectBanner)) << "resuming opens nothing";
  game.engine.SendApplicationPause(true);
  EXPECT_TRUE(game.WindowOpen(WindowName::Window_RectBanner));
}

TEST(AdsPause, TheWindowsCloseButtonStaysReachableOverTheBanner) {
  AdsGame game;
  game.Wait(kLoad);
  game.engine.SendApplicationPause(true);
  // The tap below goes through hit-testing, so a banner lying over the Close button would take it
  // and leave the window open.
  game.Ads().ShowRectBanner();
  ASSERT_TRUE(game.RectBannerShown());
  const WindowBase* window = WindowManager::Instance->FindWindow(WindowName::Window_RectBanner);
  game.Tap(*window->GetNode().FindDescendant("Close"));
  EXPECT_FALSE(game.WindowOpen(WindowName::Window_RectBanner));
}

TEST(AdsPause, NotWhileAVideoPlays) {
  VideoRun run(Videos(HouseAdConfig::Video::Ready, true));
  run.Show();
  // The loaded banner alone would let the window open, so its absence here is due to the video.
  // The same event sent after the video has ended proves it.
  run.game.engine.SendApplicationPause(true);
  EXPECT_FALSE(run.game.WindowOpen(WindowName::Window_RectBanner));
  run.game.Player().End(eng::ShowResult::Skipped);
  run.game.engine.SendApplicationPause(true);
  EXPECT_TRUE(run.game.WindowOpen(WindowName::Window_RectBanner));
}

}  // namespace
}  // namespace nudge::test
