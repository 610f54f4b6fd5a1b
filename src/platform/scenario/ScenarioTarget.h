// How a scenario script names a scene object: by a script field (`@m_Field[2]`),
// by the handler its button calls (`#Btn_OpenTable(1)`), by an item or bag slot
// (`item:Key`, `bag:Key`, `bag:big`) or by node names (`path:UIRoot/Mask`), with
// an optional offset in layout units (`+120,-40`).
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace eng {

struct TargetRef {
  enum class Kind { Field, Handler, Item, BagSlot, BagBig, Path };
  // Where the search starts: the loaded mission (fields) or the whole search
  // order (handlers), one named window, or the overlay (`UIRoot`).
  enum class Scope { Default, Window, Overlay };

  Kind kind = Kind::Path;
  Scope scope = Scope::Default;
  std::string window;   // The window's name when scope is Window.
  std::string name;     // Field, handler or item name, or the path.
  int index = -1;       // Field index (`[i]`), -1 when none was given.
  bool hasArg = false;  // `#Name(ARG)`: only handlers called with ARG match.
  std::string arg;
  bool hasOffset = false;
  Vec2 offset;       // Layout units, X right, Y up.
  std::string text;  // As written, for messages.

  // True for the forms only a game can answer (fields, items, the bag, scoped
  // handler searches).
  bool NeedsGame() const;
};

// Parses one target word; false with a message that says what a target looks like.
bool ParseTarget(std::string_view word, TargetRef& out, std::string& error);

// Strict number parsing for script words: the whole word, decimal, finite.
bool ParseScriptNumber(std::string_view word, double& out);
bool ParseScriptInt(std::string_view word, long long& out);

}  // namespace eng
