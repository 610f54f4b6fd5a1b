/*
 * Checks how the per-user data folder is chosen and how temporary folders are created, handed over
 * and removed, using the real file system. The first test feeds UserDataDir a table of override
 * paths and made-up environments through a lambda, so no case has to change the process's own
 * variables. The second takes two temporary folders through a scope, one moved and one kept, and
 * then looks at what is left on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

TEST(UserDataDir, FollowsOverrideThenXdgThenHomeAndCreatesTheFolder) {
  TempFolder root("nudge-paths");
  ASSERT_TRUE(root.Ok());
  const fs::path r = root.Path();
  // A regular file cannot hold a subfolder, so the last case's path file/sub cannot be created.
  std::ofstream(r / "file") << "in the way";

  struct Case {
    const char* name;
    fs::path overrideDir;
    std::map<std::string, std::string> env;
    fs::path expected;  // Empty: no folder, with an error.
  };
  const std::vector<Case> cases = {
      {"override wins",
       r / "cli" / "deep",
       {{"XDG_DATA_HOME", (r / "xdg").string()}},
       r / "cli" / "deep"},
      {"xdg",
       {},
       {{"XDG_DATA_HOME", (r / "xdg").string()}, {"HOME", (r / "home").string()}},
       r / "xdg" / "nudge"},
      {"relative xdg ignored",
       {},
       {{"XDG_DATA_HOME", "rel"}, {"HOME", (r / "home").string()}},
       r / "home" / ".local" / "share" / "nudge"},
      {"empty xdg ignored",
       {},
       {{"XDG_DATA_HOME", ""}, {"HOME", (r / "home2").string()}},
       r / "home2" / ".local" / "share" / "nudge"},
      {"nothing set", {}, {}, {}},
      {"file in the way", r / "file" / "sub", {}, {}},
  };
  for (const Case& c : cases) {
    ScopedLogCapture log;
    // Like getenv, gives null for an unset variable but "" for one set to nothing, so the two stay
    // separate cases.
    const auto env = [&c](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    const fs::path dir = UserDataDir(c.overrideDir, env);
    EXPECT_EQ(dir, c.expected) << c.name;
    EXPECT_EQ(log.Count(LogType::Error), c.expected.empty() ? 1u : 0u) << c.name;
    if (!c.expected.empty()) {
      EXPECT_TRUE(fs::is_directory(c.expected)) << c.name;
    }
  }
}

TEST(TempFolder, IsFreshAndGoesAwayWithItsContents) {
  fs::path kept;
  fs::path moved;
  {
    TempFolder a("nudge-temp");
    TempFolder b("nudge-temp");
    ASSERT_TRUE(a.Ok() && b.Ok());
    EXPECT_NE(a.Path(), b.Path());
    EXPECT_TRUE(fs::is_empty(a.Path()));
    fs::create_directories(a.Path() / "sub");
    std::ofstream(a.Path() / "sub" / "x") << "x";
    moved = a.Path();
    // After the move just one object may delete the folder, so the source must stop reporting Ok.
    TempFolder owner = std::move(a);
    EXPECT_FALSE(a.Ok());
    EXPECT_EQ(owner.Path(), moved);
    kept = b.Path();
    b.Keep();
  }
  EXPECT_FALSE(fs::exists(moved));
  EXPECT_TRUE(fs::exists(kept));
  // Keep leaves the folder behind after the scope, so the test clears it away itself.
  fs::remove_all(kept);
}

}  // namespace
}  // namespace eng
