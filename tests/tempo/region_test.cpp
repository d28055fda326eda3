/*
 * Tests for the tempo plug-in's region functions, run against an in-memory score host. Each test
 * builds a document of measure durations and tempo records with UseScore, then calls
 * QKTM_GetSelectionDuration, QKTM_PrepareForDialog or QKTM_Remove. It then checks the returned
 * values, the UserPrefs.hasTempoData flag, the records left in the document, or the exact sequence
 * of host calls. Parameterised suites name each row through PrintTo and the name lambda, so a
 * failure reports the case name.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fxhost/host/host_state.h"
#include "tempo/region.h"
#include "tempo/settings.h"
#include "tests/support/score_host.h"

namespace {

using tempotest::AllRecords;
using tempotest::kToEnd;
using tempotest::Rec;
using tempotest::Region;

// Adds nothing to ScoreTest; tests get document_, UseScore and the host's current-document wiring
// from it.
class RegionTest : public tempotest::ScoreTest {};

TEST_F(RegionTest, SelectedRegionIsReportedThroughTheHost) {
  // Two measures of 4096 each; a fresh document starts with no selection.
  UseScore({4096, 4096});
  EXPECT_EQ(QKGEN_SelRegionExists(), 0);
  document_.Select(Region(1, 0, 2, kToEnd));
  EXPECT_NE(QKGEN_SelRegionExists(), 0);
  document_.ClearSelection();
  EXPECT_EQ(QKGEN_SelRegionExists(), 0);
}

// ---- duration ----

struct DurationCase {
  // Printed by PrintTo and used as the generated test name, so it must be unique per case and a
  // valid identifier.
  const char* name;
  // Host durations of measures 1, 2, 3 and so on; a region may name measures past the end of this
  // list.
  std::vector<std::int32_t> measures;
  EREGION region;
  // May be zero or negative, as the StartAfterEnd and EndBeforeStart cases show.
  int expected;
  friend void PrintTo(const DurationCase& c, std::ostream* out) { *out << c.name; }
};

class SelectionDuration : public tempotest::ScoreTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(SelectionDuration, Measures) {
  UseScore(GetParam().measures);
  // Copied because the function takes a non-const pointer.
  EREGION region = GetParam().region;
  EXPECT_EQ(QKTM_GetSelectionDuration(&region), GetParam().expected);
}

// The end position is inclusive: PartialEnds gives (4096 - 1024) + 4096 + (511 + 1) = 3072 + 4096
// + 512 = 7680. A start measure after the end measure gives 0, but a reversed range inside one
// measure gives 1001 - 2048 = -1047.
INSTANTIATE_TEST_SUITE_P(
    Regions, SelectionDuration,
    ::testing::Values(
        DurationCase{"WholeMeasures", {4096, 3072, 4096}, Region(1, 0, 3, kToEnd), 4096 + 3072 + 4096},
        DurationCase{"InsideOneMeasure", {4096}, Region(1, 1000, 1, 3000), 3000 + 1 - 1000},
        DurationCase{
            "PartialEnds", {4096, 4096, 4096}, Region(1, 1024, 3, 511), (4096 - 1024) + 4096 + (511 + 1)},
        // The end position counts even past the host's duration of the end measure.
        DurationCase{"EndPositionBeyondMeasure", {4096}, Region(1, 0, 1, 4999), 5000},
        DurationCase{"MeasureOfNoDuration", {4096, 0, 4096}, Region(1, 0, 3, kToEnd), 4096 + 0 + 4096},
        // A start measure of duration 0 still subtracts its start position.
        DurationCase{"StartMeasureOfNoDuration", {0, 4096}, Region(1, 256, 2, kToEnd), (0 - 256) + 4096},
        DurationCase{"MeasureBeyondScore", {4096}, Region(1, 0, 2, kToEnd), 4096 + 0},
        DurationCase{"StartAfterEnd", {4096, 4096}, Region(2, 0, 1, kToEnd), 0},
        DurationCase{"EndBeforeStartInOneMeasure", {4096}, Region(1, 2048, 1, 1000), 1001 - 2048}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- what lies inside: hasTempoData and removal ----

struct InsideCase {
  const char* name;
  EREGION region;
  // Each entry is measure, position, tempo, with an optional base.
  std::vector<Rec> records;    // in a score of three 4/4 measures
  std::vector<Rec> survivors;  // after QKTM_Remove
  int removed;
  // Expected flag, 0 or 1.
  int hasTempoData;
  friend void PrintTo(const InsideCase& c, std::ostream* out) { *out << c.name; }
};

class RegionContents : public tempotest::ScoreTest, public ::testing::WithParamInterface<InsideCase> {};

TEST_P(RegionContents, DecideHasTempoDataAndRemoval) {
  const InsideCase& c = GetParam();
  UseScore({4096, 4096, 4096}, c.records);
  EREGION region = c.region;
  // Seeding the opposite of the expected value makes a call that leaves the field alone fail the
  // check.
  UserPrefs.hasTempoData = static_cast<std::int16_t>(1 - c.hasTempoData);  // must be overwritten either way
  // Runs before QKTM_Remove because the flag depends on records that the removal deletes.
  QKTM_PrepareForDialog(&region);
  EXPECT_EQ(UserPrefs.hasTempoData, c.hasTempoData);
  EXPECT_EQ(QKTM_Remove(&region), c.removed);
  // AllRecords lists owners, and within each owner records, in the document's own order.
  EXPECT_EQ(AllRecords(document_), c.survivors);
}

// Both the start and end positions are inclusive. With kToEnd the whole end measure counts,
// whatever the position. A measure strictly between start and end counts whole, even at negative
// or oversized positions.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, RegionContents,
    ::testing::Values(
        InsideCase{"ExactlyAtStartPosition", Region(1, 1024, 2, kToEnd), {{1, 1024, 1}}, {}, 1, 1},
        InsideCase{
            "OneBeforeStartPosition", Region(1, 1024, 2, kToEnd), {{1, 1023, 1}}, {{1, 1023, 1}}, 0, 0},
        InsideCase{"ExactlyAtEndPosition", Region(1, 0, 2, 2047), {{2, 2047, 1}}, {}, 1, 1},
        InsideCase{"OneAfterEndPosition", Region(1, 0, 2, 2047), {{2, 2048, 1}}, {{2, 2048, 1}}, 0, 0},
        InsideCase{"ToMeasureEndTakesAllOfEndMeasure",
                   Region(1, 0, 2, kToEnd),
                   {{2, 0, 1}, {2, 4095, 2}, {2, 100000, 3}},
                   {},
                   3,
                   1},
        InsideCase{"MiddleMeasureWhateverPosition",
                   Region(1, 2048, 3, 1024),
                   {{2, -5, 1}, {2, 0, 2}, {2, 9999, 3}},
                   {},
                   3,
                   1},
        InsideCase{"MeasuresOutsideUntouched",
                   Region(2, 0, 2, kToEnd),
                   {{1, 0, 1}, {2, 0, 2}, {3, 0, 3}},
                   {{1, 0, 1}, {3, 0, 3}},
                   1,
                   1},
        // Only the second and fourth lie at or after the start position 2048.
        InsideCase{"FiveRecordsInStartMeasure",
                   Region(1, 2048, 2, kToEnd),
                   {{1, 0, 1}, {1, 2048, 2}, {1, 1000, 3}, {1, 3000, 4}, {1, 500, 5}},
                   {{1, 0, 1}, {1, 1000, 3}, {1, 500, 5}},
                   2,
                   1},
        InsideCase{"NoRecordsAtAll", Region(1, 0, 3, kToEnd), {}, {}, 0, 0},
        InsideCase{"StartMeasureAfterEndMeasure",
                   Region(2, 0, 1, kToEnd),
                   {{1, 0, 1}, {2, 0, 2}},
                   {{1, 0, 1}, {2, 0, 2}},
                   0,
                   0}),
    [](const auto& info) { return std::string(info.param.name); });

// The walk goes down each measure's indexes, so a host that renumbers the
// records after a deleted one never makes it skip a record. Here the records
// inside (positions 3000 and 2048) sit at indexes 0 and 2 around one outside.
TEST_F(RegionTest, RemovalWalksDownwardThroughARenumberingHost) {
  // Measure 1 holds positions 3000, 0 and 2048 at indexes 0, 1 and 2 (tempos 11, 12 and 13).
  UseScore({4096, 4096}, {{1, 3000, 11}, {1, 0, 12}, {1, 2048, 13}, {2, 0, 14}});
  EREGION region = Region(1, 2048, 1, kToEnd);
  // Tracing starts after UseScore, so the inserts that build the score do not appear in the trace.
  fxhost::SetHostCallTrace(true);
  EXPECT_EQ(QKTM_Remove(&region), 2);
  const std::vector<std::string> expected = {
      // Count the records: existence queries until the first failure.
      "FX_LoadEData('otAC', {1, 0}, null, 12, 0x1B200000) -> 1",
      "FX_LoadEData('otAC', {1, 1}, null, 12, 0x1B200000) -> 1",
      "FX_LoadEData('otAC', {1, 2}, null, 12, 0x1B200000) -> 1",
      "FX_LoadEData('otAC', {1, 3}, null, 12, 0x1B200000) -> 0",
      "FX_LoadEData('otAC', {1, 2}, buffer, 12, 0x1B200000) -> 1 {2048, 13, 1000}",
      "FX_DeleteEData('otAC', {1, 2}, 0x1B200000) -> 1",
      "FX_LoadEData('otAC', {1, 1}, buffer, 12, 0x1B200000) -> 1 {0, 12, 1000}",
      "FX_LoadEData('otAC', {1, 0}, buffer, 12, 0x1B200000) -> 1 {3000, 11, 1000}",
      // The host moves the record at index 1 down to 0, which the walk has passed.
      "FX_DeleteEData('otAC', {1, 0}, 0x1B200000) -> 1",
  };
  EXPECT_EQ(fxhost::HostCallTrace(), expected);
  // Tempo 12, now at index 0 of measure 1, and measure 2's record are all that remain.
  EXPECT_EQ(AllRecords(document_), (std::vector<Rec>{{1, 0, 12}, {2, 0, 14}}));
}

TEST_F(RegionTest, NullRegionIsRefusedQuietly) {
  UseScore({4096}, {{1, 0, 1}});
  // Seeded to 1 so that only an explicit reset to 0 passes.
  UserPrefs.hasTempoData = 1;
  QKTM_PrepareForDialog(nullptr);
  EXPECT_EQ(UserPrefs.hasTempoData, 0);
  EXPECT_EQ(QKTM_Remove(nullptr), 0);
  EXPECT_EQ(QKTM_GetSelectionDuration(nullptr), 0);
  // The one record is still there, so the null removal deleted nothing.
  EXPECT_EQ(document_.TotalTempoRecordCount(), 1u);
}

}  // namespace
