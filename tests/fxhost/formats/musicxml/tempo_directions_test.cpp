// fxhost's ids on the directions it writes: what it reads back as its own,
// and what it leaves alone as another program's.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "fxhost/formats/musicxml/tempo_directions.h"

namespace {

using fxhost::musicxml::ParseWrittenId;
using fxhost::musicxml::WrittenId;
using fxhost::musicxml::WrittenIdText;

struct IdCase {
  const char* name;
  const char* id;
  std::optional<WrittenId> read;  // empty: not fxhost's
};

class WrittenIdTest : public testing::TestWithParam<IdCase> {};

TEST_P(WrittenIdTest, ReadsOnlyWhatFxhostWrites) {
  const IdCase& c = GetParam();
  const std::optional<WrittenId> read = ParseWrittenId(c.id);
  ASSERT_EQ(read.has_value(), c.read.has_value()) << c.id;
  if (!read) return;
  EXPECT_EQ(read->number, c.read->number);
  EXPECT_EQ(read->before, c.read->before);
  EXPECT_EQ(read->after, c.read->after);
  EXPECT_EQ(read->opened, c.read->opened);
  // Written again, it is the same id.
  EXPECT_EQ(WrittenIdText(*read), c.id);
}

const IdCase kIds[] = {
    {"Plain", "fxhost-tempo-7", WrittenId{7, 0, 0}},
    {"PlacedBefore", "fxhost-tempo-12-b2", WrittenId{12, 2, 0}},
    {"PlacedAfter", "fxhost-tempo-3-a1", WrittenId{3, 0, 1}},
    {"PlacedBoth", "fxhost-tempo-3-b1-a2", WrittenId{3, 1, 2}},
    {"OpenedAMeasure", "fxhost-tempo-4-e", WrittenId{4, 0, 0, true}},
    {"PlacedAndOpened", "fxhost-tempo-4-b1-a1-e", WrittenId{4, 1, 1, true}},
    {"AnotherProgramsId", "direction-7", std::nullopt},
    {"OtherCase", "FXHOST-tempo-7", std::nullopt},
    {"NoNumber", "fxhost-tempo-", std::nullopt},
    {"NotANumber", "fxhost-tempo-x", std::nullopt},
    {"SignedNumber", "fxhost-tempo--7", std::nullopt},
    {"NumberTooLarge", "fxhost-tempo-99999999999", std::nullopt},
    {"TrailingText", "fxhost-tempo-7x", std::nullopt},
    {"CountsOutOfOrder", "fxhost-tempo-7-a1-b2", std::nullopt},
    {"ZeroCount", "fxhost-tempo-7-b0", std::nullopt},
    {"OpenedBeforeCounts", "fxhost-tempo-7-e-b1", std::nullopt},
    {"OpenedTwice", "fxhost-tempo-7-e-e", std::nullopt},
    // More than fxhost ever writes to place one direction: not taken out.
    {"CountTooLarge", "fxhost-tempo-7-b65", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Ids, WrittenIdTest, testing::ValuesIn(kIds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
