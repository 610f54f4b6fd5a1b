// Every label of the screens that shows a text fits its box in all seven languages,
// measured with the text layout the SDL backend draws with: no line runs past the
// box, no word is split for want of room, and the lines fit its height.
#ifdef NUDGE_SDL_TEXT

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ShellHarness.h"
#include "platform/backend/sdl/TextSystem.h"
#include "platform/scene/Graphic.h"
#include "screens/Window_Menu.h"
#include "screens/Window_MissionStart.h"
#include "screens/Window_Start.h"

namespace nudge::test {
namespace {

// Measures the texts of chosen labels against the boxes of the real windows, once per language.
// The game is booted and the windows opened to get their boxes and styles, while the strings come
// straight from LanguageText.json, so the game's own language never has to change. The position of
// a language in this list is also its column in each entry's "Texts" array, so the two orders must
// stay the same.
const char* const kLanguages[] = {"zh-Hans", "en", "de", "ru", "fr", "ja", "ko"};

// One label with the text IDs it may show; "where" only names it in failure messages. The pointer
// belongs to the game's scene, so a Label must not outlive the ShellGame.
struct Label {
  std::string where;
  const eng::Text* text;
  std::vector<std::string> ids;
};

// An unreadable file leaves the buffer empty, and parsing that throws, so the test fails instead
// of passing with nothing measured.
nlohmann::json Texts() {
  std::ifstream file(std::string(NUDGE_SOURCE_DIR) + "/assets/Texts/LanguageText.json");
  std::stringstream buffer;
  buffer << file.rdbuf();
  return nlohmann::json::parse(buffer.str());
}

// Searches the entries in order and takes the first match. An unknown ID gives an empty string,
// which the caller treats as a failure.
std::string TextOf(const nlohmann::json& texts, const std::string& id, size_t column) {
  for (const auto& entry : texts["Infos"]) {
    if (entry["ID"] == id) return entry["Texts"][column].get<std::string>();
  }
  return {};
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(ScreensLabels, EveryTextFitsItsLabelInEveryLanguage) {
  ShellGame game;
  auto& windows = game.Windows();
  auto* start = windows.GetWindow<Window_Start>(WindowName::Window_Start);
  auto* menu = windows.OpenWindow<Window_Menu>(WindowName::Window_Menu);
  auto* intro = windows.OpenWindow<Window_MissionStart>(WindowName::Window_MissionStart);
  game.Frame();
  std::vector<std::string> titles;
  // Mission titles use the mission's index as their ID, from "0" to kMissionCount - 1, and the one
  // label must hold them all.
  for (int i = 0; i < kMissionCount; ++i) titles.push_back(std::to_string(i));
  const std::vector<Label> labels = {
      {"Window_Start m_BuildText", start->m_BuildText.Get(), {"109"}},
      {"Window_Start m_MoreGameText", start->m_MoreGameText.Get(), {"110"}},
      {"Window_Menu moreGameText", menu->moreGameText.Get(), {"110"}},
      {"Window_MissionStart m_MissionText", intro->m_MissionText.Get(), titles},
  };
  const nlohmann::json texts = Texts();
  for (size_t column = 0; column < std::size(kLanguages); ++column) {
    const eng::sdl::TextSystem measurer(kLanguages[column]);
    if (!measurer.CanDraw()) GTEST_SKIP() << "no fonts on this machine";
    for (const Label& label : labels) {
      ASSERT_NE(label.text, nullptr) << label.where;
      const eng::Vec2 box = label.text->Rect().Size();
      for (const std::string& id : label.ids) {
        const std::string text = TextOf(texts, id, column);
        ASSERT_FALSE(text.empty()) << id;
        const std::string what = label.where + " " + kLanguages[column] + " \"" + text + "\"";
        const eng::TextStyle style = label.text->Style();
        // A wrapping label is measured at its box width, so the height includes the extra lines;
        // any other gets 0 and must fit by its natural width.
        const eng::Vec2 size = measurer.Measure(text, style, label.text->wrap ? box.x : 0.0f);
        // Half a unit is allowed for rounding: in a box 200 wide, 200.4 passes and 200.6 fails.
        EXPECT_LE(size.x, box.x + 0.5f) << what;
        EXPECT_LE(size.y, box.y + 0.5f) << what;
        // Chinese and Japanese lines break between any two characters; the rest between words.
        const bool breaksAnywhere = column == 0 || column == 5;
        if (breaksAnywhere) continue;
        for (const std::string& word : Words(text)) {
          // Each word is measured alone and unwrapped, because a wrapped measurement could hide a
          // long word by splitting it across lines.
          EXPECT_LE(measurer.Measure(word, style, 0.0f).x, box.x + 0.5f) << what << " word " << word;
        }
      }
    }
  }
}

}  // namespace
}  // namespace nudge::test

#endif
