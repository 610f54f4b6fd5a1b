/*
 * Carries out the ad words of a scenario script against the running game. Command either stores
 * the next HTTP answer, ends the playing house video through EndVideo, or edits the shared house
 * ad settings; Check compares a banner's visibility with the expected word. EndVideo and Check
 * need an AdManager that has registered itself, while the other commands work before the ads
 * start.
 */
#include "ads/AdScenario.h"

#include "ads/AdManager.h"
#include "ads/HouseAds.h"
#include "game/AppConst.h"
#include "platform/Engine.h"
#include "platform/scenario/ScenarioScript.h"
#include "platform/scene/Button.h"
#include "platform/scene/Node.h"

namespace nudge {

using eng::GameAnswer;

AdScenario::AdScenario() : m_Http(std::make_shared<eng::ScriptedHttpClient::Script>()) {}

void AdScenario::InstallHttp(eng::Engine& engine) {
  // Each engine gets a new client, but they share one script object through the shared pointer.
  engine.GetServices().http = std::make_unique<eng::ScriptedHttpClient>(m_Http);
}

GameAnswer AdScenario::Command(const eng::ScriptCommand& command) {
  if (command.word == "remote") {
    const std::string& body = command.args.at(0);
    // The word `fail` stands for a request that gets no answer; other text is sent back as the
    // body.
    m_Http->next = body == "fail" ? eng::ScriptedHttpClient::TransportError()
                                  : eng::ScriptedHttpClient::Answer(body);
    return GameAnswer::Done();
  }
  const std::string& first = command.args.at(0);
  if (first == "watch" || first == "skip" || first == "close") {
    if (command.args.size() != 1) return GameAnswer::Error("ads " + first + " takes no more words");
    return EndVideo(first);
  }
  // Check every word before applying any, so a typo changes nothing.
  HouseAdConfig changed = AppConst::HouseAds;
  for (const std::string& word : command.args) {
    std::string error;
    if (!changed.ApplyWord(word, error)) return GameAnswer::Error(error);
  }
  AppConst::HouseAds = changed;
  return GameAnswer::Done();
}

GameAnswer AdScenario::EndVideo(const std::string& how) {
  AdManager* ads = AdManager::Instance;
  if (ads == nullptr || !ads->Networks().video) return GameAnswer::Error("the ads did not start");
  HouseVideoPlayer* player = HousePlayerOf(*ads->Networks().video);
  if (player == nullptr) return GameAnswer::Lacks("the house ad network");
  // Checked here because the player's End would just return false, and the script would go on as
  // if a video had ended.
  if (!player->IsPlaying()) return GameAnswer::Error("no video is playing");
  if (how == "watch") {
    player->End(eng::ShowResult::Finished);
  } else if (how == "skip") {
    player->End(eng::ShowResult::Skipped);
  } else {
    // As a player would: through the close button.
    eng::Node* close = player->GetNode().FindDescendant("Close");
    auto* button = close != nullptr ? close->GetComponent<eng::Button>() : nullptr;
    if (button == nullptr) return GameAnswer::Error("the video has no close button");
    button->Click();
  }
  return GameAnswer::Done();
}

GameAnswer AdScenario::Check(const eng::ScriptCommand& command, bool& holds,
                             std::string& got) const {
  const AdManager* ads = AdManager::Instance;
  if (ads == nullptr) return GameAnswer::Error("the ads did not start");
  const bool rect = command.word == "rectbanner";
  const eng::BannerView* view = rect ? ads->m_MobRectBanner.get() : ads->m_MobBanner.get();
  // A banner that was not created counts as hidden.
  const bool shown = view != nullptr && view->IsVisible();
  got = command.word + (shown ? " shown" : " hidden");
  // Compares two truths: for `expect banner hidden` with nothing shown both sides are false, so
  // the check holds.
  holds = shown == (command.args.at(0) == "shown");
  return GameAnswer::Done();
}

}  // namespace nudge
