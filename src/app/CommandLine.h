// The `nudge` command line: what the player, a test or the monkey asked for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nudge {

struct AppOptions {
  bool headless = false;
  std::string script;  // Scenario script to play; empty for none.
  uint64_t seed = 1;
  std::string language;  // BCP 47 tag; empty: the device's (en in scripted runs).
  std::string dataDir;   // Folder of the store; empty: the default for the mode.
  bool fresh = false;    // Start from an empty store.
  std::string scene;     // Scene template; empty: the game's own.
  bool checkAssets = false;
  long long monkey = 0;  // Random inputs to send; 0 for no monkey.
  bool dev = false;      // Developer tools and the full log on stderr.
  bool help = false;

  // A script or the monkey drives the run: fixed frames, simulated services.
  bool Scripted() const { return !script.empty() || monkey > 0; }
};

// Reads the arguments (without the program name). False with `error` set for an
// unknown option, a missing or bad value, or options that exclude each other.
bool ParseCommandLine(const std::vector<std::string>& args, AppOptions& options,
                      std::string& error);

const char* UsageText();

}  // namespace nudge
