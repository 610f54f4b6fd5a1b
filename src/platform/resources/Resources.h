// The game's data under assets/: templates (parsed once, then instantiated),
// the sprite catalog, text assets and sound clips. Resource paths are relative to
// the assets folder and have no extension: "Prefabs/Windows/Window_Start".
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/resources/AssetError.h"
#include "platform/resources/SpriteCatalog.h"
#include "platform/resources/Template.h"

namespace eng {

class ComponentRegistry;
class Node;

class Resources {
 public:
  static constexpr const char* kCatalogFile = "Sprites/catalog.json";

  // `root` is the assets folder; the catalog is read at once.
  explicit Resources(const ComponentRegistry& registry, std::string root = DefaultRoot());
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  // The source tree's assets folder (where development builds find their data).
  static std::string DefaultRoot();

  const std::string& Root() const { return m_Root; }
  const ComponentRegistry& Registry() const { return m_Registry; }
  const SpriteCatalog& Sprites() const { return m_Sprites; }
  // A sprite by catalog id; an unknown id is a logged error that names it.
  const Sprite* GetSprite(std::string_view id) const { return m_Sprites.Get(id); }

  // The template at `path` ("Prefabs/Missions/Mission1" → Mission1.json), parsed and
  // checked on first use. Null, with every problem logged, when it is missing or
  // broken; a broken template is not read again.
  const Template* LoadTemplate(std::string_view path);
  // The problems LoadTemplate found in `path` (empty when it loaded or was never asked for).
  const std::vector<AssetError>& TemplateErrors(std::string_view path) const;

  // A new copy of the template as the last child of `parent`; null (logged) on failure.
  Node* Instantiate(const Template& source, Node& parent);
  Node* Instantiate(std::string_view templatePath, Node& parent);
  // A copy of an in-scene subtree as the last child of `parent` (see CopySubtree).
  Node* Instantiate(const Node& source, Node& parent);

  // The text of a text asset ("Texts/LanguageText" → .json, else .txt); empty, logged, when
  // missing.
  std::optional<std::string> ReadText(std::string_view path) const;
  // The sound clips directly in `folder`: name without extension → file path.
  std::map<std::string, std::string> AudioClips(std::string_view folder) const;
  // The file path of a resource file given with its extension; empty for a bad path.
  std::string FilePath(std::string_view relative) const;

 private:
  struct Entry {
    std::unique_ptr<Template> loaded;
    std::vector<AssetError> errors;
  };

  const ComponentRegistry& m_Registry;
  std::string m_Root;
  SpriteCatalog m_Sprites;
  std::unordered_map<std::string, Entry> m_Templates;
};

}  // namespace eng
