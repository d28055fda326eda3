/*
 * Tests the tempo helpers. ParseTempoMark reads a mark such as "h.=40" into a unit index, a dot
 * flag and a count. BeatLength gives a unit's length in EDU, and BeatsPerMinute turns a raw tempo
 * value and a beat length into beats per minute. UnitName writes a unit back as its letter.
 */
#include "fxhost/cli/options/tempo_option.h"

#include <gtest/gtest.h>

namespace fxhost::cli {
namespace {

// unit runs from 0 to 4 over the letters s, e, q, h and w, from sixteenth to whole.
struct Mark {
  const char* name;
  const char* text;
  int unit;
  bool dotted;
  int count;
};

class TempoMarkAccepted : public ::testing::TestWithParam<Mark> {};

TEST_P(TempoMarkAccepted, ReadsUnitDotAndCount) {
  const auto mark = ParseTempoMark(GetParam().text);
  ASSERT_TRUE(mark.ok()) << mark.error();
  EXPECT_EQ(mark->unit, GetParam().unit);
  EXPECT_EQ(mark->dotted, GetParam().dotted);
  EXPECT_EQ(mark->count, GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Texts, TempoMarkAccepted,
                         ::testing::Values(Mark{"Sixteenth", "s=300", 0, false, 300},
                                           Mark{"Eighth", "e=90", 1, false, 90},
                                           Mark{"Quarter", "q=120", 2, false, 120},
                                           Mark{"DottedHalf", "h.=40", 3, true, 40},
                                           Mark{"Whole", "w=20", 4, false, 20},
                                           // Range is the dialog's to judge.
                                           Mark{"OutOfDialogRange", "q=601", 2, false, 601}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever the fault, the message must quote the whole text in single quotes.
class TempoMarkRefused : public ::testing::TestWithParam<const char*> {};

TEST_P(TempoMarkRefused, WithAMessageNamingTheText) {
  const auto mark = ParseTempoMark(GetParam());
  ASSERT_FALSE(mark.ok());
  EXPECT_NE(mark.error().find(std::string("'") + GetParam() + "'"), std::string::npos) << mark.error();
}

// These are refused: an empty text, an unknown letter, a missing '=' or a missing count, a
// non-digit, a sign, a zero count, a double dot and a bare number.
INSTANTIATE_TEST_SUITE_P(Texts, TempoMarkRefused,
                         ::testing::Values("", "x=120", "q120", "q=", "q=12a", "q=-5", "q=+5", "q=0",
                                           "q..=60", "120"));

TEST(TempoArithmetic, BeatsPerMinuteOfRealTempos) {
  // 67108 is a quarter at 60: 67108 * 60000 / (65536 * 1024) = 59.9998...
  EXPECT_NEAR(BeatsPerMinute(67108, BeatLength(2, false)), 60.0, 0.001);
  // The same speed counted in dotted halves (3072 EDU): a third as many beats.
  EXPECT_NEAR(BeatsPerMinute(67108, BeatLength(3, true)), 20.0, 0.001);
  // Lengths double from 256 EDU for a sixteenth to 4096 for a whole, and a dot adds half: a dotted
  // whole is 4096 + 2048 = 6144.
  EXPECT_EQ(BeatLength(0, false), 256);
  EXPECT_EQ(BeatLength(4, true), 6144);
  EXPECT_EQ(BeatLength(9, false), 1024);  // outside the table: a quarter
  EXPECT_EQ(UnitName(3, true), "h.");
}

}  // namespace
}  // namespace fxhost::cli
