/*
 * Converts between bytes and Base64 text and between code points and UTF-8. DecodeBase64 collects
 * sextets in groups of four, which EmitGroup turns into bytes; the first fault ends the decode.
 * DecodeUtf8At holds the rules for well-formed sequences, and IsValidUtf8 and Utf8Iterator rely on
 * its verdict and step on by the length it reports.
 */
#include "platform/core/Encoding.h"

#include <cstdint>

namespace eng {

namespace {

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for '=' as well, so the decoder has to deal with padding before it asks for a value.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool IsOuterSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Builds a fresh result, so bytes decoded before the fault are not handed out with the error.
DecodeResult Base64Error(std::string what, size_t offset) {
  DecodeResult result;
  result.error = "invalid Base64: " + what + " at offset " + std::to_string(offset);
  return result;
}

// Appends the bytes of one complete group of four sextets, `pads` of them padding.
void EmitGroup(const int (&group)[4], int pads, std::string& out) {
  // The first sextet is the highest: "TWFu" is 19, 22, 5 and 46, which make 0x4D616E, the bytes of
  // "Man".
  const uint32_t bits = (static_cast<uint32_t>(group[0]) << 18) |
                        (static_cast<uint32_t>(group[1]) << 12) |
                        (static_cast<uint32_t>(group[2]) << 6) | static_cast<uint32_t>(group[3]);
  out.push_back(static_cast<char>((bits >> 16) & 0xFF));
  if (pads < 2) out.push_back(static_cast<char>((bits >> 8) & 0xFF));
  if (pads < 1) out.push_back(static_cast<char>(bits & 0xFF));
}

bool InRange(unsigned char c, unsigned char lo, unsigned char hi) { return c >= lo && c <= hi; }

}  // namespace

DecodeResult DecodeBase64(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsOuterSpace(text[begin])) ++begin;
  while (end > begin && IsOuterSpace(text[end - 1])) --end;

  DecodeResult result;
  result.bytes.reserve((end - begin) / 4 * 3);
  int group[4] = {0, 0, 0, 0};
  int filled = 0;
  int pads = 0;
  for (size_t i = begin; i < end; ++i) {
    const char c = text[i];
    // A break may fall in the middle of a group, because `filled` carries over. After a pad, a
    // break is no longer skipped and ends in an error.
    if (c == '\n' && pads == 0) continue;
    if (c == '\r' && pads == 0 && i + 1 < end && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    if (c == '=') {
      // One sextet has 6 bits, too few for a byte, so a group needs two data characters before its
      // first pad.
      if (filled < 2) return Base64Error("padding too early in a group", i);
      ++pads;
      group[filled++] = 0;
    } else {
      const int value = Base64Value(c);
      if (value < 0) return Base64Error("unexpected character", i);
      if (pads > 0) return Base64Error("data after padding", i);
      group[filled++] = value;
    }
    if (filled < 4) continue;
    // Padding leaves the low bits of the last data character unused; they must be zero,
    // otherwise two different texts would decode to the same bytes.
    if ((pads == 1 && (group[2] & 0x3) != 0) || (pads == 2 && (group[1] & 0xF) != 0)) {
      // "QQ==" passes, as Q is 16 and its low four bits are zero; "QR==" fails on R, which is 17.
      return Base64Error("non-zero bits before the padding", i);
    }
    EmitGroup(group, pads, result.bytes);
    filled = 0;
    // Outer whitespace was trimmed beforehand, so a padded group has to finish exactly at `end`.
    if (pads > 0 && i + 1 != end) return Base64Error("data after padding", i + 1);
  }
  if (filled != 0) return Base64Error("incomplete group of four", end);
  return result;
}

std::string EncodeBase64(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The cast to unsigned char comes first, since a negative char would sign-extend over the
    // higher bits.
    const uint32_t bits = (static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16) |
                          (static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8) |
                          static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 2]));
    out.push_back(kBase64Alphabet[(bits >> 18) & 63]);
    out.push_back(kBase64Alphabet[(bits >> 12) & 63]);
    out.push_back(kBase64Alphabet[(bits >> 6) & 63]);
    out.push_back(kBase64Alphabet[bits & 63]);
  }
  const size_t rest = bytes.size() - i;
  if (rest == 0) return out;
  // The missing bytes count as zero, which gives the zero spare bits the decoder insists on. A
  // lone 'M' (0x4D) becomes sextets 19 and 16, hence "TQ==".
  uint32_t bits = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
  if (rest == 2) bits |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
  out.push_back(kBase64Alphabet[(bits >> 18) & 63]);
  out.push_back(kBase64Alphabet[(bits >> 12) & 63]);
  out.push_back(rest == 2 ? kBase64Alphabet[(bits >> 6) & 63] : '=');
  out.push_back('=');
  return out;
}

Utf8Char DecodeUtf8At(std::string_view text, size_t offset) {
  Utf8Char result;
  // Here the length stays 0, so a loop that steps by it must test for the end first, as both
  // callers below do.
  if (offset >= text.size()) return result;
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[offset + k]); };
  const unsigned char lead = byte(0);
  // Set before the checks, so that every failure from here on still moves a reader forward by a
  // byte.
  result.length = 1;
  if (lead < 0x80) {
    result.codePoint = lead;
    result.valid = true;
    return result;
  }

  // The well-formed sequences: the lead byte fixes the length and the range of the
  // second byte, which is what excludes overlongs, surrogates and values past U+10FFFF.
  size_t length = 0;
  unsigned char secondLo = 0x80;
  unsigned char secondHi = 0xBF;
  char32_t value = 0;
  if (InRange(lead, 0xC2, 0xDF)) {
    length = 2;
    value = lead & 0x1Fu;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    length = 3;
    value = lead & 0x0Fu;
    // A second byte below 0xA0 would spell a value under 0x800, which fits in two bytes.
    if (lead == 0xE0) secondLo = 0xA0;
    if (lead == 0xED) secondHi = 0x9F;
  } else if (InRange(lead, 0xF0, 0xF4)) {
    length = 4;
    value = lead & 0x07u;
    if (lead == 0xF0) secondLo = 0x90;
    // F4 8F BF BF is U+10FFFF, so a second byte of 0x90 would already be too large.
    if (lead == 0xF4) secondHi = 0x8F;
  } else {
    return result;
  }

  for (size_t k = 1; k < length; ++k) {
    if (offset + k >= text.size()) return result;
    const unsigned char c = byte(k);
    const bool fits = k == 1 ? InRange(c, secondLo, secondHi) : InRange(c, 0x80, 0xBF);
    if (!fits) return result;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    value = (value << 6) | (c & 0x3Fu);
    // Counts only accepted bytes. E2 82 followed by 'A' fails with length 2, so the 'A' is read
    // afresh as the next character.
    result.length = k + 1;
  }
  result.codePoint = value;
  result.valid = true;
  return result;
}

bool IsValidUtf8(std::string_view text, size_t* errorOffset) {
  size_t offset = 0;
  while (offset < text.size()) {
    // Plain ASCII runs are the common case in game data; skip them byte by byte.
    if (static_cast<unsigned char>(text[offset]) < 0x80) {
      ++offset;
      continue;
    }
    const Utf8Char c = DecodeUtf8At(text, offset);
    if (!c.valid) {
      // This is where the ill-formed sequence starts, even if a later byte in it is the one that
      // does not fit. On success errorOffset is left untouched.
      if (errorOffset != nullptr) *errorOffset = offset;
      return false;
    }
    offset += c.length;
  }
  return true;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
    codePoint = Utf8Iterator::kReplacement;
  }
  const auto put = [&out](uint32_t bits) { out.push_back(static_cast<char>(bits)); };
  const uint32_t c = codePoint;
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    // U+00E9 splits into 3 and 0x29 and becomes C3 A9.
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

bool Utf8Iterator::Next(char32_t& codePoint) {
  if (m_Offset >= m_Text.size()) return false;
  const Utf8Char c = DecodeUtf8At(m_Text, m_Offset);
  codePoint = c.valid ? c.codePoint : kReplacement;
  m_Offset += c.length;
  return true;
}

}  // namespace eng
