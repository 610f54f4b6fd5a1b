// The game's localized texts: picks the language column from the device language once at
// start-up, loads Texts/LanguageText and answers GetText(id) with the text in that language.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace nudge {

// One entry of the text resource: its id and one text per language column.
struct LanguageInfo {
  std::string ID;
  std::vector<std::string> Texts;
};

// The whole text resource.
struct LanguageInfos {
  std::vector<LanguageInfo> Infos;
};

// Columns of "Texts": 0 Chinese, 1 every other language (English), 2 German, 3 Russian,
// 4 French, 5 Japanese, 6 Korean.
inline constexpr int kLanguageColumnCount = 7;
inline constexpr int kDefaultLanguageColumn = 1;

// The column for a device language tag. BCP 47 tags ("zh-Hant-TW", "pt-BR") and POSIX
// locale names ("de_AT.UTF-8") are both understood; only the primary language subtag counts,
// in any letter case. Chinese in either script is column 0; an unknown or empty tag is the
// default column.
int LanguageColumn(std::string_view languageTag);

// Reads the text resource. Field names are matched exactly; other fields are ignored. A
// document that is not JSON, or has no "Infos" array, gives nothing. An entry without a string
// "ID" and an array of strings "Texts" is skipped; an entry with a number of texts other than
// the number of columns is kept. Every problem is logged as an error naming `source`.
std::optional<LanguageInfos> ParseLanguageInfos(std::string_view json, const std::string& source);

class LanguageManager final : public eng::Component {
 public:
  // Returns the text of the resource at `resourcePath` (no extension), or nothing.
  using TextLoader = std::function<std::optional<std::string>(const std::string& resourcePath)>;

  // Resource path of the text resource.
  static const std::string& ResourcePath();
  // Reads assets/<resourcePath>.json from the source tree: the loader used until the
  // resources layer provides one.
  static std::optional<std::string> LoadFromSourceTree(const std::string& resourcePath);

  static inline LanguageManager* Instance = nullptr;

  LanguageManager();
  ~LanguageManager() override;

  const char* ClassName() const override { return "LanguageManager"; }

  void SetTextLoader(TextLoader loader);

  // Sets Instance, loads the text resource and keeps the chosen column's texts. A missing or
  // malformed resource is logged and leaves no texts; the game goes on with empty labels.
  void Init();
  // The text of `id` in the chosen language; an unknown id logs "Language Not Found" and
  // gives the empty text.
  std::string GetText(std::string_view id) const;
  // The language column for the device language the engine reports.
  int GetNowLanguage() const;

  LanguageInfos m_infos;
  std::map<std::string, std::string, std::less<>> m_nowLangeDic;

 protected:
  void OnDestroy() override;

 private:
  void Index(int column);

  TextLoader m_Loader;
};

}  // namespace nudge
