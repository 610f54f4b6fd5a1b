// Where the game keeps the player's files, how it replaces one safely, and
// throw-away folders for scenario runs and tests.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// Reads one environment variable; null when it is not set.
using EnvLookup = std::function<const char*(const char* name)>;

// The folder for the player's files: `overrideDir` when it is not empty (the app's
// --data-dir option), else $XDG_DATA_HOME/nudge, else $HOME/.local/share/nudge. A relative
// XDG_DATA_HOME is ignored, as the XDG rules ask. The folder is created if missing. Empty,
// with a logged error, when no folder can be found or made; the game then runs without
// saving.
std::filesystem::path UserDataDir(const std::filesystem::path& overrideDir = {});
std::filesystem::path UserDataDir(const std::filesystem::path& overrideDir, const EnvLookup& env);

// Replaces `path` with `bytes` so that a crash at any moment leaves either the old file or
// the new one, never a torn one: a temporary file in the same folder, written and synced,
// then renamed over `path`. Returns an empty string on success, else what went wrong (the
// temporary file is removed and `path` is untouched).
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// A fresh, empty folder under the system's temporary folder, removed with everything in it
// when this object goes away (unless Keep() was called).
class TempFolder {
 public:
  // `prefix` starts the folder's name. On failure Path() is empty and an error is logged.
  explicit TempFolder(const std::string& prefix = "nudge");
  ~TempFolder();
  TempFolder(TempFolder&& other) noexcept;
  TempFolder& operator=(TempFolder&& other) noexcept;
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return m_Path; }
  bool Ok() const { return !m_Path.empty(); }
  // Leaves the folder on disk (to look at a failed run).
  void Keep() { m_Keep = true; }

 private:
  void Remove();

  std::filesystem::path m_Path;
  bool m_Keep = false;
};

}  // namespace eng
