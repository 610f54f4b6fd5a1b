/*
 * Keeps a map of integers in memory and mirrors it to a JSON file. The constructor clears leftover
 * temporaries and loads the file once; after that reads use only the map, and changes go through
 * Save, which rewrites the whole file. A file that cannot be used goes to SetAside, which either
 * frees the path for a new one or blocks writing for the session. m_Unsaved marks memory as ahead
 * of the disk, so that even a call that changes nothing tries the write again.
 */
#include "platform/services/FileStore.h"

#include <climits>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/core/Encoding.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// The integer a stored value holds, if it is an integer that fits.
bool ToInt(const nlohmann::json& value, int& out) {
  // Unsigned values come first because is_number_integer() is true for them too, and one above the
  // int64_t range would wrap: 18446744073709551615 would read as -1 and pass the range check
  // below.
  if (value.is_number_unsigned()) {
    const auto v = value.get<uint64_t>();
    if (v > static_cast<uint64_t>(INT_MAX)) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (!value.is_number_integer()) return false;
  const auto v = value.get<int64_t>();
  if (v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool ReadWholeFile(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file sets failbit on `text`, not on `in`, so it counts as read here and is refused
  // later by the JSON parser.
  if (in.bad()) return false;
  out = std::move(text).str();
  return true;
}

}  // namespace

FileStore::FileStore(fs::path path) : m_Path(std::move(path)) {
  if (m_Path.empty()) return;
  RemoveStaleTemporaries();
  Load();
}

int FileStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = m_Values.find(key);
  return it == m_Values.end() ? defaultValue : it->second;
}

void FileStore::SetInt(const std::string& key, int value) {
  if (!IsValidUtf8(key)) {
    Log::Error("Store key is not UTF-8 text; its value is kept for this session only");
  }
  auto [it, inserted] = m_Values.try_emplace(key, value);
  // Setting 3 over a stored 3 writes nothing, unless an earlier change is still unsaved.
  if (!inserted && it->second == value && !m_Unsaved) return;
  it->second = value;
  Save();
}

bool FileStore::HasKey(const std::string& key) const { return m_Values.count(key) != 0; }

void FileStore::DeleteKey(const std::string& key) {
  if (m_Values.erase(key) == 0 && !m_Unsaved) return;
  Save();
}

void FileStore::DeleteAll() {
  m_Values.clear();
  Save();
}

void FileStore::Load() {
  std::error_code ec;
  const fs::file_status status = fs::status(m_Path, ec);
  // Tested before `ec`, because a missing file can set `ec` as well and a first start must not be
  // handled as a broken store.
  if (status.type() == fs::file_type::not_found) return;  // First start.
  if (ec) return SetAside("cannot be examined: " + ec.message());
  if (status.type() != fs::file_type::regular) return SetAside("is not a regular file");

  std::string text;
  if (!ReadWholeFile(m_Path, text)) return SetAside("cannot be read");

  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    return SetAside(std::string("is not valid JSON: ") + e.what());
  }
  if (!root.is_object()) return SetAside("does not hold a JSON object");

  const auto version = root.find("version");
  if (version != root.end() && version->is_number() && *version > kVersion) {
    Log::Warning("Store " + m_Path.string() + " was written by a newer version (" +
                 version->dump() + "); reading the values this version knows");
  }
  const auto values = root.find("values");
  if (values == root.end()) return;
  if (!values->is_object()) return SetAside("has \"values\" that are not a JSON object");

  for (const auto& [key, value] : values->items()) {
    int number = 0;
    // One bad entry does not condemn the file. It never enters m_Values, though, so the next Save
    // leaves it out.
    if (!ToInt(value, number)) {
      Log::Warning("Store " + m_Path.string() + ": \"" + key + "\" holds " + value.dump() +
                   ", not an integer; skipped");
      continue;
    }
    m_Values[key] = number;
  }
}

// A crash during a write leaves "<name>.tmp-XXXXXX" behind; the real file is intact.
void FileStore::RemoveStaleTemporaries() const {
  const std::string prefix = m_Path.filename().string() + ".tmp-";
  std::error_code ec;
  // A bare file name has no parent, and an empty path cannot be listed. If the listing itself
  // fails to open, `ec` takes the error and the loop runs zero times.
  const fs::path dir = m_Path.has_parent_path() ? m_Path.parent_path() : fs::path(".");
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::error_code removeError;
    fs::remove(entry.path(), removeError);
  }
}

void FileStore::SetAside(const std::string& reason) {
  const std::string base = m_Path.string() + ".broken-" + std::to_string(std::time(nullptr));
  fs::path aside = base;
  std::error_code ec;
  // A rename can replace an existing file, so a second broken store within the same second gets
  // "-2" after the time, the next one "-3".
  for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);

  fs::rename(m_Path, aside, ec);
  if (ec) {
    m_WritesBlocked = true;
    Log::Error("Store " + m_Path.string() + " " + reason + "; it cannot be moved to " +
               aside.string() + " (" + ec.message() +
               "), so it is left untouched and nothing is saved this session");
    return;
  }
  Log::Error("Store " + m_Path.string() + " " + reason + "; moved it to " + aside.string() +
             " and started from defaults");
}

void FileStore::Save() {
  if (m_Path.empty() || m_WritesBlocked) {
    // Without a path there is no file to lag behind, so Saved() stays true; with writes blocked it
    // turns false at the first change.
    m_Unsaved = !m_Path.empty();
    return;
  }
  // ordered_json keeps insertion order, which puts "version" ahead of "values"; the plain json
  // type would sort them the other way round.
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& [key, value] : m_Values) {
    // dump() throws on text that is not UTF-8, so one such key would stop every other value from
    // being saved.
    if (IsValidUtf8(key)) values[key] = value;
  }
  nlohmann::ordered_json root;
  root["version"] = kVersion;
  root["values"] = std::move(values);

  const std::string error = WriteFileAtomically(m_Path, root.dump(2) + "\n");
  m_Unsaved = !error.empty();
  if (m_Unsaved) {
    Log::Error("Cannot save the store: " + error + "; the change is kept for this session");
  }
}

}  // namespace eng
