/*
 * Checks how scenario text becomes data, with no engine or runner involved. The tests cover one
 * line split into words, one word read as a target or a number, and a whole script turned into
 * commands with line numbers. The functions under test return false on bad input and fill results
 * owned by the caller, so the tables use a new result for each row.
 */
#include <gtest/gtest.h>

#include "platform/scenario/ScenarioScript.h"
#include "platform/scenario/ScenarioTarget.h"

namespace eng {
namespace {

TEST(ScenarioScript, SplitsWordsWithQuotesAndEscapes) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  // Quotes may open in the middle of a word and are dropped, so #Open("Panel A")+1,2 stays one
  // word. An empty pair still yields a word. Inside quotes a backslash escapes a quote or another
  // backslash, but before the b of a\b it is kept as it stands.
  const Case cases[] = {
      {"tap  #Btn_A\t", {"tap", "#Btn_A"}},
      {"expect text #T \"Language Not Found\"", {"expect", "text", "#T", "Language Not Found"}},
      {"expect text #T \"\"", {"expect", "text", "#T", ""}},
      {R"(expect log "say \"hi\" \\ ok")", {"expect", "log", R"(say "hi" \ ok)"}},
      {R"(tap #Open("Panel A")+1,2)", {"tap", "#Open(Panel A)+1,2"}},
      {R"(expect log "a\b")", {"expect", "log", R"(a\b)"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words;
    std::string error;
    ASSERT_TRUE(SplitScriptWords(c.line, words, error)) << c.line;
    EXPECT_EQ(words, c.words) << c.line;
  }
  std::vector<std::string> words;
  std::string error;
  EXPECT_FALSE(SplitScriptWords("expect text #T \"open", words, error));
}

TEST(ScenarioScript, ParsesTargetForms) {
  struct Case {
    const char* word;
    TargetRef::Kind kind;
    TargetRef::Scope scope;
    const char* window;
    const char* name;
    int index;
    bool hasArg;
    const char* arg;
  };
  using K = TargetRef::Kind;
  using S = TargetRef::Scope;
  // The first @ or # splits scope from name, so those inside an argument, as in (a@b#c), stay
  // text. UIRoot means the overlay in front of such a sign; after path: it is an ordinary name.
  // The word big after bag: has a kind of its own, while Hammer there is a slot. An index of -1
  // means that none was written.
  const Case cases[] = {
      {"@m_Door", K::Field, S::Default, "", "m_Door", -1, false, ""},
      {"@m_Keys[12]", K::Field, S::Default, "", "m_Keys", 12, false, ""},
      {"Window_Bag@m_Slots[0]", K::Field, S::Window, "Window_Bag", "m_Slots", 0, false, ""},
      {"UIRoot@m_CWGo", K::Field, S::Overlay, "", "m_CWGo", -1, false, ""},
      {"#Btn_OpenTable(1)", K::Handler, S::Default, "", "Btn_OpenTable", -1, true, "1"},
      {"#Open", K::Handler, S::Default, "", "Open", -1, false, ""},
      {"Window_Start#Btn_Go(a@b#c)", K::Handler, S::Window, "Window_Start", "Btn_Go", -1, true,
       "a@b#c"},
      {"UIRoot#Btn_CWYes", K::Handler, S::Overlay, "", "Btn_CWYes", -1, false, ""},
      {"item:Key", K::Item, S::Default, "", "Key", -1, false, ""},
      {"bag:Hammer", K::BagSlot, S::Default, "", "Hammer", -1, false, ""},
      {"bag:big", K::BagBig, S::Default, "", "big", -1, false, ""},
      {"path:UIRoot/Mask,Top", K::Path, S::Default, "", "UIRoot/Mask,Top", -1, false, ""},
  };
  for (const Case& c : cases) {
    TargetRef t;
    std::string error;
    ASSERT_TRUE(ParseTarget(c.word, t, error)) << c.word << ": " << error;
    EXPECT_EQ(t.kind, c.kind) << c.word;
    EXPECT_EQ(t.scope, c.scope) << c.word;
    EXPECT_EQ(t.window, c.window) << c.word;
    EXPECT_EQ(t.name, c.name) << c.word;
    EXPECT_EQ(t.index, c.index) << c.word;
    EXPECT_EQ(t.hasArg, c.hasArg) << c.word;
    EXPECT_EQ(t.arg, c.arg) << c.word;
    EXPECT_FALSE(t.hasOffset) << c.word;
  }
}

TEST(ScenarioScript, SplitsOffsetsOnlyWhenComplete) {
  struct Case {
    const char* word;
    const char* name;
    bool hasOffset;
    float dx, dy;
  };
  // An offset needs a leading sign, a number, a comma and a second number, which may have its own
  // sign: -5.5,+3 gives dx -5.5 and dy 3. Anything less stays part of the name, as +x,3 and ,3 do.
  // The row with +0,0 shows that hasOffset is kept apart from a zero shift.
  const Case cases[] = {
      {"@m_PanelTrans+120,-40", "m_PanelTrans", true, 120, -40},
      {"#Btn_A(2)-5.5,+3", "Btn_A", true, -5.5f, 3},
      {"path:A/B+0,0", "A/B", true, 0, 0},
      {"path:A/B+x,3", "A/B+x,3", false, 0, 0},
      {"path:A/B,3", "A/B,3", false, 0, 0},
  };
  for (const Case& c : cases) {
    TargetRef t;
    std::string error;
    ASSERT_TRUE(ParseTarget(c.word, t, error)) << c.word << ": " << error;
    EXPECT_EQ(t.name, c.name) << c.word;
    EXPECT_EQ(t.hasOffset, c.hasOffset) << c.word;
    EXPECT_FLOAT_EQ(t.offset.x, c.dx) << c.word;
    EXPECT_FLOAT_EQ(t.offset.y, c.dy) << c.word;
  }
}

TEST(ScenarioScript, RejectsBadTargets) {
  // These lack a prefix or a name, leave a bracket open, hold a space, start a name with a digit,
  // or have an index that is no number, negative or too large for an int (99999999999 against
  // 2147483647).
  for (const char* word :
       {"Btn_A", "@", "@m_Keys[x]", "@m_Keys[-1]", "@m_Keys[1", "#", "#Btn(1",
        "item:", "path:", "bag:", "Window Bag@m_X", "@9lives", "@m_Keys[99999999999]"}) {
    TargetRef t;
    std::string error;
    EXPECT_FALSE(ParseTarget(word, t, error)) << word;
    EXPECT_NE(error.find(word), std::string::npos) << error;
  }
}

TEST(ScenarioScript, NumbersAreWholeWordsAndFinite) {
  for (const char* good : {"0", "-1.5", "+2", "1e3", ".5"}) {
    double v = 0;
    EXPECT_TRUE(ParseScriptNumber(good, v)) << good;
  }
  // strtod alone would take several of these: it skips leading space, reads nan, inf and hex, and
  // stops quietly at trailing text such as the s of 3s. The parser must refuse them, and also
  // 1e999, which overflows to infinity.
  for (const char* bad :
       {"", "nan", "inf", "-inf", "1e999", "0x10", "1.2.3", "3s", " 1", "-", "e"}) {
    double v = 0;
    EXPECT_FALSE(ParseScriptNumber(bad, v)) << bad;
  }
  long long n = 0;
  EXPECT_TRUE(ParseScriptInt("-42", n));
  EXPECT_EQ(n, -42);
  EXPECT_FALSE(ParseScriptInt("4.0", n));
  EXPECT_FALSE(ParseScriptInt("99999999999999999999", n));
}

TEST(ScenarioScript, ReportsTheLineOfTheFirstError) {
  struct Case {
    const char* source;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"# c\n\nwait 1\njump 3\n", 4, "unknown command 'jump'"},
      {"wait soon", 1, "bad number 'soon'"},
      {"wait -1", 1, "seconds must be between 0"},
      {"wait 99999", 1, "seconds must be between 0"},
      {"frames 1.5", 1, "bad frame count '1.5'"},
      {"tap", 1, "usage: tap TARGET"},
      {"tap Btn", 1, "bad target 'Btn'"},
      {"expect alpha #A x", 1, "bad number 'x' for alpha"},
      {"expect active #A maybe", 1, "expected 'yes' or 'no', got 'maybe'"},
      {"expect weather sunny", 1, "unknown expectation 'weather'"},
      {"store set Key 1.5", 1, "bad store value '1.5'"},
      {"store set Key 3000000000", 1, "bad store value"},
      {"store grow Key", 1, "unknown store command 'grow'"},
      {"expect event Done level", 1, "bad event parameter 'level'"},
      {"screenshot shot.jpg", 1, "a screenshot is a .png file"},
      {"mark", 1, "usage: mark TARGET"},
      {"mark Btn", 1, "bad target 'Btn'"},
      {"  \r\nexpect text #A \"open\r\n", 2, "not closed"},
  };
  for (const Case& c : cases) {
    ParsedScript script;
    ScriptError error;
    ASSERT_FALSE(ParseScenario(c.source, script, error)) << c.source;
    EXPECT_EQ(error.line, c.line) << c.source;
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
  }
}

TEST(ScenarioScript, ParsesCommandsWithTheirValues) {
  const char* source =
      "\xEF\xBB\xBF# A walkthrough, saved with a byte-order mark and CRLF line ends\r\n"
      "#  scene:  ../fixtures/scene/Fixture.json \n"
      "# scene: ignored.json\n"
      "drag #Btn_Pic(3)+10,-20 50 -60\n"
      "drag path:A 1 2 0.5\n"
      "store set Mission1 7\n"
      "expect store Mission1 missing\n"
      "expect event LevelDone level=3 tries=-1\n"
      "expect color #A 1 0.5 0 1\n"
      "start Mission3\n"
      "expect bag\n";
  ParsedScript script;
  ScriptError error;
  ASSERT_TRUE(ParseScenario(source, script, error)) << error.message;
  ASSERT_EQ(script.commands.size(), 8u);
  EXPECT_EQ(script.scene, "../fixtures/scene/Fixture.json");
  const auto& drag = script.commands[0];
  EXPECT_EQ(drag.line, 4);
  EXPECT_EQ(drag.kind, CommandKind::Drag);
  EXPECT_EQ(drag.target.arg, "3");
  // The third number may be left out and is then 0.3.
  EXPECT_EQ(drag.numbers, (std::vector<float>{50, -60, 0.3f}));
  EXPECT_EQ(script.commands[1].numbers, (std::vector<float>{1, 2, 0.5f}));
  EXPECT_EQ(script.commands[2].kind, CommandKind::StoreSet);
  EXPECT_EQ(script.commands[2].value, "Mission1");
  EXPECT_EQ(script.commands[2].count, 7);
  // The word missing clears yes: the claim is that the key is absent.
  EXPECT_FALSE(script.commands[3].yes);
  EXPECT_EQ(script.commands[4].params,
            (std::vector<std::pair<std::string, int>>{{"level", 3}, {"tries", -1}}));
  EXPECT_EQ(script.commands[5].Claim(), "color #A 1 0.5 0 1");
  EXPECT_EQ(script.commands[6].kind, CommandKind::Game);
  EXPECT_EQ(script.commands[7].expect, ExpectKind::Game);
  // The arguments of game commands are not checked at this stage: a bare expect bag parses, with
  // an empty list.
  EXPECT_TRUE(script.commands[7].args.empty());
}

}  // namespace
}  // namespace eng
