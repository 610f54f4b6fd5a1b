/*
 * Chooses fonts through fontconfig and opens them through SDL_ttf. Faces are kept in m_Faces and
 * named by index, with -1 for none: the constructor adds the regular and bold match for the
 * language, and LoadFallbacks appends the substitutes when one is first needed. Pick tries the
 * main face and then the first fallback that has the character, or colour faces first when asked.
 * Open caches each face, size and style, and Trim closes the least recently used, so font pointers
 * must not be kept across a call to it.
 */
#include "platform/backend/sdl/FontLibrary.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"

namespace eng::sdl {

namespace {

constexpr size_t kMaxOpenFonts = 64;
// Trimming goes well below the limit, so that it does not run again for each new font.
constexpr size_t kFontsKeptOnTrim = 40;
constexpr int kMaxPixels = 1024;
// Noto Color Emoji carries one bitmap strike, 109 pixels to the em.
constexpr int kEmojiStrikePixels = 109;

std::string Lower(std::string s) {
  // std::tolower is undefined for negative values, which a plain char may hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Style takes the low 8 bits, pixels start at bit 8 and the face at bit 32, so the parts do not
// overlap: face 2 at 24 pixels in bold is 0x200001801.
uint64_t FontKey(int face, int pixels, int style) {
  return (static_cast<uint64_t>(face) << 32) | (static_cast<uint64_t>(pixels) << 8) |
         static_cast<uint64_t>(style);
}

// The caller must destroy the result. Families are added in order of preference, and both
// substitutions must run before fontconfig can match or sort with the pattern.
FcPattern* MakePattern(const std::string& family, const std::string& language, bool bold) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  if (!language.empty()) {
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
  }
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  return pattern;
}

bool ReadFace(FcPattern* font, std::string& file, int& index) {
  FcChar8* path = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch || path == nullptr) {
    return false;
  }
  // The path belongs to the pattern, so it is copied before the caller destroys that.
  file = reinterpret_cast<const char*>(path);
  index = 0;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  return true;
}

}  // namespace

LanguageFonts FontsForLanguage(const std::string& bcp47) {
  const std::string tag = Lower(bcp47);
  const std::string primary = tag.substr(0, tag.find_first_of("-_"));
  const auto has = [&tag](const char* part) { return tag.find(part) != std::string::npos; };
  if (primary == "zh") {
    // Tested before the script, because zh-Hant-HK also contains hant and would otherwise get the
    // TC face.
    if (has("-hk") || has("_hk") || has("-mo") || has("_mo")) {
      return {"zh-hk", "Noto Sans CJK HK"};
    }
    if (has("hant") || has("-tw") || has("_tw")) return {"zh-tw", "Noto Sans CJK TC"};
    return {"zh-cn", "Noto Sans CJK SC"};
  }
  if (primary == "ja") return {"ja", "Noto Sans CJK JP"};
  if (primary == "ko") return {"ko", "Noto Sans CJK KR"};
  return {primary.empty() ? std::string("en") : primary, "Noto Sans CJK SC"};
}

FontLibrary::FontLibrary(const std::string& language) {
  // TTF_Init counts its callers, so every library may start and stop it.
  if (TTF_Init() != 0) {
    Log::Error(std::string("Fonts: SDL_ttf could not start: ") + TTF_GetError());
    return;
  }
  // Remembered so that the destructor calls TTF_Quit only after a TTF_Init that worked.
  m_TtfReady = true;
  if (FcInit() != FcTrue) {
    Log::Error("Fonts: fontconfig could not start; labels will not be drawn");
    return;
  }
  const LanguageFonts fonts = FontsForLanguage(language);
  m_FontconfigLanguage = fonts.fontconfigLanguage;
  m_Family = fonts.family;
  m_Regular = AddMatch(m_Family, m_FontconfigLanguage, false);
  // A missing bold face is no error: Primary then uses the regular one.
  m_Bold = AddMatch(m_Family, m_FontconfigLanguage, true);
  if (m_Regular < 0) {
    Log::Error("Fonts: fontconfig found no font for language '" + language +
               "'; labels will not be drawn");
  }
}

FontLibrary::~FontLibrary() {
  // Fonts are closed while SDL_ttf is still running.
  for (auto& [key, open] : m_Open) TTF_CloseFont(open.font);
  m_Open.clear();
  if (m_FallbackSet != nullptr) FcFontSetDestroy(m_FallbackSet);
  if (m_TtfReady) TTF_Quit();
}

const std::string& FontLibrary::RegularFile() const {
  static const std::string kNone;
  return m_Regular >= 0 ? m_Faces[m_Regular].file : kNone;
}

int FontLibrary::AddMatch(const std::string& family, const std::string& language, bool bold) {
  FcPattern* pattern = MakePattern(family, language, bold);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return -1;
  Face face;
  // Fontconfig returns the nearest face, not always a bold one. The weight it reports decides
  // realBold, and Open asks for synthetic bold when that is false.
  int weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
  const bool found = ReadFace(match, face.file, face.index);
  face.realBold = weight >= FC_WEIGHT_DEMIBOLD;
  FcPatternDestroy(match);
  if (!found) return -1;
  m_Faces.push_back(face);
  return static_cast<int>(m_Faces.size()) - 1;
}

void FontLibrary::LoadFallbacks() {
  // Set first, so a failed load is not tried again for every character.
  m_FallbacksLoaded = true;
  if (m_Regular < 0) return;
  FcPattern* pattern = MakePattern(m_Family, m_FontconfigLanguage, false);
  FcResult result = FcResultNoMatch;
  // FcTrue drops fonts that add no characters to those before them. The set stays in m_FallbackSet
  // because the charset pointers stored in the faces belong to it.
  m_FallbackSet = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
  FcPatternDestroy(pattern);
  if (m_FallbackSet == nullptr) return;
  for (int i = 0; i < m_FallbackSet->nfont; ++i) {
    FcPattern* font = m_FallbackSet->fonts[i];
    Face face;
    if (!ReadFace(font, face.file, face.index)) continue;
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) continue;
    face.charset = charset;
    // Colour bitmap fonts call themselves scalable, but only their outlines are.
    FcBool outline = FcTrue;
    FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
    face.scalable = outline == FcTrue;
    double pixelSize = 0.0;
    if (!face.scalable) {
      FcPatternGetDouble(font, FC_PIXEL_SIZE, 0, &pixelSize);
      face.fixedPixels = pixelSize > 0.0 ? static_cast<int>(pixelSize + 0.5) : kEmojiStrikePixels;
    }
    FcBool color = FcFalse;
    FcPatternGetBool(font, FC_COLOR, 0, &color);
    face.color = color == FcTrue;
    m_Faces.push_back(face);
    const int id = static_cast<int>(m_Faces.size()) - 1;
    m_Fallbacks.push_back(id);
    // The set is sorted by closeness to the pattern, so the first colour face wins.
    if (face.color && m_EmojiFace < 0) m_EmojiFace = id;
  }
}

FontChoice FontLibrary::Open(int face, bool bold, bool italic, int pixels) {
  if (face < 0) return {};
  const Face& f = m_Faces[face];
  // A bitmap face opens only at its own size and leaves the rest to scale: 32 pixels from a strike
  // of 109 gives about 0.29.
  const int size = f.scalable ? std::clamp(pixels, 1, kMaxPixels) : f.fixedPixels;
  int style = TTF_STYLE_NORMAL;
  if (f.scalable && bold && !f.realBold) style |= TTF_STYLE_BOLD;
  if (f.scalable && italic) style |= TTF_STYLE_ITALIC;
  const float scale = f.scalable ? 1.0f : static_cast<float>(pixels) / static_cast<float>(size);
  const uint64_t key = FontKey(face, size, style);
  auto it = m_Open.find(key);
  if (it != m_Open.end()) {
    it->second.lastUse = ++m_UseCounter;
    return {it->second.font, scale, face};
  }
  TTF_Font* font = TTF_OpenFontIndex(f.file.c_str(), size, f.index);
  if (font == nullptr) {
    // Logged once, as the same failure could recur for each glyph.
    if (!m_ReportedOpenFailure) {
      Log::Error("Fonts: cannot open " + f.file + ": " + TTF_GetError());
      m_ReportedOpenFailure = true;
    }
    return {};
  }
  // The style is part of the key, so a cached font never needs restyling.
  TTF_SetFontStyle(font, style);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  m_Open.emplace(key, OpenFont{font, ++m_UseCounter});
  return {font, scale, face};
}

FontChoice FontLibrary::Primary(bool bold, bool italic, int pixels) {
  const int face = bold && m_Bold >= 0 ? m_Bold : m_Regular;
  return Open(face, bold, italic, pixels);
}

// Searches colour faces in pass 0 and all fallbacks in pass 1; without preferColor it starts at 1.
// With preferColor the result may still be a plain face, which is why Pick checks it.
int FontLibrary::FallbackFor(uint32_t codePoint, bool preferColor) {
  if (!m_FallbacksLoaded) LoadFallbacks();
  const uint64_t key = (static_cast<uint64_t>(codePoint) << 1) | (preferColor ? 1u : 0u);
  const auto cached = m_FallbackByCodePoint.find(key);
  if (cached != m_FallbackByCodePoint.end()) return cached->second;
  int found = -1;
  for (int pass = preferColor ? 0 : 1; pass < 2 && found < 0; ++pass) {
    for (int id : m_Fallbacks) {
      const Face& f = m_Faces[id];
      if (pass == 0 && !f.color) continue;
      if (FcCharSetHasChar(static_cast<const FcCharSet*>(f.charset), codePoint) == FcTrue) {
        found = id;
        break;
      }
    }
  }
  // A miss is stored as -1 too, so an unknown character is searched for once per preference.
  m_FallbackByCodePoint.emplace(key, found);
  return found;
}

FontChoice FontLibrary::Pick(uint32_t codePoint, bool bold, bool italic, int pixels,
                             bool preferColor) {
  if (preferColor) {
    const int color = FallbackFor(codePoint, true);
    if (color >= 0 && m_Faces[color].color) return Open(color, bold, italic, pixels);
  }
  FontChoice primary = Primary(bold, italic, pixels);
  // Control characters stay with the main face and do not go on to the fallback search below.
  if (primary.font == nullptr || codePoint < 0x20 ||
      TTF_GlyphIsProvided32(primary.font, codePoint)) {
    return primary;
  }
  const int fallback = FallbackFor(codePoint, false);
  if (fallback < 0) return primary;
  const FontChoice chosen = Open(fallback, bold, italic, pixels);
  return chosen.font != nullptr ? chosen : primary;
}

TTF_Font* FontLibrary::Emoji() {
  if (!m_FallbacksLoaded) LoadFallbacks();
  if (m_EmojiFace < 0) return nullptr;
  return Open(m_EmojiFace, false, false, m_Faces[m_EmojiFace].fixedPixels).font;
}

void FontLibrary::Trim() {
  if (m_Open.size() <= kMaxOpenFonts) return;
  std::vector<uint64_t> uses;
  uses.reserve(m_Open.size());
  for (const auto& [key, open] : m_Open) uses.push_back(open.lastUse);
  // Each use has its own stamp, so this leaves exactly 40 fonts: from 65, the 25 least recently
  // used are closed.
  std::nth_element(uses.begin(), uses.end() - kFontsKeptOnTrim, uses.end());
  const uint64_t keepFrom = *(uses.end() - kFontsKeptOnTrim);
  for (auto it = m_Open.begin(); it != m_Open.end();) {
    if (it->second.lastUse < keepFrom) {
      TTF_CloseFont(it->second.font);
      it = m_Open.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng::sdl

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig loses a few bytes while parsing its XML configuration. That is not
// ours to fix, so sanitizer builds of every program with this backend leave it
// out of their leak reports (and do not list what they left out).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
