/*
 * Turns a JSON catalog into sprites looked up by id, each with its native size settled at load
 * time. Load reads the file and hands its text to LoadText, which checks one entry at a time,
 * opens the SVG or PNG file the entry names to measure it, and stores the entry if it had no
 * problem. Problems go through Error into both the log and m_Errors, and the loop moves on, so a
 * bad entry does not cost the others. The size helpers work on bytes in memory and report failure
 * as an empty optional, which LoadText turns into a message.
 */
#include "platform/resources/SpriteCatalog.h"

#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/resources/Files.h"

namespace eng {

namespace {

using nlohmann::json;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A length in user units: a number with no unit or "px". Other units say nothing
// about layout size, so they are not used.
bool ParseLength(const std::optional<std::string>& text, float& out) {
  if (!text) return false;
  const char* begin = text->c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  // strtod leaves `end` at `begin` when it finds no number. Otherwise `end` marks where the unit
  // starts: "640px" gives 640 and "px", while "100%" leaves "%" and is refused below.
  if (end == begin) return false;
  std::string unit(end);
  while (!unit.empty() && IsSpace(unit.back())) unit.pop_back();
  if (!unit.empty() && unit != "px") return false;
  // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
  // `out` is untouched on every failing path.
  if (!(value > 0.0)) return false;
  out = static_cast<float>(value);
  return true;
}

// The width and height of a viewBox ("0 0 640 400", commas allowed).
std::optional<Vec2> ParseViewBox(std::string text) {
  for (char& c : text) {
    if (c == ',') c = ' ';
  }
  double numbers[4] = {0, 0, 0, 0};
  const char* at = text.c_str();
  // Each pass starts where the last number ended, and strtod skips the blanks between them. Fewer
  // than four numbers is a failure; text after the fourth is ignored.
  for (double& number : numbers) {
    char* end = nullptr;
    number = std::strtod(at, &end);
    if (end == at) return std::nullopt;
    at = end;
  }
  if (!(numbers[2] > 0.0) || !(numbers[3] > 0.0)) return std::nullopt;
  return Vec2(static_cast<float>(numbers[2]), static_cast<float>(numbers[3]));
}

// The attributes of the document's <svg> element, read as far as width, height and viewBox.
struct SvgRoot {
  std::optional<std::string> width, height, viewBox;
};

// A small scan instead of an XML parser: it skips what may stand before the root element, then
// collects attributes until the tag closes. An empty result means no readable <svg> tag; a root
// with unset members means the tag was fine but lacks those attributes.
std::optional<SvgRoot> FindSvgRoot(std::string_view text) {
  size_t at = 0;
  while ((at = text.find('<', at)) != std::string_view::npos) {
    const std::string_view rest = text.substr(at);
    // Comments must be tested before the "<!" case, which they also match. That case stops at the
    // first '>', and a comment may contain one, or even a whole "<svg>" tag.
    if (rest.substr(0, 4) == "<!--") {
      const size_t end = text.find("-->", at + 4);
      if (end == std::string_view::npos) return std::nullopt;
      at = end + 3;
      continue;
    }
    if (rest.substr(0, 2) == "<?" || rest.substr(0, 2) == "<!") {
      at = text.find('>', at + 2);
      if (at == std::string_view::npos) return std::nullopt;
      continue;
    }
    // The character after "<svg" must end the name, so a longer element name that begins the same
    // way does not match. The size test comes first because rest[4] is read.
    if (rest.size() < 5 || rest.substr(0, 4) != "<svg" ||
        !(IsSpace(rest[4]) || rest[4] == '>' || rest[4] == '/')) {
      return std::nullopt;  // The first element is not <svg>.
    }
    SvgRoot root;
    size_t i = at + 4;
    while (i < text.size()) {
      while (i < text.size() && IsSpace(text[i])) ++i;
      if (i >= text.size() || text[i] == '>' || text[i] == '/') return root;
      const size_t nameStart = i;
      while (i < text.size() && !IsSpace(text[i]) && text[i] != '=' && text[i] != '>') ++i;
      const std::string_view name = text.substr(nameStart, i - nameStart);
      while (i < text.size() && IsSpace(text[i])) ++i;
      if (i >= text.size() || text[i] != '=') return std::nullopt;
      ++i;
      while (i < text.size() && IsSpace(text[i])) ++i;
      if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return std::nullopt;
      const char quote = text[i++];
      // The value runs to the same kind of quote that opened it, so the other kind may appear
      // inside.
      const size_t valueEnd = text.find(quote, i);
      if (valueEnd == std::string_view::npos) return std::nullopt;
      std::string value(text.substr(i, valueEnd - i));
      i = valueEnd + 1;
      if (name == "width")
        root.width = std::move(value);
      else if (name == "height")
        root.height = std::move(value);
      else if (name == "viewBox")
        root.viewBox = std::move(value);
    }
    return std::nullopt;
  }
  return std::nullopt;
}

uint32_t BigEndian32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  // The cast to an unsigned byte keeps values from 0x80 up from being sign-extended over the
  // higher bits. Bytes 00 00 02 80 give 640. The caller makes sure that four bytes exist at `at`.
  for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

}  // namespace

std::optional<Vec2> SvgNativeSize(std::string_view svg) {
  const std::optional<SvgRoot> root = FindSvgRoot(svg);
  if (!root) return std::nullopt;
  float width = 0.0f;
  float height = 0.0f;
  const bool hasWidth = ParseLength(root->width, width);
  const bool hasHeight = ParseLength(root->height, height);
  if (hasWidth && hasHeight) return Vec2(width, height);
  // The viewBox matters once a side is missing or unusable. With width 320 and a viewBox of 640 by
  // 400, the height becomes 320 * 400 / 640 = 200.
  const std::optional<Vec2> box = root->viewBox ? ParseViewBox(*root->viewBox) : std::nullopt;
  if (!box) return std::nullopt;
  // One side given: the other follows the viewBox's proportions.
  if (hasWidth) return Vec2(width, width * box->y / box->x);
  if (hasHeight) return Vec2(height * box->x / box->y, height);
  return box;
}

std::optional<Vec2> PngNativeSize(std::string_view bytes) {
  static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
  // A PNG opens with an 8-byte signature, then the header chunk: 4 bytes of length, "IHDR" at 12,
  // width at 16 and height at 20, so 24 bytes are enough. The explicit length 8 leaves out the
  // literal's terminating zero.
  if (bytes.size() < 24 || bytes.substr(0, 8) != std::string_view(kSignature, 8))
    return std::nullopt;
  if (bytes.substr(12, 4) != "IHDR") return std::nullopt;
  const uint32_t width = BigEndian32(bytes, 16);
  const uint32_t height = BigEndian32(bytes, 20);
  // A float holds every whole number up to 2^24 exactly, so accepted sizes convert without
  // rounding.
  if (width == 0 || height == 0 || width > (1u << 24) || height > (1u << 24)) return std::nullopt;
  return Vec2(static_cast<float>(width), static_cast<float>(height));
}

void SpriteCatalog::Error(std::string message) {
  AssetError error{m_File, "", std::move(message)};
  // The text is logged before the error is moved into the list.
  Log::Error(error.Text());
  m_Errors.push_back(std::move(error));
}

void SpriteCatalog::Load(const std::string& assetsRoot, const std::string& file) {
  m_File = file;
  const std::optional<std::string> text = ReadFileBytes(assetsRoot + "/" + file);
  if (!text) {
    Error("cannot read the sprite catalog");
    return;
  }
  LoadText(assetsRoot, file, *text);
}

void SpriteCatalog::LoadText(const std::string& assetsRoot, const std::string& file,
                             std::string_view text) {
  m_File = file;
  json document;
  try {
    // The last two arguments make bad input throw and let the catalog contain comments.
    document = json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const json::exception& e) {
    Error(e.what());
    return;
  }
  if (!document.is_object()) {
    Error("the catalog must be an object of sprite ids");
    return;
  }
  for (const auto& [id, entry] : document.items()) {
    const std::string where = "sprite \"" + id + "\": ";
    if (!entry.is_object()) {
      Error(where +
            "expected an object such as {\"emoji\": \"…\"} or {\"svg\": \"Sprites/x.svg\"}");
      continue;
    }
    Sprite sprite;
    sprite.id = id;
    int sources = 0;
    bool ok = true;
    std::optional<Vec2> size;
    for (const auto& [key, value] : entry.items()) {
      if (key == "emoji" || key == "svg" || key == "png") {
        // Counted before the value is checked, so a source with a bad value gets its own message
        // and not also the "exactly one" message below.
        ++sources;
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
          Error(where + "\"" + key + "\" must be a non-empty string");
          ok = false;
          continue;
        }
        sprite.kind = key == "emoji" ? SpriteKind::Emoji
                      : key == "svg" ? SpriteKind::Svg
                                     : SpriteKind::Png;
        sprite.source = value.get<std::string>();
      } else if (key == "size") {
        // The array test and the length test must come first, since the later terms index the
        // value.
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() ||
            !value[1].is_number() || !(value[0].get<double>() > 0.0) ||
            !(value[1].get<double>() > 0.0)) {
          Error(where + "\"size\" must be [width, height] with both above 0");
          ok = false;
          continue;
        }
        size = Vec2(value[0].get<float>(), value[1].get<float>());
      } else {
        Error(where + "unknown key \"" + key + "\" (emoji, svg, png, size)");
        ok = false;
      }
    }
    if (sources != 1) {
      Error(where + "needs exactly one of \"emoji\", \"svg\" or \"png\"");
      continue;
    }
    if (!ok) continue;
    if (sprite.kind == SpriteKind::Emoji) {
      sprite.nativeSize = size.value_or(kEmojiSize);
    } else {
      if (!IsResourcePath(sprite.source)) {
        Error(where + "\"" + sprite.source + "\" is not a path inside the assets folder");
        continue;
      }
      const bool png = sprite.kind == SpriteKind::Png;
      // A PNG's size sits in its first 24 bytes.
      const std::optional<std::string> bytes =
          ReadFileBytes(assetsRoot + "/" + sprite.source, png ? 24 : (4u << 20));
      if (!bytes) {
        Error(where + "cannot read \"" + sprite.source + "\"");
        continue;
      }
      const std::optional<Vec2> own = png ? PngNativeSize(*bytes) : SvgNativeSize(*bytes);
      // A PNG must have a readable header even when the catalog gives a size. An SVG that declares
      // no size is accepted if the catalog gives one.
      if (!own && (png || !size)) {
        Error(where + "\"" + sprite.source + "\" " +
              (png ? "is not a PNG file" : "declares no width/height or viewBox; give \"size\""));
        continue;
      }
      // The catalog's size wins over the file's own. The check above guarantees that `own` is set
      // when `size` is not.
      sprite.nativeSize = size ? *size : *own;
    }
    m_Sprites[id] = std::move(sprite);
  }
}

const Sprite* SpriteCatalog::Find(std::string_view id) const {
  // The map's transparent comparator lets a string_view be looked up without building a string.
  auto it = m_Sprites.find(id);
  return it == m_Sprites.end() ? nullptr : &it->second;
}

const Sprite* SpriteCatalog::Get(std::string_view id) const {
  const Sprite* sprite = Find(id);
  if (sprite == nullptr)
    Log::Error(std::string("No sprite \"") + std::string(id) + "\" in the sprite catalog");
  return sprite;
}

}  // namespace eng
