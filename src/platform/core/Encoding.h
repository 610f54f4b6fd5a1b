// Byte-level decoders for text that comes from outside the game (network answers,
// files): strict Base64 and UTF-8. They never read past their input and report
// what was wrong instead of guessing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// What a decoder produced: the bytes, or an error that names the offending offset.
struct DecodeResult {
  std::string bytes;
  std::string error;  // Empty on success.
  bool Ok() const { return error.empty(); }
};

// Base64 with the standard alphabet (A-Z a-z 0-9 + /) and '=' padding, strictly:
// - the data is whole groups of four characters; the last group may end in "=" or "==";
//   nothing follows the padding, and the bits the padding leaves over must be zero;
// - space, tab, CR and LF before and after the data are ignored (a server's trailing newline);
// - inside the data only line breaks (LF or CR LF) are ignored, as wrapped encoders write them;
// - anything else (the URL-safe alphabet, a missing pad, a stray byte) is an error.
// Empty input decodes to no bytes.
DecodeResult DecodeBase64(std::string_view text);
std::string EncodeBase64(std::string_view bytes);

// The code point that starts at `offset`, with the length of its sequence. A byte that does
// not begin a well-formed sequence (overlong forms, surrogates, values above U+10FFFF, a
// truncated or stray continuation byte) gives `valid` false and the length of the maximal
// ill-formed prefix (at least 1), so a reader can step over it and go on.
struct Utf8Char {
  char32_t codePoint = 0;
  size_t length = 0;
  bool valid = false;
};
Utf8Char DecodeUtf8At(std::string_view text, size_t offset);

// True when `text` is well-formed UTF-8; otherwise `errorOffset` (if given) gets the offset
// of the first byte that breaks it.
bool IsValidUtf8(std::string_view text, size_t* errorOffset = nullptr);

// Appends the UTF-8 form of `codePoint`; a surrogate or a value above U+10FFFF becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

// Walks the code points of UTF-8 text; each ill-formed part comes out as one U+FFFD.
//   Utf8Iterator it(text);
//   for (char32_t c; it.Next(c);) ...
class Utf8Iterator {
 public:
  static constexpr char32_t kReplacement = 0xFFFD;

  explicit Utf8Iterator(std::string_view text) : m_Text(text) {}
  // The next code point; false at the end of the text.
  bool Next(char32_t& codePoint);
  // Byte offset of the next code point.
  size_t Offset() const { return m_Offset; }

 private:
  std::string_view m_Text;
  size_t m_Offset = 0;
};

}  // namespace eng
