#include "fxhost/document/measure_numbers.h"

#include <gtest/gtest.h>

namespace fxhost::cli {
namespace {

TEST(MeasureNumbers, IndexesWhenTheScorePrintsNone) {
  const MeasureNumbers numbers;
  EXPECT_EQ(numbers.Label(7), "7");
  EXPECT_EQ(numbers.Resolve("7").value(), 7);
  EXPECT_EQ(numbers.Resolve("#7").value(), 7);
  EXPECT_FALSE(numbers.Resolve("seven").ok());
}

TEST(MeasureNumbers, PrintedNumbersNameAndLabelMeasures) {
  // A pickup "0", then 1 to 3 with "2" printed twice (two endings).
  const MeasureNumbers numbers({"0", "1", "2", "2", "3"});
  EXPECT_EQ(numbers.Label(1), "0 (#1)");
  EXPECT_EQ(numbers.Label(2), "1 (#2)");
  EXPECT_EQ(numbers.Label(6), "#6");  // past the score
  EXPECT_EQ(numbers.Resolve("0").value(), 1);
  EXPECT_EQ(numbers.Resolve("3").value(), 5);
  EXPECT_EQ(numbers.Resolve("#3").value(), 3);
  EXPECT_EQ(numbers.Resolve("2").error(),
            "measure number 2 is printed on measures #3 and #4; write #3 or another of them");
  EXPECT_EQ(
      numbers.Resolve("9").error(),
      "no measure is numbered '9' (the score's numbers run from 0 to 3; write #N for the N-th measure)");
  EXPECT_EQ(numbers.Resolve("#x").error(), "'#x' is not a measure index such as #3");
  EXPECT_EQ(numbers.Name(1), "0");
  EXPECT_EQ(numbers.Name(3), "#3");  // "2" would be ambiguous
  EXPECT_EQ(numbers.Name(6), "#6");
  // Where printed and index agree, the label is the number alone.
  EXPECT_EQ(MeasureNumbers({"1", "2"}).Label(2), "2");
}

}  // namespace
}  // namespace fxhost::cli
