/*
 * Splits UTF-8 text into pieces, each a rich-text tag or one character, and rebuilds a partly
 * revealed string from them. ParseTypingText runs once per text and stores byte offsets into its
 * own copy of the source; ComposeTypedText can then build any frame from those pieces without
 * parsing again. MakeScramblePool prepares the characters that stand in for hidden ones. All the
 * scanning loops step by TagLength or CodePointLength, so they agree on where a character begins.
 */
#include "platform/tween/TextTyping.h"

#include <algorithm>

#include "platform/core/Random.h"

namespace eng {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameChar(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-'; }

// Length of the tag starting at text[at] ('<'), or 0 when it is not a tag.
size_t TagLength(std::string_view text, size_t at) {
  // "<b>" gives 3 and "<color=#ff0000>" gives 15, while "<3" and "</>" give 0 because no letter
  // follows. Every index is checked against the size first, so a '<' at the very end is plain
  // text.
  size_t i = at + 1;
  if (i < text.size() && text[i] == '/') ++i;
  if (i >= text.size() || !IsLetter(text[i])) return 0;
  while (i < text.size() && IsNameChar(text[i])) ++i;
  if (i < text.size() && text[i] == '=') {
    ++i;
    while (i < text.size() && text[i] != '<' && text[i] != '>') ++i;
  }
  // An unclosed tag, or a value cut short by another '<', ends up here and returns 0, so its '<'
  // is typed as an ordinary character.
  if (i >= text.size() || text[i] != '>') return 0;
  return i + 1 - at;
}

// Bytes of the UTF-8 sequence starting at text[at]; 1 for a byte that does not
// start a valid sequence.
size_t CodePointLength(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t length = 1;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII. The result
  // is never 0, which is what keeps the callers' loops moving forward.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return 1;
  }
  // A sequence cut off by the end of the text counts as single bytes, so the reads below stay
  // inside the view.
  if (at + length > text.size()) return 1;
  for (size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

bool IsWhitespace(std::string_view text, size_t at, size_t length) {
  if (length != 1) return false;
  const char c = text[at];
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void AppendPiece(const TypingText& text, const TypingText::Piece& piece, std::string& out) {
  out.append(text.source, piece.begin, piece.length);
}

void AppendRandom(const ScramblePool& pool, Random& random, std::string& out) {
  const int count = static_cast<int>(pool.starts.size());
  // The pool must not be empty; ComposeTypedText checks that before it calls here.
  const auto index = static_cast<size_t>(random.RangeInt(0, count));
  const uint32_t begin = pool.starts[index];
  // A character ends where the next one starts, and the last one ends with the string. For the
  // pool "aé" the starts are 0 and 1 and the size is 3, so index 1 copies two bytes.
  const uint32_t end = index + 1 < pool.starts.size() ? pool.starts[index + 1]
                                                      : static_cast<uint32_t>(pool.chars.size());
  out.append(pool.chars, begin, end - begin);
}

}  // namespace

void ParseTypingText(std::string_view text, bool richText, TypingText& out) {
  out.source.assign(text);
  out.pieces.clear();
  out.characterCount = 0;
  size_t i = 0;
  while (i < text.size()) {
    TypingText::Piece piece;
    // Pieces hold offsets rather than views, so they stay valid when the TypingText is moved or
    // copied.
    piece.begin = static_cast<uint32_t>(i);
    const size_t tag = richText && text[i] == '<' ? TagLength(text, i) : 0;
    if (tag > 0) {
      piece.length = static_cast<uint32_t>(tag);
      piece.tag = true;
    } else {
      const size_t length = CodePointLength(text, i);
      piece.length = static_cast<uint32_t>(length);
      piece.whitespace = IsWhitespace(text, i, length);
      ++out.characterCount;
    }
    out.pieces.push_back(piece);
    i += piece.length;
  }
}

int CountCharacters(std::string_view text, bool richText) {
  int count = 0;
  size_t i = 0;
  while (i < text.size()) {
    // This must split text exactly as ParseTypingText does, or the count would differ from
    // characterCount.
    const size_t tag = richText && text[i] == '<' ? TagLength(text, i) : 0;
    if (tag > 0) {
      i += tag;
      continue;
    }
    i += CodePointLength(text, i);
    ++count;
  }
  return count;
}

void MakeScramblePool(ScrambleMode mode, std::string_view custom, ScramblePool& out) {
  static constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
  static constexpr std::string_view kDigits = "0123456789";
  out.chars.clear();
  out.starts.clear();
  switch (mode) {
    case ScrambleMode::None:
      break;
    case ScrambleMode::All:
      out.chars.append(kUpper).append(kLower).append(kDigits);
      break;
    case ScrambleMode::Uppercase:
      out.chars.assign(kUpper);
      break;
    case ScrambleMode::Lowercase:
      out.chars.assign(kLower);
      break;
    case ScrambleMode::Numerals:
      out.chars.assign(kDigits);
      break;
    case ScrambleMode::Custom:
      // Tags mean nothing in a pool; whitespace would make the text look short.
      for (size_t i = 0; i < custom.size();) {
        const size_t length = CodePointLength(custom, i);
        // Repeats are kept, so a character listed twice takes two slots in the pool.
        if (!IsWhitespace(custom, i, length)) out.chars.append(custom.substr(i, length));
        i += length;
      }
      break;
  }
  // For None the string is still empty, so no starts are added and ComposeTypedText treats the
  // pool as absent.
  for (size_t i = 0; i < out.chars.size();) {
    out.starts.push_back(static_cast<uint32_t>(i));
    i += CodePointLength(out.chars, i);
  }
}

void ComposeTypedText(const TypingText& target, int revealed, const ScramblePool* pool,
                      Random* random, const TypingText* oldText, std::string& out) {
  out.clear();
  const bool scramble = pool != nullptr && random != nullptr && !pool->starts.empty();
  int index = 0;
  for (const TypingText::Piece& piece : target.pieces) {
    if (piece.tag) {
      AppendPiece(target, piece, out);
      continue;
    }
    // Tags do not advance index, so revealed counts characters only. With "Hi you" and revealed 1,
    // scrambling gives "H", a random character, the space, then three random ones.
    if (index < revealed || (scramble && piece.whitespace)) {
      AppendPiece(target, piece, out);
    } else if (scramble) {
      AppendRandom(*pool, *random, out);
    }
    ++index;
  }
  if (scramble || oldText == nullptr) return;
  int oldIndex = 0;
  for (const TypingText::Piece& piece : oldText->pieces) {
    if (piece.tag) continue;
    // With target "Hello", old text "Goodbye" and revealed 2, the result is "He" followed by
    // "odbye". The old characters come after all of the target's tags, closing ones included.
    if (oldIndex >= revealed) AppendPiece(*oldText, piece, out);
    ++oldIndex;
  }
}

}  // namespace eng
