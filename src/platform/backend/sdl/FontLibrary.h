// The fonts labels and emoji sprites are drawn with: chosen through fontconfig
// for the device language (Noto Sans CJK first, so every language the game
// ships has glyphs), with per-character fallbacks, opened once per pixel size.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;
struct _FcFontSet;
typedef struct _FcFontSet FcFontSet;

namespace eng::sdl {

// A font ready to draw at a pixel size. Bitmap faces (the colour emoji) come in
// one size only; `scale` maps their pixels to the requested size.
struct FontChoice {
  TTF_Font* font = nullptr;
  float scale = 1.0f;
  int face = -1;
};

// The fontconfig language and the Noto CJK family for a BCP 47 tag.
struct LanguageFonts {
  std::string fontconfigLanguage;
  std::string family;
};
LanguageFonts FontsForLanguage(const std::string& bcp47);

class FontLibrary {
 public:
  explicit FontLibrary(const std::string& language);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // False when no font could be found at all (labels then draw nothing).
  bool HasText() const { return m_Regular >= 0; }
  FontChoice Primary(bool bold, bool italic, int pixels);
  // The font that has `codePoint`: the primary one if it does, else the first
  // fallback that does; `preferColor` asks for emoji presentation.
  FontChoice Pick(uint32_t codePoint, bool bold, bool italic, int pixels, bool preferColor);
  // The colour emoji font at its native size; null when there is none.
  TTF_Font* Emoji();
  // Closes the least recently used fonts when many sizes are open; call
  // between frames only (a layout in progress holds font pointers).
  void Trim();

  const std::string& RegularFile() const;

 private:
  struct Face {
    std::string file;
    int index = 0;
    bool scalable = true;
    int fixedPixels = 0;
    bool color = false;
    bool realBold = false;
    const void* charset = nullptr;  // FcCharSet of a fallback face.
  };
  struct OpenFont {
    TTF_Font* font = nullptr;
    uint64_t lastUse = 0;
  };

  int AddMatch(const std::string& family, const std::string& language, bool bold);
  void LoadFallbacks();
  FontChoice Open(int face, bool bold, bool italic, int pixels);
  int FallbackFor(uint32_t codePoint, bool preferColor);

  std::string m_FontconfigLanguage;
  std::string m_Family;
  std::vector<Face> m_Faces;
  int m_Regular = -1;
  int m_Bold = -1;
  int m_EmojiFace = -1;
  bool m_FallbacksLoaded = false;
  std::vector<int> m_Fallbacks;
  FcFontSet* m_FallbackSet = nullptr;
  std::unordered_map<uint64_t, int> m_FallbackByCodePoint;
  std::unordered_map<uint64_t, OpenFont> m_Open;
  uint64_t m_UseCounter = 0;
  bool m_ReportedOpenFailure = false;
  bool m_TtfReady = false;
};

}  // namespace eng::sdl
