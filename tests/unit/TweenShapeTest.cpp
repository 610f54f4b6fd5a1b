// Shakes and typed text.
#include <algorithm>
#include <cctype>
#include <set>

#include "TweenFixture.h"
#include "platform/core/Random.h"

namespace eng::tweentest {
namespace {

// One row of the shake table. The flag picks between shaking the angles and shaking the anchored
// position, and the strength is a limit for each axis.
struct ShakeCase {
  const char* name;
  bool rotation;
  Vec3 strength;
  float duration;
  ShakeOptions options;
};

// The shakes the missions use: eraser and pen, the phone's buzz, the ball's wobble.
const ShakeCase kShakes[] = {
    {"eraser", false, {70, 70, 0}, 1, {10, 90, false, true}},
    {"buzz", false, {3, 3, 0}, 2, {100, 90, false, true}},
    {"wobble", true, {0, 0, 90}, 3, {5, 45, false, true}},
    {"snapped, no fade", false, {20, 10, 0}, 1, {10, 180, true, false}},
};

class TweenShake : public TweenTest {};

TEST_F(TweenShake, ShakesStayWithinTheirStrengthAndEndWhereTheyStarted) {
  for (const ShakeCase& c : kShakes) {
    SCOPED_TRACE(c.name);
    const Vec3 start{12.5f, -7.25f, 30.0f};
    // Both are reset for each case. The start is deliberately off whole units, so a snapped shake
    // has to return to a fractional value.
    rect->anchoredPosition = start.XY();
    rect->localEulerAngles = start;
    if (c.rotation) {
      tween::ShakeRotation(*rect, c.duration, c.strength, c.options);
    } else {
      tween::ShakeAnchorPos(*rect, c.duration, c.strength.XY(), c.options);
    }
    Vec3 largest{};
    bool snapped = true;
    const float step = 1.0f / 60.0f;
    // Stops one frame short of the end, because the last frame restores the fractional start and
    // would spoil the snapping check.
    const int frames = static_cast<int>(c.duration * 60.0f) - 1;
    for (int frame = 0; frame < frames; ++frame) {
      engine.Frame(step);
      const Vec3 now = c.rotation ? rect->localEulerAngles : Vec3(rect->anchoredPosition);
      const Vec3 offset = now - (c.rotation ? start : Vec3(start.XY()));
      largest = {std::max(largest.x, std::fabs(offset.x)), std::max(largest.y, std::fabs(offset.y)),
                 std::max(largest.z, std::fabs(offset.z))};
      snapped = snapped && now.x == std::round(now.x) && now.y == std::round(now.y);
    }
    // Within the strength on each axis (rounding may add half a unit), and it moved.
    const float slack = c.options.snapping ? 0.5f : 1e-3f;
    EXPECT_LE(largest.x, c.strength.x + slack);
    EXPECT_LE(largest.y, c.strength.y + slack);
    EXPECT_LE(largest.z, c.strength.z + slack);
    // Guards against a shake that passes the limits by hardly moving: the eraser, with a strength
    // of length 99, has to swing beyond about 24.7.
    EXPECT_GT(largest.Length(), 0.25f * c.strength.Length());
    if (c.options.snapping) {
      EXPECT_TRUE(snapped);
    }
    // Two long frames carry the shake past its end, after which the start must be back exactly.
    Run(0.5f);
    if (c.rotation) {
      EXPECT_EQ(rect->localEulerAngles, start);
    } else {
      EXPECT_EQ(rect->anchoredPosition, start.XY());
    }
  }
}

TEST_F(TweenShake, FadingShakesCalmDown) {
  Vec3 strength{0, 0, 90};
  Random random(5);
  std::vector<Vec3> swings;
  // Builds the path directly, without an engine: 5 swings a second for 3 s make 15.
  BuildShakePath(strength, 3, {5, 45, false, true}, random, swings);
  ASSERT_EQ(swings.size(), 15u);
  // Each swing turns back against the one before and the last ones are small.
  for (size_t i = 1; i < swings.size(); ++i) EXPECT_LT(swings[i].z * swings[i - 1].z, 0.0f);
  // The fade has brought the last of the 15 swings down to a fifteenth of the strength, 6 degrees
  // at most.
  EXPECT_LE(std::fabs(swings.back().z), 90.0f / 15.0f + 1e-3f);
  EXPECT_EQ(SampleShake(swings, 0), Vec3());
  EXPECT_EQ(SampleShake(swings, 1), Vec3());
  // Halfway through the first straight line toward the first swing.
  const Vec3 early = SampleShake(swings, 0.5f / 16.0f);
  // Fifteen swings with rest at both ends make sixteen straight lines, so 0.5 / 16 is the middle
  // of the first.
  EXPECT_NEAR(early.z, swings[0].z * 0.5f, 1e-3f);
}

TEST_F(TweenShake, SameSeedSameShake) {
  // Each call builds a fresh engine, so the seed is the only thing that differs between two runs.
  auto path = [](uint64_t seed) {
    Engine other(EngineConfig{{640, 1136}, seed, "en"});
    RectTransform& piece = other.GetScene().Root().CreateChild("Piece")->Rect();
    tween::ShakeAnchorPos(piece, 1, 70);
    std::vector<Vec2> points;
    for (int i = 0; i < 60; ++i) {
      other.Frame(1.0f / 60.0f);
      points.push_back(piece.anchoredPosition);
    }
    return points;
  };
  EXPECT_EQ(path(7), path(7));
  EXPECT_NE(path(7), path(8));
}

// The flag decides whether tags are recognized; with it off, every character of a tag counts.
struct CountCase {
  const char* text;
  bool richText;
  int characters;
};

TEST(TweenText, CharactersAreCodePointsAndTagsDoNotCount) {
  const CountCase cases[] = {
      {"hello", true, 5},
      {"你好吗", true, 3},
      {"✓", true, 1},
      {"😀 ok", true, 4},
      {"<b>hi</b>", true, 2},
      {"<b>hi</b>", false, 9},
      {"<color=#ff0000>红</color><size=30>字</size>", true, 2},
      {"a<3 b", true, 5},  // Not a tag.
      {"<b unclosed", true, 11},
      {"\xff\xfe", true, 2},  // Broken bytes count one each.
      {"\xe4\xbd", true, 2},  // A cut sequence too.
      {"", true, 0},
  };
  // The two functions must agree. "<b>hi</b>" counts 2 as rich text but 3 + 2 + 4 = 9 as plain
  // text, and a "<" that never closes counts like any other character.
  for (const CountCase& c : cases) {
    EXPECT_EQ(CountCharacters(c.text, c.richText), c.characters) << c.text;
    TypingText parsed;
    ParseTypingText(c.text, c.richText, parsed);
    EXPECT_EQ(parsed.characterCount, c.characters) << c.text;
  }
}

// The old text is what the label showed before typing began.
struct ComposeCase {
  int revealed;
  const char* old;
  const char* expected;
};

TEST(TweenText, RevealsWholeCharactersAndKeepsEveryTag) {
  TypingText target;
  ParseTypingText("<b>你好</b>世界", true, target);
  const ComposeCase cases[] = {
      {0, "", "<b></b>"},
      {1, "", "<b>你</b>"},
      {3, "", "<b>你好</b>世"},
      {4, "", "<b>你好</b>世界"},
      // Typing over an old text: its characters past the typed ones stay, tags dropped.
      {2, "ab<i>cd</i>ef", "<b>你好</b>cdef"},
  };
  // Tags are complete from the first step, even with nothing revealed, so the markup is never left
  // open. In the last row two typed characters replace "ab" and leave "cdef".
  for (const ComposeCase& c : cases) {
    TypingText old;
    ParseTypingText(c.old, true, old);
    // Starts with content to show that the result replaces the string instead of being added to
    // it.
    std::string out = "stale";
    ComposeTypedText(target, c.revealed, nullptr, nullptr, &old, out);
    EXPECT_EQ(out, c.expected) << c.revealed;
  }
}

TEST(TweenText, ScrambledCharactersComeFromThePoolInPlace) {
  TypingText target;
  ParseTypingText("<color=red>ab c</color>", true, target);
  ScramblePool pool;
  MakeScramblePool(ScrambleMode::Numerals, {}, pool);
  Random random(3);
  std::string out;
  ComposeTypedText(target, 1, &pool, &random, nullptr, out);
  // Digits are one byte each, like the letters they stand in for, so the length doesn't change.
  ASSERT_EQ(out.size(), std::string("<color=red>ab c</color>").size());
  // The opening tag fills bytes 0 to 10 and the revealed "a" is byte 11. Bytes 12 and 14 are
  // scrambled, while the space between them stays so that words keep their shape.
  EXPECT_EQ(out.substr(0, 12), "<color=red>a");
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(out[12])));
  EXPECT_EQ(out[13], ' ');
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(out[14])));
  EXPECT_EQ(out.substr(15), "</color>");

  MakeScramblePool(ScrambleMode::Custom, "★ ☆", pool);
  EXPECT_EQ(pool.starts.size(), 2u);  // Whitespace is left out of a pool.
}

// Runs the engine on a seed of its own instead of the fixture's default.
class TweenTyping : public TweenTest {
 public:
  TweenTyping() : TweenTest(42) {}
};

TEST_F(TweenTyping, ALineTypesOutCharacterByCharacter) {
  // The chat box: emptied, then a rich line typed at 0.1 s a character.
  const std::string line = "<b>你好</b>, world";
  const int characters = CountCharacters(line, true);
  // Two characters in bold and seven after them; the duration below depends on this count.
  ASSERT_EQ(characters, 9);
  swatch->text.clear();
  Tween typing =
      tween::TypeTextInto(*swatch, swatch->text, line, 0.1f * static_cast<float>(characters))
          .SetEase(Ease::Linear)
          .OnComplete(Note("typed"));
  Run(0.2f, 0.05f);
  EXPECT_EQ(swatch->text, "<b>你好</b>");
  // At 0.5 s five characters are out: the two bold ones, the comma, the space and the "w".
  Run(0.3f, 0.05f);
  EXPECT_EQ(swatch->text, "<b>你好</b>, w");
  // Complete also fires OnComplete, so a skipped line is reported like one that was typed to its
  // end.
  typing.Complete();  // A tap shows the whole line.
  EXPECT_EQ(swatch->text, line);
  EXPECT_EQ(journal, Journal{"typed"});
}

TEST_F(TweenTyping, ScrambledCheckMarkIsRandomWhileTypingAndExactAtTheEnd) {
  auto typeCheck = [](uint64_t seed) {
    Engine other(EngineConfig{{640, 1136}, seed, "en"});
    Swatch* label = other.GetScene().Root().CreateChild("Label")->AddComponent<Swatch>();
    label->text = "314";
    tween::TypeTextInto(*label, label->text, "✓", 0.5f, {true, ScrambleMode::All, {}});
    std::vector<std::string> shown;
    // Thirty frames cover exactly the 0.5 s duration, so the last entry is the finished text.
    for (int i = 0; i < 30; ++i) {
      other.Frame(1.0f / 60.0f);
      shown.push_back(label->text);
    }
    return shown;
  };
  const std::vector<std::string> shown = typeCheck(42);
  EXPECT_EQ(shown.back(), "✓");
  std::set<std::string> distinct;
  // Leaves out the last frame, which shows the real mark. Before it a single-byte letter or digit
  // stands in its place, and nothing of the old "314" remains.
  for (size_t i = 0; i + 1 < shown.size(); ++i) {
    ASSERT_EQ(shown[i].size(), 1u) << i;
    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(shown[i][0]))) << shown[i];
    distinct.insert(shown[i]);
  }
  EXPECT_GT(distinct.size(), 5u);
  EXPECT_EQ(typeCheck(42), shown);
}

TEST_F(TweenTyping, RewindShowsTheOldTextAgain) {
  swatch->text = "old";
  Tween typing = tween::TypeTextInto(*swatch, swatch->text, "brand new", 0.9f)
                     .SetEase(Ease::Linear)
                     .SetAutoKill(false);
  Run(0.25f);  // Two of nine characters typed over the old text.
  // 0.25 / 0.9 * 9 = 2.5, rounded down to two characters; the old text's third letter still shows
  // behind them.
  EXPECT_EQ(swatch->text, "brd");
  typing.Rewind();
  EXPECT_EQ(swatch->text, "old");
  typing.Complete();
  EXPECT_EQ(swatch->text, "brand new");
}

}  // namespace
}  // namespace eng::tweentest
