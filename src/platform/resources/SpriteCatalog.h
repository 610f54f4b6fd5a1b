// The sprite catalog: every picture the game shows, by id. A sprite is a colour
// emoji, an SVG file or a PNG file under assets/; its native size comes from the
// catalog, else from the file (SVG width/height or viewBox, PNG header).
// Sprites live as long as the catalog; images refer to them by pointer.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/resources/AssetError.h"
#include "platform/scene/Sprite.h"

namespace eng {

class SpriteCatalog {
 public:
  // Emoji are rendered once at this size, then scaled.
  static constexpr Vec2 kEmojiSize{136.0f, 128.0f};

  SpriteCatalog() = default;
  SpriteCatalog(const SpriteCatalog&) = delete;
  SpriteCatalog& operator=(const SpriteCatalog&) = delete;

  // Reads `file` (relative to `assetsRoot`, e.g. "Sprites/catalog.json"). Entries
  // in error are left out; every problem is logged and kept in Errors().
  void Load(const std::string& assetsRoot, const std::string& file);
  // The same from text already in memory (`file` only names it in errors).
  void LoadText(const std::string& assetsRoot, const std::string& file, std::string_view text);

  // Null for an unknown id.
  const Sprite* Find(std::string_view id) const;
  // Like Find, but an unknown id is a logged error that names it.
  const Sprite* Get(std::string_view id) const;
  size_t Size() const { return m_Sprites.size(); }
  const std::vector<AssetError>& Errors() const { return m_Errors; }

 private:
  void Error(std::string message);

  std::string m_File;
  std::map<std::string, Sprite, std::less<>> m_Sprites;  // Nodes never move: pointers stay valid.
  std::vector<AssetError> m_Errors;
};

// The size an SVG document declares: width/height in user units or px, else the
// viewBox's size. Empty when it declares neither.
std::optional<Vec2> SvgNativeSize(std::string_view svg);
// The pixel size in a PNG file's header. Empty when the bytes are not a PNG.
std::optional<Vec2> PngNativeSize(std::string_view bytes);

}  // namespace eng
