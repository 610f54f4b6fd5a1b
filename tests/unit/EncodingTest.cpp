/*
 * Pins down the Base64 codec and the UTF-8 helpers with exact byte strings. The decoding and
 * validation tests loop over case tables and put the input or the case name in the failure text,
 * while Walk collects what the iterator yields so that a whole result can be compared at once. The
 * round-trip tests feed one half of the API into the other: the encoder into the decoder, and
 * AppendUtf8 into the iterator.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Encoding.h"

namespace eng {
namespace {

using namespace std::string_literals;

struct Base64Case {
  std::string text;
  bool ok;
  std::string bytes;  // Expected bytes when ok.
};

TEST(Base64, DecodesValidAndRejectsInvalid) {
  // Texts and bytes that contain a NUL carry the s suffix, which keeps their full length; a plain
  // literal would end at the first NUL.
  const std::vector<Base64Case> cases = {
      {"", true, ""},
      {"TWFu", true, "Man"},
      {"TWE=", true, "Ma"},
      {"TQ==", true, "M"},
      {"AP8A/+7d", true, "\x00\xff\x00\xff\xee\xdd"s},
      {"+/+/", true, "\xfb\xff\xbf"},
      {"  TWFu\r\n", true, "Man"},
      {"\n\tTWFu TWFu ", false, ""},  // Space inside the data.
      {"TWFu\nTWFu\r\nTQ==\n", true, "ManManM"},
      {"TW\nFu", true, "Man"},    // Line breaks may fall anywhere in the data.
      {"TWFu\rTWFu", false, ""},  // A lone CR is not a line break.
      {"TWF", false, ""},         // Incomplete group, padding required.
      {"TQ", false, ""},
      {"T", false, ""},
      {"TQ=", false, ""},
      {"TQ===", false, ""},
      {"T===", false, ""},
      {"====", false, ""},
      {"=TWF", false, ""},
      {"TQ==TWFu", false, ""},  // Data after padding.
      {"TQ=a", false, ""},
      {"TQ==\nTQ==", false, ""},
      {"TR==", false, ""},  // Leftover bits not zero.
      {"TWF=", false, ""},  // Same bytes as TWE=, with a stray bit.
      {"TWG=", false, ""},
      {"TWFu-_", false, ""},  // URL-safe alphabet.
      {"TW\x00u"s, false, ""},
      {"TW\xc3\xa9u", false, ""},
      {"TWFu\n\n", true, "Man"},
  };
  for (const Base64Case& c : cases) {
    const DecodeResult r = DecodeBase64(c.text);
    EXPECT_EQ(r.Ok(), c.ok) << "input: " << c.text << " error: " << r.error;
    if (c.ok && r.Ok()) {
      EXPECT_EQ(r.bytes, c.bytes) << "input: " << c.text;
    }
  }
}

TEST(Base64, ErrorNamesTheOffset) {
  EXPECT_EQ(DecodeBase64("TWFu*WFu").error, "invalid Base64: unexpected character at offset 4");
  // The offset counts skipped whitespace too: " TWF" is four characters long, so the group is
  // found incomplete at its end, 4.
  EXPECT_EQ(DecodeBase64(" TWF").error, "invalid Base64: incomplete group of four at offset 4");
}

TEST(Base64, EncodeRoundTripsEveryLength) {
  std::string bytes;
  // Lengths 0 to 299 go through each remainder modulo three, and so each amount of padding. The
  // step of 37 is odd, so the low byte takes all 256 values before it repeats.
  for (int i = 0; i < 300; ++i) {
    const DecodeResult r = DecodeBase64(EncodeBase64(bytes));
    ASSERT_TRUE(r.Ok()) << r.error;
    ASSERT_EQ(r.bytes, bytes);
    bytes.push_back(static_cast<char>(i * 37 + 11));
  }
  EXPECT_EQ(EncodeBase64("Ma"), "TWE=");
}

struct Utf8Case {
  const char* name;
  std::string text;
  bool valid;
  // Where the ill-formed sequence starts, not the byte that broke it; compared for invalid cases
  // only.
  size_t errorOffset;
};

TEST(Utf8, ValidatesWellFormedSequencesOnly) {
  const std::vector<Utf8Case> cases = {
      {"empty", "", true, 0},
      {"ascii", "Mission1", true, 0},
      {"nul is a character", "a\x00"s, true, 0},
      {"two bytes", "\xc3\xa9t\xc3\xa9", true, 0},
      {"cjk", "\xe4\xb8\x8b\xe4\xb8\x8d", true, 0},
      {"emoji", "\xf0\x9f\x98\x80", true, 0},
      {"last scalar", "\xf4\x8f\xbf\xbf", true, 0},
      {"before surrogates", "\xed\x9f\xbf", true, 0},
      {"after surrogates", "\xee\x80\x80", true, 0},
      {"lone continuation", "a\x80", false, 1},
      {"overlong slash C0", "\xc0\xaf", false, 0},
      {"overlong C1", "\xc1\xbf", false, 0},
      {"overlong three", "\xe0\x80\xaf", false, 0},
      {"overlong four", "\xf0\x80\x80\xaf", false, 0},
      {"surrogate high", "ab\xed\xa0\x80", false, 2},
      {"surrogate low", "\xed\xbf\xbf", false, 0},
      {"above U+10FFFF", "\xf4\x90\x80\x80", false, 0},
      {"F5 lead", "\xf5\x80\x80\x80", false, 0},
      {"FF byte", "\xff", false, 0},
      {"truncated two at end", "ok\xc3", false, 2},
      {"truncated four at end", "\xf0\x9f\x98", false, 0},
      {"ascii in a sequence", "\xe4\x41\x8b", false, 0},
  };
  for (const Utf8Case& c : cases) {
    // Lies beyond the end of each text, so an offset left unwritten fails the comparison.
    size_t offset = 999;
    EXPECT_EQ(IsValidUtf8(c.text, &offset), c.valid) << c.name;
    if (!c.valid) {
      EXPECT_EQ(offset, c.errorOffset) << c.name;
    }
  }
}

std::u32string Walk(std::string_view text) {
  std::u32string out;
  Utf8Iterator it(text);
  // Ends on Next's result rather than on the value of c, so a U+0000 in the text would be
  // collected too.
  for (char32_t c = 0; it.Next(c);) out.push_back(c);
  return out;
}

TEST(Utf8, IteratorReplacesEachMaximalIllFormedPartOnce) {
  EXPECT_EQ(Walk("a\xc3\xa9\xe4\xb8\x8b\xf0\x9f\x98\x80"), U"a\u00e9\u4e0b\U0001F600");
  // A truncated sequence is one replacement; a byte that cannot start one is another.
  EXPECT_EQ(Walk("\xf0\x9f\x98"
                 "a"),
            U"\uFFFDa");
  // ED cannot be followed by A0, so each of the three bytes is replaced by itself. The literal is
  // split because "b" would otherwise be read as another hex digit.
  EXPECT_EQ(Walk("\xed\xa0\x80"
                 "b"),
            U"\uFFFD\uFFFD\uFFFDb");
  EXPECT_EQ(Walk("\xe4\xb8"), U"\uFFFD");
  EXPECT_EQ(Walk("\x80\x80"), U"\uFFFD\uFFFD");
}

TEST(Utf8, AppendRoundTripsThroughTheIterator) {
  // Takes in both sides of the length boundaries: U+07FF is the last two-byte point, U+0800 the
  // first of three, U+10000 the first of four.
  const std::u32string points = U"A\u00e9\u07ff\u0800\uffff\U00010000\U0010FFFF";
  std::string text;
  for (char32_t c : points) AppendUtf8(text, c);
  EXPECT_TRUE(IsValidUtf8(text));
  EXPECT_EQ(Walk(text), points);

  std::string bad;
  AppendUtf8(bad, 0xD800);
  AppendUtf8(bad, 0x110000);
  // Exactly two replacements: a surrogate written out as its three raw bytes would have given
  // three by itself.
  EXPECT_EQ(Walk(bad), U"\uFFFD\uFFFD");
}

}  // namespace
}  // namespace eng
