/*
 * Decides which addresses may go to the system browser and hands those to SDL. Open runs
 * IsOpenableUrl first, so a refused address reaches the log but not the browser.
 */
#include <SDL.h>

#include <cctype>
#include <memory>
#include <string>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Log.h"

namespace eng {

namespace {

constexpr size_t kMaxUrlLength = 2048;

// `prefix` must be lower case, since only `s` is folded. The cast matters: std::tolower is
// undefined for negative char values.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i] != '\0'; ++i) {
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

class SdlUrlOpener final : public UrlOpener {
 public:
  void Open(const std::string& url) override {
    if (!IsOpenableUrl(url)) {
      Log::Error("Browser: refusing to open '" + url.substr(0, 200) + "': not an http(s) address");
      return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
      Log::Error("Browser: cannot open " + url + ": " + SDL_GetError());
    }
  }
};

}  // namespace

bool IsOpenableUrl(const std::string& url) {
  if (url.size() > kMaxUrlLength) return false;
  size_t hostStart = 0;
  if (StartsWithNoCase(url, "https://"))
    hostStart = 8;
  else if (StartsWithNoCase(url, "http://"))
    hostStart = 7;
  else
    return false;
  if (url.size() <= hostStart || url[hostStart] == '/') return false;
  // The address goes to another program: no spaces, quotes or control characters.
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
  }
  return true;
}

std::unique_ptr<UrlOpener> MakeSdlUrlOpener() { return std::make_unique<SdlUrlOpener>(); }

}  // namespace eng
