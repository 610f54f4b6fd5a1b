/*
 * Turns the JSON text resource into a lookup from text id to the string in one language. Init
 * fetches the resource through the loader, ParseLanguageInfos checks it and drops unusable
 * entries, and Index copies the chosen column into the map that GetText reads. The column comes
 * from the engine's configured language, reduced to its primary subtag and looked up in a small
 * table. The language is read only during Init, so a later change needs another Init to take
 * effect.
 */
#include "game/LanguageManager.h"

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "game/AppConst.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"

namespace nudge {

namespace {

using Json = nlohmann::json;

// Pairs a lower-case primary subtag with its column in "Texts". The default column has no row,
// because every tag that is not found falls back to it.
struct LanguageColumnEntry {
  std::string_view primarySubtag;
  int column;
};

// Cantonese and Mandarin have their own subtags besides "zh"; players using them read
// Chinese too.
constexpr std::array<LanguageColumnEntry, 8> kLanguageColumns = {{
    {"zh", 0},
    {"yue", 0},
    {"cmn", 0},
    {"de", 2},
    {"ru", 3},
    {"fr", 4},
    {"ja", 5},
    {"ko", 6},
}};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Changes only A to Z, so the result does not depend on the process locale as the standard tolower
// does.
char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// "zh-Hant-TW" → "zh", "de_AT.UTF-8" → "de", "FR" → "fr".
std::string PrimarySubtag(std::string_view tag) {
  size_t begin = 0;
  while (begin < tag.size() && IsSpace(tag[begin])) ++begin;
  // Stays empty for an empty or blank tag and for one that starts with a separator; no table row
  // matches that, so the default column is used.
  std::string primary;
  for (size_t i = begin; i < tag.size(); ++i) {
    const char c = tag[i];
    if (c == '-' || c == '_' || c == '.' || c == '@' || IsSpace(c)) break;
    primary.push_back(ToLowerAscii(c));
  }
  return primary;
}

// Runs before the entry's type is checked. On a value that is not an object, find gives end(), and
// the name is then just the position, such as "entry 3".
std::string EntryName(size_t index, const Json& entry) {
  std::string name = "entry " + std::to_string(index);
  const auto id = entry.find("ID");
  if (id != entry.end() && id->is_string()) name += " (ID \"" + id->get<std::string>() + "\")";
  return name;
}

// One entry of "Infos", or nothing (logged) when it lacks what every entry needs.
std::optional<LanguageInfo> ParseEntry(const Json& entry, size_t index, const std::string& source) {
  const std::string where = "Text resource " + source + ", " + EntryName(index, entry) + ": ";
  if (!entry.is_object()) {
    eng::Log::Error(where + "is not an object; skipped");
    return std::nullopt;
  }
  const auto id = entry.find("ID");
  if (id == entry.end() || !id->is_string()) {
    eng::Log::Error(where + "has no string \"ID\"; skipped");
    return std::nullopt;
  }
  const auto texts = entry.find("Texts");
  if (texts == entry.end() || !texts->is_array()) {
    eng::Log::Error(where + "has no \"Texts\" array; skipped");
    return std::nullopt;
  }
  LanguageInfo info;
  info.ID = id->get<std::string>();
  // One bad value drops the whole entry, since leaving out only that value would move the later
  // texts into the wrong language columns.
  for (const Json& text : *texts) {
    if (!text.is_string()) {
      eng::Log::Error(where + "\"Texts\" holds a value that is not a string; skipped");
      return std::nullopt;
    }
    info.Texts.push_back(text.get<std::string>());
  }
  // A wrong count is reported but the entry is kept; Index deals with the columns it lacks, and
  // extra texts are never looked at.
  if (info.Texts.size() != static_cast<size_t>(kLanguageColumnCount)) {
    eng::Log::Error(where + "has " + std::to_string(info.Texts.size()) + " texts instead of " +
                    std::to_string(kLanguageColumnCount));
  }
  return info;
}

}  // namespace

int LanguageColumn(std::string_view languageTag) {
  const std::string primary = PrimarySubtag(languageTag);
  for (const LanguageColumnEntry& entry : kLanguageColumns) {
    if (primary == entry.primarySubtag) return entry.column;
  }
  return kDefaultLanguageColumn;
}

std::optional<LanguageInfos> ParseLanguageInfos(std::string_view json, const std::string& source) {
  try {
    // With exceptions off, a syntax error comes back as a discarded value, which the next check
    // turns into a logged failure.
    const Json root = Json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
      eng::Log::Error("Text resource " + source + " is not valid JSON; no texts are loaded");
      return std::nullopt;
    }
    if (!root.is_object()) {
      eng::Log::Error("Text resource " + source + " is not a JSON object; no texts are loaded");
      return std::nullopt;
    }
    const auto infos = root.find("Infos");
    if (infos == root.end() || !infos->is_array()) {
      eng::Log::Error("Text resource " + source + " has no \"Infos\" array; no texts are loaded");
      return std::nullopt;
    }
    LanguageInfos result;
    result.Infos.reserve(infos->size());
    for (size_t i = 0; i < infos->size(); ++i) {
      // Passes the position in the file, not in the result, so a logged entry number still matches
      // the file after earlier entries were skipped.
      if (auto info = ParseEntry((*infos)[i], i, source)) result.Infos.push_back(std::move(*info));
    }
    return result;
  } catch (const Json::exception& e) {
    // The checks above leave nothing to throw; this keeps a surprise from leaving the parser.
    eng::Log::Error("Text resource " + source + " could not be read: " + e.what());
    return std::nullopt;
  }
}

const std::string& LanguageManager::ResourcePath() {
  // Built on the first call and kept, which lets the function return a reference and Init hold on
  // to it.
  static const std::string path = AppConst::TextsPath + "LanguageText";
  return path;
}

std::optional<std::string> LanguageManager::LoadFromSourceTree(const std::string& resourcePath) {
  const std::string path = std::string(NUDGE_SOURCE_DIR) + "/assets/" + resourcePath + ".json";
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives nothing without a log line here; Init reports it. An empty
  // file gives an empty text, which then fails as invalid JSON.
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

LanguageManager::LanguageManager() : m_Loader(&LanguageManager::LoadFromSourceTree) {}

LanguageManager::~LanguageManager() {
  if (Instance == this) Instance = nullptr;
}

void LanguageManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void LanguageManager::SetTextLoader(TextLoader loader) { m_Loader = std::move(loader); }

void LanguageManager::Init() {
  Instance = this;
  // Both stores are emptied before loading, so a failed reload leaves no texts of the earlier
  // language, and Index can add entries without meeting old ones.
  m_infos = {};
  m_nowLangeDic.clear();

  const std::string& path = ResourcePath();
  std::optional<std::string> text = m_Loader ? m_Loader(path) : std::nullopt;
  if (!text) {
    eng::Log::Error("Text resource " + path + " could not be loaded; no texts are shown");
    return;
  }
  std::optional<LanguageInfos> infos = ParseLanguageInfos(*text, path);
  if (!infos) return;
  m_infos = std::move(*infos);
  Index(GetNowLanguage());
}

// Adds to the map and never replaces, so it relies on Init having cleared it. With column 6, an
// entry of seven texts gives its last one, an entry of five falls back to text 1, and an entry of
// one text is skipped. A negative column would become a huge unsigned value and take the same
// fallback.
void LanguageManager::Index(int column) {
  const auto wanted = static_cast<size_t>(column);
  const auto fallback = static_cast<size_t>(kDefaultLanguageColumn);
  for (const LanguageInfo& info : m_infos.Infos) {
    // An entry short of the chosen column still shows its default text rather than nothing.
    size_t use = wanted;
    if (use >= info.Texts.size()) {
      if (fallback >= info.Texts.size()) {
        eng::Log::Error("Text \"" + info.ID + "\" has no text for language column " +
                        std::to_string(column) + " nor the default column; skipped");
        continue;
      }
      eng::Log::Error("Text \"" + info.ID + "\" has no text for language column " +
                      std::to_string(column) + "; the default column is used");
      use = fallback;
    }
    // emplace leaves an existing id untouched and reports false, which is how a duplicate is
    // noticed.
    if (!m_nowLangeDic.emplace(info.ID, info.Texts[use]).second) {
      eng::Log::Error("Text \"" + info.ID + "\" appears more than once; the first one is kept");
    }
  }
}

std::string LanguageManager::GetText(std::string_view id) const {
  // The map's transparent comparator accepts the string_view directly, so no temporary string is
  // made for a lookup.
  const auto it = m_nowLangeDic.find(id);
  if (it == m_nowLangeDic.end()) {
    eng::Log::Error("Language Not Found");
    return {};
  }
  return it->second;
}

int LanguageManager::GetNowLanguage() const {
  return LanguageColumn(GetEngine().Config().language);
}

}  // namespace nudge
