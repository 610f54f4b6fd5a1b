/*
 * Checks the game's translated texts from two sides. The first tests read the shipped JSON
 * resource and examine its structure, then the script and punctuation of each language column. The
 * others check how ids become keys, how a language tag becomes a column number, and how a
 * LanguageManager loads a resource and answers lookups. The manager tests share a fixture that
 * sets the device language and a text loader before calling Init, so that small or broken
 * resources can stand in for the shipped one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/LanguageManager.h"
#include "game/TextID.h"
#include "platform/Engine.h"
#include "platform/core/Encoding.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace nudge {
namespace {

using Json = nlohmann::json;

constexpr size_t kEnglish = 1;

// A failed load becomes an empty string, which the structure test reports as an unreadable
// resource before it tries to parse anything.
std::string ReadShippedResource() {
  std::optional<std::string> text =
      LanguageManager::LoadFromSourceTree(LanguageManager::ResourcePath());
  return text.value_or("");
}

bool Contains(std::u32string_view set, char32_t c) {
  return set.find(c) != std::u32string_view::npos;
}

// The second range covers the accented letters of French and German. U+00D7 and U+00F7 lie in the
// middle of it but are the multiplication and division signs, so they are left out.
bool IsLatinLetter(char32_t c) {
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
         (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}
bool IsHan(char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; }
bool IsCyrillic(char32_t c) { return c >= 0x400 && c <= 0x4FF; }
// Hiragana and katakana are adjacent blocks, so one range covers both.
bool IsKana(char32_t c) { return c >= 0x3040 && c <= 0x30FF; }
// Matches precomposed syllables; separate jamo do not count.
bool IsHangul(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }

// A letter that a text of this column is written in.
bool IsColumnLetter(size_t column, char32_t c) {
  // The default serves columns 1, 2 and 4: English, German and French. Japanese also accepts Han,
  // because a short Japanese text may hold no kana at all. Chinese pasted into column 5 therefore
  // passes here, and an exact copy is caught by the comparison with column 0 instead.
  switch (column) {
    case 0:
      return IsHan(c);
    case 3:
      return IsCyrillic(c);
    case 5:
      return IsKana(c) || IsHan(c);
    case 6:
      return IsHangul(c);
    default:
      return IsLatinLetter(c);
  }
}

// The checks below compare whole characters and look at the one before, which bytes would not
// allow: a Han character takes three bytes in UTF-8.
std::u32string CodePoints(const std::string& text) {
  std::u32string out;
  eng::Utf8Iterator it(text);
  for (char32_t c; it.Next(c);) out.push_back(c);
  return out;
}

// Traditional forms of characters that the game's Chinese texts use.
constexpr std::u32string_view kTraditionalOnly =
    U"這個們說時嗎麼開關請廣視頻觀獲遊戲確認繼續結評價謝來飛隻彈戰換縱躍頂磚塊爭發動機鬥點轟過馬險"
    U"預"
    U"備準費試暫鎖錘幾給擊讓後將圖標";

// Texts that every language writes the same way as English.
const std::set<std::string> kSharedWithEnglish = {"OK", "Version 1.0"};

TEST(TextResource, HoldsSevenTextsForEveryIdOnce) {
  const std::string text = ReadShippedResource();
  ASSERT_FALSE(text.empty()) << "the text resource cannot be read";
  // With exceptions off, malformed JSON gives a discarded value, so the test can fail with its own
  // message.
  const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  ASSERT_FALSE(root.is_discarded()) << "the text resource is not valid JSON";
  ASSERT_TRUE(root.contains("Infos") && root["Infos"].is_array());

  std::set<std::string> ids;
  for (const Json& entry : root["Infos"]) {
    ASSERT_TRUE(entry.is_object());
    ASSERT_TRUE(entry.contains("ID") && entry["ID"].is_string()) << entry.dump();
    const std::string id = entry["ID"].get<std::string>();
    // The insert reports false when the id is already in the set, which is how a duplicate shows.
    EXPECT_TRUE(ids.insert(id).second) << "id " << id << " appears twice";
    ASSERT_TRUE(entry.contains("Texts") && entry["Texts"].is_array()) << id;
    ASSERT_EQ(entry["Texts"].size(), static_cast<size_t>(kLanguageColumnCount)) << id;
    for (const Json& t : entry["Texts"]) {
      ASSERT_TRUE(t.is_string()) << id;
      const std::string s = t.get<std::string>();
      EXPECT_FALSE(s.empty()) << id;
      EXPECT_TRUE(eng::IsValidUtf8(s)) << id;
      EXPECT_TRUE(s.front() != ' ' && s.back() != ' ') << id << ": \"" << s << "\"";
    }
  }
  // The check runs one way: each TextID needs an entry, while the resource may hold further ids,
  // such as the mission titles "0" to "19".
  for (TextID textId : kAllTextIDs) EXPECT_EQ(ids.count(TextKey(textId)), 1u) << TextKey(textId);
  for (int mission = 0; mission < 20; ++mission) {
    EXPECT_EQ(ids.count(std::to_string(mission)), 1u) << "mission title " << mission;
  }

  // The game's own parser must accept what the raw JSON checks accepted. An equal entry count and
  // no logged error show that it skipped nothing.
  eng::ScopedLogCapture log;
  const std::optional<LanguageInfos> parsed = ParseLanguageInfos(text, "LanguageText");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->Infos.size(), ids.size());
  EXPECT_EQ(log.Count(eng::LogType::Error), 0u);
}

// Catches a column written in the wrong place, a text left in English or pasted from the
// Chinese column, and the punctuation each language sets differently.
TEST(TextResource, EachColumnIsWrittenInItsLanguage) {
  const std::optional<LanguageInfos> infos =
      ParseLanguageInfos(ReadShippedResource(), "LanguageText");
  ASSERT_TRUE(infos.has_value());
  for (const LanguageInfo& info : infos->Infos) {
    ASSERT_EQ(info.Texts.size(), static_cast<size_t>(kLanguageColumnCount));
    for (size_t column = 0; column < info.Texts.size(); ++column) {
      const std::string& text = info.Texts[column];
      const std::u32string chars = CodePoints(text);
      const std::string where =
          "text " + info.ID + ", column " + std::to_string(column) + ": " + text;
      // A text equal to the English one skips the script check, since "OK" in the Russian column
      // has no Cyrillic letter, but it must then be on the shared list. The English column itself
      // goes to the other branch.
      if (column != kEnglish && text == info.Texts[kEnglish]) {
        EXPECT_EQ(kSharedWithEnglish.count(text), 1u) << where << " (left in English?)";
      } else {
        bool ownScript = false;
        // One letter of the right script is enough, so digits, signs and foreign words may be
        // mixed in.
        for (char32_t c : chars) ownScript = ownScript || IsColumnLetter(column, c);
        EXPECT_TRUE(ownScript) << where << " (not in this column's script)";
      }
      if (column != 0) {
        EXPECT_NE(text, info.Texts[0]) << where << " (copied from Chinese)";
      }

      for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (column == 0) {
          EXPECT_FALSE(Contains(kTraditionalOnly, c)) << where << " (Traditional form)";
        }
        // Chinese and Japanese use the full-width forms of these marks, so the ASCII ones are
        // rejected.
        if (column == 0 || column == 5) {
          EXPECT_FALSE(Contains(U"?!,", c)) << where << " (half-width punctuation)";
        }
        if (column == 4 && Contains(U"?!:;", c)) {
          // French sets a no-break space before these, so a line never starts with one.
          EXPECT_TRUE(i > 0 && (chars[i - 1] == 0xA0 || chars[i - 1] == 0x202F)) << where;
        }
      }
    }
  }
}

// The resource is looked up by these strings, so renumbering a TextID would silently point it at
// another entry or at none.
TEST(TextID, KeysAreTheDecimalValues) {
  EXPECT_EQ(TextKey(TextID::Ok), "203");
  EXPECT_EQ(TextKey(TextID::Start), "100");
  EXPECT_EQ(TextKey(TextID::Watch), "302");
  EXPECT_EQ(TextKey(TextID::Trapped), "308");
  EXPECT_EQ(TextKey(TextID::OverMission), "401");
}

TEST(LanguageColumn, PrimarySubtagPicksTheColumn) {
  struct Case {
    const char* tag;
    int column;
  };
  // Case is ignored, "-" and "_" both end the primary subtag, and a leading space is skipped. The
  // subtag must match as a whole: "kok" is not "ko", and "zhx" and "deu" fall to the default,
  // column 1. So do languages without a column, such as "pt" and "es", while "yue" counts as
  // Chinese.
  const Case cases[] = {
      {"zh", 0},         {"zh-Hans", 0},     {"zh-Hant", 0},     {"zh-TW", 0},  {"zh-CN", 0},
      {"ZH-hant-HK", 0}, {"zh_TW.UTF-8", 0}, {"yue-Hant-HK", 0}, {"en", 1},     {"en-US", 1},
      {"pt", 1},         {"pt-BR", 1},       {"es", 1},          {"es-419", 1}, {"de", 2},
      {"de-AT", 2},      {"DE_ch", 2},       {"ru", 3},          {"ru-RU", 3},  {"fr", 4},
      {"fr-CA", 4},      {"ja", 5},          {"ja-JP", 5},       {"ko", 6},     {"ko-KR", 6},
      {"", 1},           {"x!?-garbage", 1}, {"kok-IN", 1},      {"zhx", 1},    {"deu", 1},
      {"C", 1},          {" fr-BE", 4},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageColumn(c.tag), c.column) << "'" << c.tag << "'";
}

// A manager on the game object of a fresh engine, fed from a string.
class LanguageManagerTest : public ::testing::Test {
 protected:
  // The members are already initialised when this body runs, so the null default does not
  // overwrite the pointer. Init is left to the tests, which first choose a language and, where
  // needed, a loader.
  LanguageManagerTest() {
    manager = engine.GetScene().Root().CreateChild("Game")->AddComponent<LanguageManager>();
  }

  // Language and loader must be set before Init, which uses both. The loader keeps its own copy of
  // the resource, and an empty optional plays a resource that cannot be found. Calling this again
  // on the same manager is allowed and must replace the earlier texts.
  void InitWith(const std::string& language, std::optional<std::string> resource) {
    engine.SetLanguage(language);
    manager->SetTextLoader([this, resource](const std::string& path) {
      requestedPaths.push_back(path);
      return resource;
    });
    manager->Init();
  }

  eng::Engine engine;
  LanguageManager* manager = nullptr;
  std::vector<std::string> requestedPaths;
};

// Each column of entry "0" has its own text, so a wrong column is visible in the result. The extra
// "Note" field must not disturb parsing.
const char* const kSmallResource = R"({"Infos": [
  {"ID": "203", "Texts": ["好的", "OK", "OK-de", "ОК", "OK-fr", "OK-ja", "확인"]},
  {"ID": "0", "Texts": ["zh0", "en0", "de0", "ru0", "fr0", "ja0", "ko0"], "Note": "ignored"}
]})";

TEST_F(LanguageManagerTest, InitKeepsTheDeviceLanguagesColumn) {
  struct Case {
    const char* language;
    const char* ok;
    const char* title;
    int column;
  };
  const Case cases[] = {
      {"zh-Hant-TW", "好的", "zh0", 0}, {"pt-BR", "OK", "en0", 1},    {"de-AT", "OK-de", "de0", 2},
      {"ru", "ОК", "ru0", 3},           {"fr-CA", "OK-fr", "fr0", 4}, {"ja-JP", "OK-ja", "ja0", 5},
      {"ko-KR", "확인", "ko0", 6},
  };
  for (const Case& c : cases) {
    eng::ScopedLogCapture log;
    InitWith(c.language, kSmallResource);
    EXPECT_EQ(LanguageManager::Instance, manager);
    EXPECT_EQ(manager->GetNowLanguage(), c.column) << c.language;
    EXPECT_EQ(manager->GetText("203"), c.ok) << c.language;
    EXPECT_EQ(manager->GetText("0"), c.title) << c.language;
    // The same manager is initialised once per case, so a size that stays at two shows that Init
    // replaces the texts and does not add to them.
    EXPECT_EQ(manager->m_nowLangeDic.size(), 2u);
    EXPECT_EQ(manager->m_infos.Infos.size(), 2u);
    EXPECT_EQ(log.Count(eng::LogType::Error), 0u) << c.language;
  }
  EXPECT_EQ(requestedPaths.back(), "Texts/LanguageText");
}

TEST_F(LanguageManagerTest, ShippedResourceLoadsThroughTheDefaultLoader) {
  eng::ScopedLogCapture log;
  // No loader is set here, so Init reads the shipped resource through the manager's own.
  engine.SetLanguage("de-DE");
  manager->Init();
  EXPECT_EQ(log.Count(eng::LogType::Error), 0u);
  EXPECT_EQ(manager->GetText(TextKey(TextID::Yes)), "Ja");
  EXPECT_EQ(manager->GetText(TextKey(TextID::Cancel)), "Abbrechen");
  EXPECT_EQ(manager->GetText("19"), "Bitte lächeln!");
}

TEST_F(LanguageManagerTest, MissingIdLogsOncePerCallAndGivesEmptyText) {
  InitWith("en", kSmallResource);
  // Capturing starts after InitWith, so the records come from GetText alone.
  eng::ScopedLogCapture log;
  EXPECT_EQ(manager->GetText("203"), "OK");
  EXPECT_EQ(log.Records().size(), 0u);

  EXPECT_EQ(manager->GetText("999"), "");
  ASSERT_EQ(log.Records().size(), 1u);
  EXPECT_EQ(log.Records()[0].type, eng::LogType::Error);
  EXPECT_EQ(log.Records()[0].message, "Language Not Found");

  EXPECT_EQ(manager->GetText("999"), "");
  EXPECT_EQ(manager->GetText(""), "");
  // Two calls with "999" and one with the empty id make three: a repeated miss is logged again,
  // and an empty id counts as a miss.
  EXPECT_EQ(log.Count(eng::LogType::Error, "Language Not Found"), 3u);
}

TEST_F(LanguageManagerTest, UnusableResourceIsLoggedAndLeavesNoTexts) {
  struct Case {
    const char* name;
    std::optional<std::string> resource;
  };
  // Each case breaks a different stage: loading, JSON syntax, the shape of the root, or the
  // encoding. Field names are case-sensitive, so "infos" does not count as "Infos". In the last
  // case 0xC3 opens a two-byte sequence, but 0x28 cannot continue it.
  const Case cases[] = {
      {"missing", std::nullopt},
      {"empty", ""},
      {"truncated", R"({"Infos": [{"ID": "203", "Texts": ["a")"},
      {"not JSON", "Infos = 203"},
      {"array root", R"([{"ID": "203", "Texts": ["a","b","c","d","e","f","g"]}])"},
      {"lower-case field", R"({"infos": [{"ID": "203", "Texts": ["a","b","c","d","e","f","g"]}]})"},
      {"Infos not an array", R"({"Infos": {"ID": "203"}})"},
      {"bad UTF-8", "{\"Infos\": [{\"ID\": \"203\", \"Texts\": [\"\xC3\x28\"]}]}"},
  };
  for (const Case& c : cases) {
    // A good load comes first so that the dictionary has content; without it, the emptiness checks
    // below could not tell whether a failed Init clears the old texts.
    InitWith("en", kSmallResource);
    ASSERT_EQ(manager->GetText("203"), "OK");
    eng::ScopedLogCapture log;
    InitWith("en", c.resource);
    // The message must name the resource path; the number of error lines is left open.
    EXPECT_GE(log.Count(eng::LogType::Error, "Texts/LanguageText"), 1u) << c.name;
    EXPECT_TRUE(manager->m_nowLangeDic.empty()) << c.name;
    EXPECT_TRUE(manager->m_infos.Infos.empty()) << c.name;
    EXPECT_EQ(manager->GetText("203"), "") << c.name;
  }
}

TEST_F(LanguageManagerTest, BadEntriesAreSkippedAndTheRestIsKept) {
  const std::string resource = R"({"Infos": [
    {"ID": "1", "Texts": ["zh1", "en1", "de1", "ru1", "fr1", "ja1", "ko1"]},
    {"id": "2", "Texts": ["zh2", "en2", "de2", "ru2", "fr2", "ja2", "ko2"]},
    {"ID": 3, "Texts": ["zh3", "en3", "de3", "ru3", "fr3", "ja3", "ko3"]},
    {"ID": "4", "Texts": ["zh4", "en4", 4, "ru4", "fr4", "ja4", "ko4"]},
    {"ID": "5", "Texts": ["zh5", "en5"]},
    {"ID": "6", "Texts": "de6"},
    "seven",
    {"ID": "1", "Texts": ["zh1b", "en1b", "de1b", "ru1b", "fr1b", "ja1b", "ko1b"]},
    {"ID": "8", "Texts": ["zh8", "en8", "de8", "ru8", "fr8", "ja8", "ko8"], "Comment": "x"}
  ]})";
  eng::ScopedLogCapture log;
  InitWith("de", resource);

  EXPECT_EQ(manager->GetText("1"), "de1");  // The first of two entries with one id wins.
  EXPECT_EQ(manager->GetText("5"), "en5");  // Short of German, the default column shows.
  EXPECT_EQ(manager->GetText("8"), "de8");
  // Ids "1", "5" and "8" remain.
  EXPECT_EQ(manager->m_nowLangeDic.size(), 3u);
  EXPECT_EQ(log.Count(eng::LogType::Error, "Language Not Found"), 0u);
  // An entry without a usable string ID is named by its zero-based position, the others by their
  // ID. The lower-case "id" is thus "entry 1", the numeric ID "entry 2" and the bare string "entry
  // 6".
  for (const char* skipped : {"entry 1", "entry 2", "ID \"4\"", "ID \"6\"", "entry 6"}) {
    EXPECT_EQ(log.Count(eng::LogType::Error, skipped), 1u) << skipped;
  }
  EXPECT_EQ(log.Count(eng::LogType::Error, "\"5\""), 2u);  // Two texts only; German missing.
  EXPECT_EQ(log.Count(eng::LogType::Error, "more than once"), 1u);
  // Five skipped entries, two errors for "5" and one for the repeated id make eight, so nothing
  // else was reported.
  EXPECT_EQ(log.Count(eng::LogType::Error), 8u);
}

}  // namespace
}  // namespace nudge
