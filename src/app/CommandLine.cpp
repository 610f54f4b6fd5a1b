/*
 * Turns the argument list into AppOptions in one left-to-right pass driven by two tables: one maps
 * valued options to setters that store and check the text, the other maps flags to the bools they
 * switch on. The pass stops at the first bad argument with a message in error. Options that
 * exclude each other are checked after everything has been read, so their order on the line does
 * not matter. A failed call can leave the options partly filled, so use them only after true.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <functional>
#include <map>

#include "platform/scenario/ScenarioTarget.h"

namespace nudge {

namespace {

constexpr long long kMaxMonkeyInputs = 10'000'000;

// A BCP 47 tag as the game reads it: a 2–8 letter language, then subtags.
bool IsLanguageTag(const std::string& tag) {
  // Each turn checks the piece between two hyphens. For zh-Hans the pieces are 0 to 2 and 3 to 7,
  // and start ends at 8, past the size of 7. The <= lets a trailing hyphen, as in en-, reach a
  // turn with an empty piece, which is refused; an empty tag fails the same way.
  size_t start = 0;
  bool first = true;
  while (start <= tag.size()) {
    size_t end = tag.find('-', start);
    if (end == std::string::npos) end = tag.size();
    const size_t length = end - start;
    if (length < (first ? 2u : 1u) || length > 8) return false;
    for (size_t i = start; i < end; ++i) {
      // The ctype functions need a value that fits unsigned char; a negative plain char would be
      // undefined behaviour.
      const auto c = static_cast<unsigned char>(tag[i]);
      if (first ? !std::isalpha(c) : !std::isalnum(c)) return false;
    }
    first = false;
    start = end + 1;
  }
  return true;
}

bool ParseUnsigned(const std::string& text, uint64_t& out) {
  if (text.empty() || text.size() > 20) return false;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, so the value cannot wrap. At 1844674407370955161 a digit 5 gives
    // the limit 1844674407370955161 and passes, making the largest uint64_t; a 6 gives
    // 1844674407370955160 and is refused.
    if (value > (UINT64_MAX - digit) / 10) return false;
    value = value * 10 + digit;
  }
  out = value;
  return true;
}

}  // namespace

const char* UsageText() {
  return "usage: nudge [--headless] [--script FILE] [--seed N] [--lang CODE] [--data-dir DIR]\n"
         "             [--fresh] [--scene FILE] [--check-assets] [--monkey N] [--dev]\n"
         "\n"
         "  --headless      no window (also the default when there is no display)\n"
         "  --script FILE   play a scenario script; exit 0 all passed, 1 some failed, 2 script "
         "error\n"
         "  --seed N        seed of the random source (default 1)\n"
         "  --lang CODE     device language as a BCP 47 tag (en, de, zh-Hans, ...)\n"
         "  --data-dir DIR  folder of the store (scripted runs default to a fresh temporary one)\n"
         "  --fresh         start from an empty store\n"
         "  --scene FILE    scene template to start from instead of the game's own\n"
         "  --check-assets  check every template and exit 0 (all good) or 1\n"
         "  --monkey N      send N random inputs; exit non-zero on any logged error\n"
         "  --dev           developer tools on, every log line on stderr\n"
         "  --help          this text\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, AppOptions& options,
                      std::string& error) {
  using Setter = std::function<bool(const std::string&)>;
  const std::map<std::string, Setter> valued = {
      {"--script",
       [&](const std::string& v) {
         options.script = v;
         return !v.empty();
       }},
      {"--scene",
       [&](const std::string& v) {
         options.scene = v;
         return !v.empty();
       }},
      {"--data-dir",
       [&](const std::string& v) {
         options.dataDir = v;
         return !v.empty();
       }},
      {"--seed", [&](const std::string& v) { return ParseUnsigned(v, options.seed); }},
      {"--lang",
       [&](const std::string& v) {
         options.language = v;
         return IsLanguageTag(v);
       }},
      {"--monkey",
       [&](const std::string& v) {
         return eng::ParseScriptInt(v, options.monkey) && options.monkey >= 1 &&
                options.monkey <= kMaxMonkeyInputs;
       }},
  };
  const std::map<std::string, bool*> flags = {
      {"--headless", &options.headless},
      {"--fresh", &options.fresh},
      {"--check-assets", &options.checkAssets},
      {"--dev", &options.dev},
      {"--help", &options.help},
      {"-h", &options.help},
  };

  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool inlineValue = false;
    const size_t eq = name.find('=');
    if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
      // Splits at the first equals sign only, so --data-dir=a=b gives the value a=b.
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    if (const auto flag = flags.find(name); flag != flags.end()) {
      if (inlineValue) {
        error = "option " + name + " takes no value";
        return false;
      }
      *flag->second = true;
      continue;
    }
    const auto setter = valued.find(name);
    if (setter == valued.end()) {
      error = name.rfind("-", 0) == 0 ? "unknown option '" + name + "'"
                                      : "unexpected argument '" + name + "'";
      return false;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = "option " + name + " needs a value";
        return false;
      }
      // Takes the next argument whatever it looks like, so in --script --dev the script is named
      // --dev; the ++i keeps it from being read again as an option.
      value = args[++i];
    }
    if (!setter->second(value)) {
      error = "bad value '" + value + "' for " + name;
      return false;
    }
  }

  if (!options.script.empty() && options.monkey > 0) {
    error = "--script and --monkey cannot be combined";
    return false;
  }
  if (options.checkAssets && options.Scripted()) {
    error = "--check-assets runs alone, without --script or --monkey";
    return false;
  }
  return true;
}

}  // namespace nudge
