/*
 * Gives access to the assets folder: cached templates, nodes built from them, text files and lists
 * of sound files. Relative paths go through FilePath, which refuses those that would leave the
 * folder. Templates are parsed once and kept with their errors; text and sound folders are read
 * again on each call. Failures are logged here and reported to the caller as null, nullopt or an
 * empty map.
 */
#include "platform/resources/Resources.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/resources/Files.h"
#include "platform/resources/Instantiate.h"
#include "platform/scene/Node.h"

namespace eng {

namespace {

constexpr const char* kTextExtensions[] = {".json", ".txt"};
constexpr const char* kAudioExtensions[] = {".ogg", ".wav", ".mp3", ".flac"};

// Makes "Window" and "Window.json" share one cache entry. A path that is just ".json" stays as it
// is.
std::string WithoutJsonExtension(std::string_view path) {
  constexpr std::string_view kJson = ".json";
  if (path.size() > kJson.size() && path.substr(path.size() - kJson.size()) == kJson) {
    path.remove_suffix(kJson.size());
  }
  return std::string(path);
}

}  // namespace

Resources::Resources(const ComponentRegistry& registry, std::string root)
    : m_Registry(registry), m_Root(std::move(root)) {
  // The catalog has to be loaded before the first template, because Template::Parse is given it.
  m_Sprites.Load(m_Root, kCatalogFile);
}

std::string Resources::DefaultRoot() { return std::string(NUDGE_SOURCE_DIR) + "/assets"; }

std::string Resources::FilePath(std::string_view relative) const {
  // An empty string means the path was refused; AudioClips tests for it.
  if (!IsResourcePath(relative)) return {};
  return m_Root + "/" + std::string(relative);
}

const Template* Resources::LoadTemplate(std::string_view path) {
  const std::string key = WithoutJsonExtension(path);
  auto it = m_Templates.find(key);
  if (it != m_Templates.end()) return it->second.loaded.get();

  // The entry is made before loading, so a failure is remembered too: later calls return null
  // without reading or logging again, and a file repaired on disk is not noticed. The cache owns
  // the template it returns.
  Entry& entry = m_Templates[key];
  const std::string file = key + ".json";
  // Tests the key, not the file name: "Rooms/" is refused here, while "Rooms/.json" would pass.
  if (!IsResourcePath(key)) {
    entry.errors.push_back({file, "", "not a path inside the assets folder"});
  } else if (std::optional<std::string> text = ReadFileBytes(FilePath(file))) {
    entry.loaded = Template::Parse(file, *text, m_Registry, m_Sprites, entry.errors);
  } else {
    entry.errors.push_back({file, "", "no such template"});
  }
  LogAssetErrors(entry.errors);
  return entry.loaded.get();
}

const std::vector<AssetError>& Resources::TemplateErrors(std::string_view path) const {
  static const std::vector<AssetError> kNone;
  auto it = m_Templates.find(WithoutJsonExtension(path));
  // An empty list can mean a clean load or a template that was never requested.
  return it == m_Templates.end() ? kNone : it->second.errors;
}

Node* Resources::Instantiate(const Template& source, Node& parent) {
  std::vector<AssetError> errors;
  Node* root = InstantiateTemplate(source, parent, m_Registry, m_Sprites, errors);
  LogAssetErrors(errors);
  return root;
}

Node* Resources::Instantiate(std::string_view templatePath, Node& parent) {
  const Template* source = LoadTemplate(templatePath);
  // LoadTemplate has already logged why it returned null, on the first attempt.
  return source != nullptr ? Instantiate(*source, parent) : nullptr;
}

Node* Resources::Instantiate(const Node& source, Node& parent) {
  std::vector<AssetError> errors;
  Node* root = CopySubtree(source, parent, m_Registry, errors);
  LogAssetErrors(errors);
  return root;
}

std::optional<std::string> Resources::ReadText(std::string_view path) const {
  if (IsResourcePath(path)) {
    // The order decides: with both "intro.json" and "intro.txt" present, "intro" gives the .json
    // file.
    for (const char* extension : kTextExtensions) {
      if (std::optional<std::string> text =
              ReadFileBytes(FilePath(std::string(path) + extension))) {
        return text;
      }
    }
  }
  Log::Error(std::string(path) + ": no such text asset (.json or .txt)");
  return std::nullopt;
}

std::map<std::string, std::string> Resources::AudioClips(std::string_view folder) const {
  std::map<std::string, std::string> clips;
  const std::string directory = FilePath(folder);
  std::error_code error;
  if (directory.empty() || !std::filesystem::is_directory(directory, error)) {
    Log::Error(std::string(folder) + ": no such sound folder");
    return clips;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& item : std::filesystem::directory_iterator(directory, error)) {
    if (item.is_regular_file(error)) files.push_back(item.path());
  }
  // Directory order is unspecified. Sorting makes the choice between equal names repeatable:
  // "door.ogg" comes before "door.wav" and wins.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    const std::string extension = file.extension().string();
    // The comparison is case-sensitive, so a file ending in ".OGG" is skipped.
    if (std::find(std::begin(kAudioExtensions), std::end(kAudioExtensions), extension) ==
        std::end(kAudioExtensions)) {
      continue;
    }
    const std::string name = file.stem().string();
    // emplace leaves an existing entry alone, so clips[name] in the warning is the file found
    // first.
    if (!clips.emplace(name, file.string()).second) {
      Log::Warning(std::string(folder) + ": two sound files are named " + name + "; " +
                   clips[name] + " is used");
    }
  }
  return clips;
}

}  // namespace eng
