// --part names a part by its id, its number or its name; what matches none,
// or several alike, is refused with the parts there are.
#include "fxhost/cli/options/part_option.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fxhost/base/concat.h"

namespace {

using fxhost::ScorePart;
using fxhost::cli::ChoosePart;

// A quartet whose second violin's id reads like a number, and a part named
// like another part's id.
const std::vector<ScorePart> kParts{
    {"P1", "Violin I", true}, {"3", "Violin II", true}, {"P3", "Viola", true},
    {"P4", "P1", true},       {"P5", "Cello", true},    {"P6", "cello", true},
};

// One accepted text and the zero-based index into kParts that ChoosePart must return. Example: "5"
// is the fifth part, P5 "Cello", at index 4.
struct Chosen {
  const char* name;
  const char* wanted;
  std::size_t index;
};
// Prints only the case's name, so a failing case shows its name instead of the struct's raw bytes.
void PrintTo(const Chosen& c, std::ostream* out) { *out << c.name; }

class PartChosen : public testing::TestWithParam<Chosen> {};

// chosen holds an index on success and a message otherwise; the ASSERT stops before a failed
// result is dereferenced.
TEST_P(PartChosen, IsThePartMeant) {
  const auto chosen = ChoosePart(kParts, GetParam().wanted);
  ASSERT_TRUE(chosen.ok()) << chosen.error();
  EXPECT_EQ(*chosen, GetParam().index);
}

// These cases fix the order of matching. An id wins over a name: "P1" is P1's id and P4's name,
// and index 0 is chosen. An id wins over a number: "3" is the second violin's id, not the third
// part, so index 1 is chosen. An exact name wins over one matched in any case: "cello" chooses
// index 5 even though "Cello" folds to it too. "02" reads as number 2.
const Chosen kChosen[] = {
    {"ById", "P3", 2},
    {"AnIdBeforeAName", "P1", 0},
    {"AnIdBeforeANumber", "3", 1},
    {"ByNumber", "5", 4},
    {"ByNumberWithALeadingZero", "02", 1},
    {"ByName", "Viola", 2},
    {"ByNameWithItsBlanksFolded", " Violin   II ", 1},
    {"ByNameInAnyCase", "VIOLA", 2},
    {"AnExactNameBeforeOneInAnyCase", "cello", 5},
};

INSTANTIATE_TEST_SUITE_P(Part, PartChosen, testing::ValuesIn(kChosen),
                         [](const auto& info) { return std::string(info.param.name); });

// message is the whole expected error and is compared exactly.
struct Refused {
  const char* name;
  const char* wanted;
  std::string message;
};
void PrintTo(const Refused& c, std::ostream* out) { *out << c.name; }

class PartRefused : public testing::TestWithParam<Refused> {};

TEST_P(PartRefused, SaysWhichPartsThereAre) {
  const auto chosen = ChoosePart(kParts, GetParam().wanted);
  ASSERT_FALSE(chosen.ok());
  EXPECT_EQ(chosen.error(), GetParam().message);
}

// Every "no part" message ends with this list: the count, then each part's 1-based number, its id
// and its quoted name.
const std::string kNone =
    "; the score's 6 parts are 1 P1 \"Violin I\", 2 3 \"Violin II\", 3 P3 \"Viola\", 4 P4 \"P1\", 5 P5 "
    "\"Cello\", 6 P6 \"cello\"";

// "CELLO" matches two names once case is folded, so it is refused as ambiguous and lists only
// those two parts. The escape byte in the last case comes back written as \x1B, so the message
// carries no raw control character.
const Refused kRefused[] = {
    {"NoSuchName", "Piano", "no part has the id, number or name \"Piano\"" + kNone},
    {"NumberZero", "0", "no part has the id, number or name \"0\"" + kNone},
    {"NumberPastTheLast", "7", "no part has the id, number or name \"7\"" + kNone},
    {"AnAmbiguousNameInAnyCase", "CELLO",
     "2 parts are named (in any case) \"CELLO\": 5 P5 \"Cello\", 6 P6 \"cello\"; give the id or the number"},
    {"Blanks", "  ", "a part is named by its id, number or name, not by blanks"},
    {"ControlCharactersShownEscaped", "P\x1b[2J", "no part has the id, number or name \"P\\x1B[2J\"" + kNone},
};

INSTANTIATE_TEST_SUITE_P(Part, PartRefused, testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// With 20 parts the list stops after the twelfth and counts the rest, 20 - 12 = 8 more, so P13
// never appears.
TEST(PartOption, ManyPartsAreListedShort) {
  std::vector<ScorePart> orchestra;
  for (int i = 1; i <= 20; ++i) orchestra.push_back({fxhost::Concat({"P", std::to_string(i)}), "", true});
  const auto chosen = ChoosePart(orchestra, "Harp");
  ASSERT_FALSE(chosen.ok());
  EXPECT_NE(chosen.error().find(", 12 P12 and 8 more"), std::string::npos) << chosen.error();
  EXPECT_EQ(chosen.error().find("P13"), std::string::npos) << chosen.error();
}

}  // namespace
