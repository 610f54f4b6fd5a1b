// What scenario scripts say about ads: `ads …` sets how the house network behaves or
// ends the video that plays, `remote …` sets the next answer of the remote switch, and
// `expect banner|rectbanner shown|hidden` looks at the two banners. One lives for the
// whole run, so a `remote` answer set before a `restart` reaches the new start.
#pragma once

#include <memory>
#include <string>

#include "platform/scenario/GameHost.h"
#include "platform/services/ScriptedHttpClient.h"

namespace eng {
class Engine;
struct ScriptCommand;
}  // namespace eng

namespace nudge {

class AdScenario {
 public:
  AdScenario();

  static bool IsCommand(const std::string& word) { return word == "ads" || word == "remote"; }
  static bool IsCheck(const std::string& word) { return word == "banner" || word == "rectbanner"; }

  // A scripted run's HTTP answers come from the script; called at every boot.
  void InstallHttp(eng::Engine& engine);
  eng::GameAnswer Command(const eng::ScriptCommand& command);
  eng::GameAnswer Check(const eng::ScriptCommand& command, bool& holds, std::string& got) const;

 private:
  eng::GameAnswer EndVideo(const std::string& how);

  std::shared_ptr<eng::ScriptedHttpClient::Script> m_Http;
};

}  // namespace nudge
