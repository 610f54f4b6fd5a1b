// The player's store on disk: integer values by key in one readable JSON file,
//   {"version": 1, "values": {"Mission1": 1, "Sound": 0}}
// written through atomically on every change. Main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/services/Services.h"

namespace eng {

class FileStore : public Store {
 public:
  static constexpr int kVersion = 1;

  // Reads `path` if it exists. A file that cannot be read or parsed is moved aside to
  // "<name>.broken-<unix time>" (an error names both files) and the store starts empty.
  // An empty path keeps the values in memory only (there was no data folder).
  explicit FileStore(std::filesystem::path path);

  int GetInt(const std::string& key, int defaultValue) const override;
  // Keys are UTF-8 text; a key that is not is kept for this session but never saved.
  void SetInt(const std::string& key, int value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  // Forgets every key and writes an empty store.
  void DeleteAll() override;

  const std::filesystem::path& Path() const { return m_Path; }
  // False while the file lags behind memory because a write failed (the error was
  // logged); the next change tries again with every value.
  bool Saved() const { return !m_Unsaved; }

 private:
  void Load();
  void RemoveStaleTemporaries() const;
  void SetAside(const std::string& reason);
  void Save();

  std::filesystem::path m_Path;
  std::map<std::string, int> m_Values;
  bool m_Unsaved = false;
  // Set when a broken file could not be moved aside: writing would destroy it.
  bool m_WritesBlocked = false;
};

}  // namespace eng
