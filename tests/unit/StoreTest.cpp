/*
 * Runs FileStore against a real file in a temporary folder and checks what is on disk, in memory
 * and in the log after changes, damage and failed writes. ValuesInFile parses the JSON by itself,
 * so a store cannot hide a bad write behind its own memory, and opening another FileStore on the
 * same path stands for the next start of the program. FolderNames shows whether temporary or
 * set-aside files were left next to store.json.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/services/FileStore.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Values = std::map<std::string, int>;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  // The temporary stream closes at the end of the statement, so the text is in the file before a
  // store opens it.
  std::ofstream(path, std::ios::binary) << text;
}

class StoreTest : public ::testing::Test {
 protected:
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
      names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so the names are sorted for comparing.
    std::sort(names.begin(), names.end());
    return names;
  }
  Values ValuesInFile() const {
    Values out;
    const auto root = nlohmann::json::parse(ReadFile(path));
    EXPECT_EQ(root.at("version"), 1);
    for (const auto& [key, value] : root.at("values").items()) out[key] = value.get<int>();
    return out;
  }

  ScopedLogCapture log;
  TempFolder dir{"nudge-store"};
  // Built from dir, so it must be declared after it.
  fs::path path = dir.Path() / "store.json";
};

TEST_F(StoreTest, ValuesSurviveAReloadAndEachChangeIsWrittenAtOnce) {
  {
    FileStore store(path);
    EXPECT_FALSE(fs::exists(path));  // Nothing is written before the first change.
    EXPECT_EQ(store.GetInt("Sound", 1), 1);
    store.SetInt("Mission1", 1);
    store.SetInt("Sound", 0);
    store.SetInt("Mission20Tip", -7);
    store.SetInt("关卡 ✓", 2147483647);
    // Read while the store is still open, so values saved merely on destruction would show up as
    // missing.
    EXPECT_EQ(
        ValuesInFile(),
        (Values{{"Mission1", 1}, {"Sound", 0}, {"Mission20Tip", -7}, {"关卡 ✓", 2147483647}}));
    store.DeleteKey("Mission20Tip");
    EXPECT_EQ(ValuesInFile().count("Mission20Tip"), 0u);
  }
  FileStore reloaded(path);
  EXPECT_EQ(reloaded.GetInt("Mission1", 0), 1);
  EXPECT_EQ(reloaded.GetInt("Sound", 1), 0);
  EXPECT_EQ(reloaded.GetInt("关卡 ✓", 0), 2147483647);
  EXPECT_FALSE(reloaded.HasKey("Mission20Tip"));
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"store.json"});
  EXPECT_EQ(log.Records().size(), 0u);
}

TEST_F(StoreTest, KeyThatIsNotUtf8IsKeptInMemoryButNeverWritten) {
  FileStore store(path);
  // The byte 0xff never occurs in UTF-8, and JSON text has to be UTF-8, so this key cannot be
  // written.
  store.SetInt("bad\xff", 3);
  store.SetInt("good", 4);
  EXPECT_EQ(store.GetInt("bad\xff", 0), 3);
  EXPECT_EQ(ValuesInFile(), (Values{{"good", 4}}));
  // A second change follows the bad key, yet the error is logged once.
  EXPECT_EQ(log.Count(LogType::Error, "not UTF-8"), 1u);
}

TEST_F(StoreTest, DeleteAllWipesEveryKeyAndWritesAnEmptyStore) {
  FileStore store(path);
  store.SetInt("Mission1", 1);
  store.SetInt("IsApprise", 1);
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("Mission1"));
  EXPECT_EQ(ValuesInFile(), Values{});
  EXPECT_FALSE(FileStore(path).HasKey("IsApprise"));
}

TEST_F(StoreTest, ReadsTolerantlyAndSkipsValuesThatAreNotIntegers) {
  struct Case {
    std::string file;
    Values values;
    size_t warnings;
  };
  // A missing version or values and unknown extras are accepted silently. Values that do not fit
  // an int cost one warning each and are skipped: seven in the fourth row, where 2147483648 is one
  // too large and -2147483649 one too small. Version 9 costs one warning and its values still
  // load.
  const std::vector<Case> cases = {
      {R"({"values": {"Mission1": 1}})", {{"Mission1", 1}}, 0},
      {R"({"version": 1})", {}, 0},
      {R"({"version": 1, "values": {"a": 1, "f": -2, "u": 2147483647}, "extra": [1, {}]})",
       {{"a", 1}, {"f", -2}, {"u", 2147483647}},
       0},
      {R"({"version": 1, "values": {"a": 1, "b": "1", "c": 1.5, "d": true, "e": null,
          "g": 2147483648, "h": -2147483649, "i": {"x": 1}}})",
       {{"a", 1}},
       7},
      {R"({"version": 9, "values": {"a": 1}})", {{"a", 1}}, 1},
  };
  for (const Case& c : cases) {
    log.Clear();
    WriteFile(path, c.file);
    FileStore store(path);
    Values loaded;
    for (const auto& [key, value] : c.values) loaded[key] = store.GetInt(key, -99);
    EXPECT_EQ(loaded, c.values) << c.file;
    for (const char* absent : {"b", "c", "d", "e", "g", "h", "i"}) {
      if (c.values.count(absent) == 0) {
        EXPECT_FALSE(store.HasKey(absent)) << c.file;
      }
    }
    EXPECT_EQ(log.Count(LogType::Warning), c.warnings) << c.file;
    EXPECT_EQ(log.Count(LogType::Error), 0u) << c.file;
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"store.json"}) << c.file;
  }
}

TEST_F(StoreTest, BrokenFileIsSetAsideAndTheGameStartsFromDefaults) {
  // Here the file as a whole is rejected, unlike a single unusable value. The s suffix on the last
  // row keeps the zero byte; a plain literal would end there and repeat the empty row.
  const std::vector<std::string> broken = {
      "",
      "{\"values\": {\"Mission1\": 1}",
      "[1, 2]",
      "{\"values\": [1]}",
      "{\"values\": {\"Mission1\": 1}} trailing",
      "{\"values\": {\"Mission\xff\": 1}}",
      "\x00\x01\x02"s,
  };
  for (const std::string& text : broken) {
    fs::remove_all(dir.Path());
    fs::create_directory(dir.Path());
    log.Clear();
    WriteFile(path, text);

    FileStore store(path);
    EXPECT_FALSE(store.HasKey("Mission1")) << text;
    const std::vector<std::string> names = FolderNames();
    ASSERT_EQ(names.size(), 1u) << text;
    EXPECT_EQ(names[0].rfind("store.json.broken-", 0), 0u) << names[0];
    const fs::path aside = dir.Path() / names[0];
    EXPECT_EQ(ReadFile(aside), text);
    ASSERT_EQ(log.Count(LogType::Error), 1u) << text;
    EXPECT_NE(log.Records()[0].message.find(path.string()), std::string::npos);
    EXPECT_NE(log.Records()[0].message.find(aside.string()), std::string::npos);

    // The game goes on: the next change writes a fresh store next to the set-aside file.
    store.SetInt("Mission1", 1);
    EXPECT_EQ(FileStore(path).GetInt("Mission1", 0), 1) << text;
    EXPECT_EQ(ReadFile(aside), text);
  }
}

TEST_F(StoreTest, SecondBrokenFileInTheSameSecondDoesNotReplaceTheFirst) {
  WriteFile(path, "first");
  // Braces are needed: with round brackets this would declare a new variable named path. The store
  // lives just for this statement, long enough for its constructor to set the file aside.
  FileStore{path};
  WriteFile(path, "second");
  FileStore{path};
  std::vector<std::string> contents;
  for (const std::string& name : FolderNames()) contents.push_back(ReadFile(dir.Path() / name));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(StoreTest, LeftoverTemporaryFromACrashIsRemoved) {
  WriteFile(path, R"({"version": 1, "values": {"Mission2": 1}})");
  WriteFile(dir.Path() / "store.json.tmp-Ab12Cd", R"({"version": 1, "val)");
  FileStore store(path);
  EXPECT_EQ(store.GetInt("Mission2", 0), 1);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"store.json"});
}

// Ways to make the next write fail, each undone on destruction.
class WriteBlocker {
 public:
  // Blockers are deleted through a pointer to this base.
  virtual ~WriteBlocker() = default;
  // False when this process cannot be stopped from writing this way (root ignores modes).
  virtual bool Engage(const fs::path& folder) = 0;
};

class ReadOnlyFolder : public WriteBlocker {
 public:
  bool Engage(const fs::path& folder) override {
    // Stored before the mode changes, so the destructor restores the folder even when Engage
    // returns false.
    m_Folder = folder;
    ::chmod(folder.c_str(), 0500);
    // Mode 0500 lets the owner read and enter the folder but not create or rename files in it.
    return ::access(folder.c_str(), W_OK) != 0;
  }
  ~ReadOnlyFolder() override {
    if (!m_Folder.empty()) ::chmod(m_Folder.c_str(), 0700);
  }

 private:
  fs::path m_Folder;
};

// A full disk, as far as this process can tell: writes past a few bytes fail.
class FileSizeLimit : public WriteBlocker {
 public:
  bool Engage(const fs::path&) override {
    ::getrlimit(RLIMIT_FSIZE, &m_Old);
    // Going over the limit raises SIGXFSZ, which ends the process by default; when it is ignored,
    // the write fails with an error instead.
    m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = m_Old;
    // Lowers the soft limit alone; the hard limit is untouched, so an unprivileged process may
    // raise it again.
    small.rlim_cur = 16;
    m_Engaged = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    return m_Engaged;
  }
  ~FileSizeLimit() override {
    // The limit goes back before the handler, so the default signal action does not return while
    // the small limit is in force.
    if (m_Engaged) ::setrlimit(RLIMIT_FSIZE, &m_Old);
    if (m_OldHandler != SIG_ERR) std::signal(SIGXFSZ, m_OldHandler);
  }

 private:
  rlimit m_Old{};
  void (*m_OldHandler)(int) = SIG_ERR;
  bool m_Engaged = false;
};

TEST_F(StoreTest, FailedWriteKeepsTheOldFileAndTheValueInMemory) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<WriteBlocker>()> make;
  };
  const std::vector<Case> cases = {
      {"read-only folder", [] { return std::make_unique<ReadOnlyFolder>(); }},
      {"disk full", [] { return std::make_unique<FileSizeLimit>(); }},
  };
  size_t engaged = 0;
  for (const Case& c : cases) {
    fs::remove_all(dir.Path());
    fs::create_directory(dir.Path());
    FileStore store(path);
    store.SetInt("Mission1", 1);
    const std::string before = ReadFile(path);
    log.Clear();
    {
      // Ends with this block: the checks below and the next change run with writing restored.
      std::unique_ptr<WriteBlocker> blocker = c.make();
      // Skipping the row destroys the blocker too, so the folder can be emptied for the next one.
      if (!blocker->Engage(dir.Path())) continue;
      ++engaged;
      store.SetInt("Mission2", 1);
    }
    EXPECT_EQ(store.GetInt("Mission2", 0), 1) << c.name;
    EXPECT_FALSE(store.Saved()) << c.name;
    EXPECT_EQ(log.Count(LogType::Error, "Cannot save the store"), 1u) << c.name;
    EXPECT_EQ(ReadFile(path), before) << c.name;
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"store.json"}) << c.name;

    // Once writing works again, the next change saves the earlier one as well.
    store.SetInt("Sound", 0);
    EXPECT_TRUE(store.Saved()) << c.name;
    EXPECT_EQ(ValuesInFile(), (Values{{"Mission1", 1}, {"Mission2", 1}, {"Sound", 0}}));
  }
  // Root ignores folder modes, but the size limit holds for everyone.
  EXPECT_GE(engaged, 1u);
}

TEST_F(StoreTest, WithoutADataFolderValuesLiveInMemory) {
  // Braces again: with round brackets this would declare a function. Running without a path is a
  // supported mode, so nothing is logged.
  FileStore store{fs::path()};
  store.SetInt("Mission1", 1);
  EXPECT_EQ(store.GetInt("Mission1", 0), 1);
  EXPECT_EQ(log.Records().size(), 0u);
}

}  // namespace
}  // namespace eng
