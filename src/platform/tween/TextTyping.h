// Typing a label's text out character by character, as pure functions.
//
// A character is one Unicode code point of the UTF-8 text (a byte that is not
// valid UTF-8 counts as one character of its own, so broken text never hangs or
// cuts a sequence). With rich text on, a tag such as <b>, </b>, <color=#ff0000>
// or <size=30> is kept whole, shown from the first frame and never counted: a tag
// is '<', an optional '/', a letter, then letters, digits, '_' or '-', an
// optional '=' value without '<' or '>', and '>'. Anything else is plain text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Random;

// The pool that hidden characters are drawn from while a scrambled text types out.
enum class ScrambleMode { None, All, Uppercase, Lowercase, Numerals, Custom };

// A text split into characters and tags.
struct TypingText {
  struct Piece {
    uint32_t begin = 0;
    uint32_t length = 0;
    bool tag = false;
    bool whitespace = false;  // Space, tab or line break: kept in place when scrambling.
  };
  std::string source;
  std::vector<Piece> pieces;
  int characterCount = 0;  // Pieces that are not tags.
};

void ParseTypingText(std::string_view text, bool richText, TypingText& out);
// The number of characters a player sees: code points, rich-text tags left out.
int CountCharacters(std::string_view text, bool richText);

// The characters scrambled text is drawn from; Custom takes them from `custom`.
struct ScramblePool {
  std::string chars;
  std::vector<uint32_t> starts;  // Byte offset of each character in `chars`.
};
void MakeScramblePool(ScrambleMode mode, std::string_view custom, ScramblePool& out);

// Writes into `out` the target with its first `revealed` characters shown and
// every tag kept. Each hidden character is a random one from `pool` when a pool
// is given (whitespace stays as it is); without a pool the hidden characters are
// left out and the old text's characters from index `revealed` on follow (its
// tags left out), so the new text types over the old one. `out` keeps its
// capacity, so a reserved string is filled without allocating.
void ComposeTypedText(const TypingText& target, int revealed, const ScramblePool* pool,
                      Random* random, const TypingText* oldText, std::string& out);

}  // namespace eng
