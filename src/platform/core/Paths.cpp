/*
 * Turns environment variables and an optional override into a usable folder, swaps file contents
 * through a synced temporary file, and ties a scratch folder's life to an object. File-system
 * failures come back as an error string or an empty path, and the folder functions also log them.
 * Callers must test the result before they build a path on it.
 */
#include "platform/core/Paths.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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
  // The override is taken as it stands: no app folder is appended, and neither variable is read.
  if (!overrideDir.empty()) return overrideDir;
  const fs::path xdg = EnvPath(env, "XDG_DATA_HOME");
  if (!xdg.empty() && xdg.is_absolute()) return xdg / kAppFolder;
  const fs::path home = EnvPath(env, "HOME");
  if (!home.empty()) return home / ".local" / "share" / kAppFolder;
  return {};
}

std::string ErrnoText() { return std::strerror(errno); }

// write() may accept only part of the data, so the loop drops what was taken and goes on with the
// rest: 10 bytes with 4 accepted leaves 6. An interrupted call is retried, and empty input
// succeeds at once.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Makes the rename itself durable; some file systems cannot sync a folder, which only
// weakens durability, never the old-or-new guarantee.
void SyncFolder(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string WriteFileAtomically(const fs::path& path, std::string_view bytes) {
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // The temporary name extends the full target path, which keeps both on one file system; rename()
  // cannot move a file across two.
  std::string name = path.string() + ".tmp-XXXXXX";
  // mkstemp() writes the chosen name over the X's, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  const int fd = ::mkstemp(buffer.data());
  if (fd < 0) return "cannot create a temporary file in " + dir.string() + ": " + ErrnoText();
  const std::string temp(buffer.data());

  std::string error;
  if (!WriteAll(fd, bytes)) {
    error = "cannot write " + temp + ": " + ErrnoText();
  } else if (::fsync(fd) != 0) {
    error = "cannot sync " + temp + ": " + ErrnoText();
  }
  // The descriptor is closed even after a failure, but the first error is the one kept. Its text
  // was built before close() could change errno.
  if (::close(fd) != 0 && error.empty()) error = "cannot close " + temp + ": " + ErrnoText();
  // The rename must come after the sync and close succeeded; otherwise the new name could point at
  // incomplete data after a crash.
  if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot rename " + temp + " to " + path.string() + ": " + ErrnoText();
  }
  if (!error.empty()) {
    ::unlink(temp.c_str());
    return error;
  }
  SyncFolder(dir);
  return {};
}

fs::path UserDataDir(const fs::path& overrideDir) {
  return UserDataDir(overrideDir, [](const char* name) { return std::getenv(name); });
}

fs::path UserDataDir(const fs::path& overrideDir, const EnvLookup& env) {
  const fs::path dir = PickDataDir(overrideDir, env);
  if (dir.empty()) {
    Log::Error("No data folder: neither XDG_DATA_HOME nor HOME is set; nothing will be saved");
    return {};
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  // The second test catches a path that exists but is not a folder, where ec may hold no error to
  // describe.
  if (ec || !fs::is_directory(dir, ec)) {
    Log::Error("Cannot create the data folder " + dir.string() + " (" +
               (ec ? ec.message() : std::string("not a folder")) + "); nothing will be saved");
    return {};
  }
  return dir;
}

TempFolder::TempFolder(const std::string& prefix) {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) {
    Log::Error("No system temporary folder (" + ec.message() + ")");
    return;
  }
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    Log::Error("Cannot create the temporary folder " + pattern + " (" + ErrnoText() + ")");
    return;
  }
  // Set only on success, so each early return above leaves the path empty and Ok() false.
  m_Path = fs::path(buffer.data());
}

TempFolder::~TempFolder() { Remove(); }

// Emptying the source's path hands over ownership: its destructor then finds nothing to remove,
// and the folder is not deleted twice.
TempFolder::TempFolder(TempFolder&& other) noexcept
    : m_Path(std::exchange(other.m_Path, {})), m_Keep(other.m_Keep) {}

TempFolder& TempFolder::operator=(TempFolder&& other) noexcept {
  if (this == &other) return *this;
  // The folder held so far must go before its path is overwritten, or nothing would remember to
  // delete it.
  Remove();
  m_Path = std::exchange(other.m_Path, {});
  m_Keep = other.m_Keep;
  return *this;
}

void TempFolder::Remove() {
  if (m_Path.empty() || m_Keep) return;
  std::error_code ec;
  fs::remove_all(m_Path, ec);
  if (ec)
    Log::Warning("Cannot remove the temporary folder " + m_Path.string() + " (" + ec.message() +
                 ")");
  m_Path.clear();
}

}  // namespace eng
