#include "platform/core/Paths.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "nudge";

// An unset or empty variable counts as absent, as the XDG rules say.
fs::path EnvPath(const EnvLookup& env, const char* name) {
  const char* value = env(name);
  if (value == nullptr || *value == '\0') return {};
  return fs::path(value);
}

fs::path PickDataDir(const fs::path& overrideDir, const EnvLookup& env) {
  if (!overrideDir.empty()) return overrideDir;
  const fs::path xdg = EnvPath(env, "XDG_DATA_HOME");
  if (!xdg.empty() && xdg.is_absolute()) return xdg / kAppFolder;
  const fs::path home = EnvPath(env, "HOME");
  if (!home.empty()) return home / ".local" / "share" / kAppFolder;
  return {};
}

}  // namespace

fs::path UserDataDir(const fs::path& overrideDir) {
  return UserDataDir(overrideDir, [](const char* name) { return std::getenv(name); });
}

fs::path UserDataDir(const fs::path& overrideDir, const EnvLookup& env) {
  const fs::path dir = PickDataDir(overrideDir, env);
  if (dir.empty()) {
    Log::Error("data folder: neither XDG_DATA_HOME nor HOME is set; nothing will be saved");
    return {};
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) {
    Log::Error("data folder: cannot create " + dir.string() + " (" +
               (ec ? ec.message() : std::string("not a folder")) + "); nothing will be saved");
    return {};
  }
  return dir;
}

TempFolder::TempFolder(const std::string& prefix) {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) {
    Log::Error("temporary folder: no system temporary folder (" + ec.message() + ")");
    return;
  }
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    Log::Error("temporary folder: cannot create " + pattern + " (" +
               std::error_code(errno, std::generic_category()).message() + ")");
    return;
  }
  m_Path = fs::path(buffer.data());
}

TempFolder::~TempFolder() { Remove(); }

TempFolder::TempFolder(TempFolder&& other) noexcept
    : m_Path(std::exchange(other.m_Path, {})), m_Keep(other.m_Keep) {}

TempFolder& TempFolder::operator=(TempFolder&& other) noexcept {
  if (this == &other) return *this;
  Remove();
  m_Path = std::exchange(other.m_Path, {});
  m_Keep = other.m_Keep;
  return *this;
}

void TempFolder::Remove() {
  if (m_Path.empty() || m_Keep) return;
  std::error_code ec;
  fs::remove_all(m_Path, ec);
  if (ec) Log::Warning("temporary folder: cannot remove " + m_Path.string() + " (" + ec.message() + ")");
  m_Path.clear();
}

}  // namespace eng
