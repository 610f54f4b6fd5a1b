/*
 * Reads the words by which a script names a thing on screen, and the numbers in scripts.
 * ParseTarget first cuts off a trailing offset, then picks a form by prefix (`item:`, `path:`,
 * `bag:`) or by the first `@` or `#`, whose left side is the scope and right side a field or
 * handler. The helpers write a bare reason, and ParseTarget wraps it in a message with the whole
 * word. Nothing is looked up here: a well-formed target may still name something that does not
 * exist.
 */
#include "platform/scenario/ScenarioTarget.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace eng {

namespace {

constexpr const char* kTargetForms =
    "@m_Field, @m_Field[i], Window_X@m_Field, UIRoot@m_Field, #Name, #Name(ARG), Window_X#Name, "
    "UIRoot#Name, item:NAME, bag:NAME, bag:big or path:A/B/C, optionally followed by +DX,DY";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The word in single quotes, for messages.
std::string Quoted(std::string_view word) {
  std::string out;
  out.reserve(word.size() + 2);
  out += '\'';
  out.append(word);
  out += '\'';
  return out;
}

bool IsIdentifier(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    const bool ok = IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    if (!ok) return false;
  }
  return !IsDigit(s.front());
}

// A word shorter than the prefix simply compares unequal, since substr clamps the length.
bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Splits a trailing `+DX,DY` (or `-DX,DY`) off the word. The offset is only
// taken when it is complete, so a name that merely contains a comma stays whole.
bool SplitOffset(std::string_view& word, Vec2& offset) {
  // Works backwards from the last comma. In `#Buy+10,-5` the part after it gives -5, the digits
  // before it give 10, the sign in front of those is `+`, and `#Buy` remains. In `#Buy(1,2)` the
  // tail `2)` is no number, so the word stays whole.
  const size_t comma = word.rfind(',');
  if (comma == std::string_view::npos || comma == 0) return false;
  double dy = 0.0;
  if (!ParseScriptNumber(word.substr(comma + 1), dy)) return false;
  size_t start = comma;
  while (start > 0 && (IsDigit(word[start - 1]) || word[start - 1] == '.')) --start;
  // Either there is no room for a sign or there are no digits before the comma. This also keeps
  // the read of `start - 1` inside the word.
  if (start == 0 || start == comma) return false;
  const char sign = word[start - 1];
  if (sign != '+' && sign != '-') return false;
  double dx = 0.0;
  if (!ParseScriptNumber(word.substr(start, comma - start), dx)) return false;
  if (sign == '-') dx = -dx;
  offset = {static_cast<float>(dx), static_cast<float>(dy)};
  // The word is shortened after every test has passed, so a refused offset leaves it untouched.
  word = word.substr(0, start - 1);
  return true;
}

// An empty prefix means the default scope and `UIRoot` the overlay; any other identifier is taken
// as a window name.
bool ParseScope(std::string_view prefix, TargetRef& out, std::string& error) {
  if (prefix.empty()) {
    out.scope = TargetRef::Scope::Default;
    return true;
  }
  if (!IsIdentifier(prefix)) {
    error = Quoted(prefix) + " is not a window name";
    return false;
  }
  if (prefix == "UIRoot") {
    out.scope = TargetRef::Scope::Overlay;
  } else {
    out.scope = TargetRef::Scope::Window;
    out.window = std::string(prefix);
  }
  return true;
}

bool ParseField(std::string_view body, TargetRef& out, std::string& error) {
  out.kind = TargetRef::Kind::Field;
  const size_t open = body.find('[');
  std::string_view name = body.substr(0, open);
  if (!IsIdentifier(name)) {
    error = Quoted(name) + " is not a field name";
    return false;
  }
  out.name = std::string(name);
  if (open == std::string_view::npos) return true;
  // The body holds at least the `[`, so back() is valid. Once the last character is known to be
  // `]`, the subtraction below cannot wrap: `m_A[3]` has size 6 and open at 3, leaving one digit.
  if (body.back() != ']') {
    error = "a field index is written [i], as in @" + out.name + "[0]";
    return false;
  }
  const std::string_view digits = body.substr(open + 1, body.size() - open - 2);
  long long index = 0;
  // The first-character test refuses `+1` and `-1`, which ParseScriptInt would accept. The index
  // therefore cannot be negative, and the upper bound is the one left to check.
  if (digits.empty() || !IsDigit(digits.front()) || !ParseScriptInt(digits, index) ||
      index > std::numeric_limits<int>::max()) {
    error = "bad field index '" + std::string(digits) + "'";
    return false;
  }
  out.index = static_cast<int>(index);
  return true;
}

bool ParseHandler(std::string_view body, TargetRef& out, std::string& error) {
  out.kind = TargetRef::Kind::Handler;
  const size_t open = body.find('(');
  std::string_view name = body.substr(0, open);
  if (!IsIdentifier(name)) {
    error = Quoted(name) + " is not a handler name";
    return false;
  }
  out.name = std::string(name);
  if (open == std::string_view::npos) return true;
  if (body.back() != ')') {
    error = "a handler argument is written (ARG), as in #" + out.name + "(1)";
    return false;
  }
  out.hasArg = true;
  // Takes what lies between the first `(` and the final `)`. `#Buy()` has an empty argument but
  // sets hasArg, which keeps it distinct from `#Buy`.
  out.arg = std::string(body.substr(open + 1, body.size() - open - 2));
  return true;
}

}  // namespace

bool TargetRef::NeedsGame() const {
  switch (kind) {
    case Kind::Field:
    case Kind::Item:
    case Kind::BagSlot:
    case Kind::BagBig:
      return true;
    case Kind::Handler:
      // A handler without a scope does not need the game; one tied to a window or the overlay
      // does.
      return scope != Scope::Default;
    case Kind::Path:
      return false;
  }
  return false;
}

// Leaves `out` alone on failure.
bool ParseScriptNumber(std::string_view word, double& out) {
  if (word.empty() || word.size() > 64) return false;
  bool digit = false;
  for (char c : word) {
    if (IsDigit(c)) {
      digit = true;
    } else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E') {
      return false;  // Also rules out hex, "inf" and "nan", which strtod would take.
    }
  }
  if (!digit) return false;
  const std::string text(word);
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it, so an old value would look like a
  // failure here.
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  // The end test catches words made of allowed characters in a wrong order, such as `1-2` or `1e`;
  // the range test catches `1e999`.
  if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value)) return false;
  out = value;
  return true;
}

bool ParseScriptInt(std::string_view word, long long& out) {
  if (word.empty() || word.size() > 32) return false;
  size_t i = (word[0] == '+' || word[0] == '-') ? 1 : 0;
  // A lone sign has no digits and is refused.
  if (i == word.size()) return false;
  for (size_t k = i; k < word.size(); ++k) {
    if (!IsDigit(word[k])) return false;
  }
  const std::string text(word);
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno == ERANGE || end != text.c_str() + text.size()) return false;
  out = value;
  return true;
}

bool ParseTarget(std::string_view word, TargetRef& out, std::string& error) {
  out = TargetRef{};
  out.text = std::string(word);
  std::string_view body = word;
  out.hasOffset = SplitOffset(body, out.offset);

  const auto fail = [&](const std::string& why) {
    // `why` may be `error` itself, as in the calls below. That works because the new text is built
    // in full before it is assigned.
    error = "bad target '" + out.text + "': " + why;
    return false;
  };
  const auto named = [&](TargetRef::Kind kind, std::string_view prefix) {
    out.kind = kind;
    out.name = std::string(body.substr(prefix.size()));
    if (out.name.empty()) return fail("a name must follow '" + std::string(prefix) + "'");
    return true;
  };

  // The prefixes are tested before the marks, so an `@` or `#` inside such a name stays part of
  // it.
  if (StartsWith(body, "item:")) return named(TargetRef::Kind::Item, "item:");
  if (StartsWith(body, "path:")) return named(TargetRef::Kind::Path, "path:");
  if (StartsWith(body, "bag:")) {
    if (!named(TargetRef::Kind::BagSlot, "bag:")) return false;
    // The single name `big` is reserved for the other kind; any other name means a slot.
    if (out.name == "big") out.kind = TargetRef::Kind::BagBig;
    return true;
  }

  // The first mark splits the word: `Window_Shop@m_Buy[2]` gives the scope `Window_Shop` and the
  // field `m_Buy[2]`.
  const size_t mark = body.find_first_of("@#");
  if (mark == std::string_view::npos) return fail(std::string("a target is ") + kTargetForms);
  if (!ParseScope(body.substr(0, mark), out, error)) return fail(error);
  const std::string_view rest = body.substr(mark + 1);
  const bool ok = body[mark] == '@' ? ParseField(rest, out, error) : ParseHandler(rest, out, error);
  if (!ok) return fail(error);
  return true;
}

}  // namespace eng
