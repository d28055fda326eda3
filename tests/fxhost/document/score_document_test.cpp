/*
 * Tests Document's measure list and the tempo records it keeps for each owner measure. Measures
 * are numbered from 1: any number outside 1 to the count reads as a duration of 0, and a list
 * longer than kMaxMeasures makes the constructor throw length_error. Each owner's records form an
 * indexed list. Inserting shifts the later indexes up and deleting shifts them down. Owners beyond
 * the score keep their records until a measure appended for their number takes them over. The
 * selection is an optional region that is set and cleared apart from the records.
 */
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "fxhost/document/score_document.h"

namespace {

using fxhost::Document;

// Collects the realTempo of each record of one owner in index order, so a whole list can be
// compared in one check.
std::vector<std::int32_t> Tempos(const Document& document, std::uint16_t owner) {
  std::vector<std::int32_t> tempos;
  for (const EDTTempo& r : document.TempoRecords(owner)) tempos.push_back(r.realTempo);
  return tempos;
}

// Builds a record at position 0 with the given tempo; the third field is 1000 in every record
// these tests make.
EDTTempo Tempo(std::int32_t tempo) { return EDTTempo{0, tempo, 1000}; }

TEST(Document, MeasuresAreNumberedFromOne) {
  Document document({4096, 3072});
  EXPECT_EQ(document.MeasureCount(), 2);
  EXPECT_EQ(document.MeasureDuration(1), 4096);
  EXPECT_EQ(document.MeasureDuration(2), 3072);
  // Numbers outside the score read as zero length instead of failing, for 0, for one past the
  // count and for negatives alike.
  EXPECT_EQ(document.MeasureDuration(0), 0);
  EXPECT_EQ(document.MeasureDuration(3), 0);
  EXPECT_EQ(document.MeasureDuration(-1), 0);
  EXPECT_THROW(Document(std::vector<std::int32_t>(Document::kMaxMeasures + 1, 4096)), std::length_error);
}

// Traced: 10 appends at 0 and 30 appends at 1. Inserting 20 at index 1 pushes 30 to index 2.
// Inserting 5 at index 0 pushes all of them up, which leaves 4 records, so index 4 is the count
// and 40 appends there.
TEST(Document, InsertAppendsOrShiftsLaterIndexesUp) {
  Document document({4096});
  EXPECT_EQ(document.InsertTempoRecord(1, -1, Tempo(10)), 0);
  EXPECT_EQ(document.InsertTempoRecord(1, -1, Tempo(30)), 1);
  EXPECT_EQ(document.InsertTempoRecord(1, 1, Tempo(20)), 1);
  EXPECT_EQ(document.InsertTempoRecord(1, 0, Tempo(5)), 0);
  EXPECT_EQ(document.InsertTempoRecord(1, 4, Tempo(40)), 4);  // at the count: appends
  EXPECT_EQ(Tempos(document, 1), (std::vector<std::int32_t>{5, 10, 20, 30, 40}));
  // Past the count, below -1, and owner 0 (no measure) are refused.
  EXPECT_EQ(document.InsertTempoRecord(1, 6, Tempo(99)), -1);
  EXPECT_EQ(document.InsertTempoRecord(1, -2, Tempo(99)), -1);
  // Owner 0 is refused even though the same call with owner 1 succeeds, so no record exists
  // without a measure number.
  EXPECT_EQ(document.InsertTempoRecord(0, -1, Tempo(99)), -1);
  EXPECT_EQ(document.TotalTempoRecordCount(), 5u);
}

TEST(Document, DeleteMovesLaterIndexesDown) {
  Document document({4096, 4096});
  for (std::int32_t t : {10, 20, 30, 40}) document.InsertTempoRecord(1, -1, Tempo(t));
  document.InsertTempoRecord(2, -1, Tempo(50));
  // Deleting index 1 of 10, 20, 30, 40 moves 30 into index 1 and leaves index 3 empty, as the next
  // two checks show.
  EXPECT_TRUE(document.DeleteTempoRecord(1, 1));
  EXPECT_EQ(Tempos(document, 1), (std::vector<std::int32_t>{10, 30, 40}));
  EXPECT_EQ(document.TempoRecord(1, 1)->realTempo, 30);
  EXPECT_EQ(document.TempoRecord(1, 3), nullptr);
  // An index past the end, -1, and an owner with no records all return false, and the other owners
  // are left alone.
  EXPECT_FALSE(document.DeleteTempoRecord(1, 3));
  EXPECT_FALSE(document.DeleteTempoRecord(1, -1));
  EXPECT_FALSE(document.DeleteTempoRecord(7, 0));
  EXPECT_EQ(Tempos(document, 2), (std::vector<std::int32_t>{50}));
  EXPECT_EQ(document.TotalTempoRecordCount(), 4u);
  // Replace overwrites in place and moves no index; it fails where no record exists.
  EXPECT_TRUE(document.ReplaceTempoRecord(1, 0, Tempo(11)));
  EXPECT_FALSE(document.ReplaceTempoRecord(1, 3, Tempo(11)));
  EXPECT_EQ(Tempos(document, 1), (std::vector<std::int32_t>{11, 30, 40}));
}

TEST(Document, RecordsBeyondTheScoreAreKeptAndReported) {
  Document document({4096, 4096});
  EXPECT_FALSE(document.IsBeyondScore(2));
  EXPECT_TRUE(document.IsBeyondScore(3));
  EXPECT_TRUE(document.IsBeyondScore(65535));
  // Owners beyond the score, up to 65535, accept records and number them from 0 like any other
  // owner.
  EXPECT_EQ(document.InsertTempoRecord(65535, -1, Tempo(1)), 0);
  EXPECT_EQ(document.InsertTempoRecord(3, -1, Tempo(2)), 0);
  // Inserting at 0 on owner 3 puts tempo 3 ahead of the 2 added just before it.
  EXPECT_EQ(document.InsertTempoRecord(3, 0, Tempo(3)), 0);
  EXPECT_EQ(document.InsertTempoRecord(1, -1, Tempo(4)), 0);
  EXPECT_EQ(Tempos(document, 3), (std::vector<std::int32_t>{3, 2}));
  // Inserted as 65535, 3, 1, the owners come back in ascending order, and only owners that hold
  // records are listed.
  EXPECT_EQ(document.TempoOwners(), (std::vector<std::uint16_t>{1, 3, 65535}));

  // A measure added to the score takes over the records kept for its number.
  EXPECT_TRUE(document.AppendMeasure(2048));
  EXPECT_FALSE(document.IsBeyondScore(3));
  EXPECT_EQ(Tempos(document, 3), (std::vector<std::int32_t>{3, 2}));
  EXPECT_EQ(document.TotalTempoRecordCount(), 4u);

  // An owner beyond the score that loses its last record holds nothing any more.
  EXPECT_TRUE(document.DeleteTempoRecord(65535, 0));
  EXPECT_EQ(document.TempoOwners(), (std::vector<std::uint16_t>{1, 3}));
  // Clearing drops every record, and with them every owner.
  document.ClearTempoRecords();
  EXPECT_EQ(document.TotalTempoRecordCount(), 0u);
  EXPECT_TRUE(document.TempoOwners().empty());
}

// Filling one owner up to kMaxRecordsPerOwner uses indexes up to 32767, as the lookup of that
// index shows; one more append finds no index and returns -1.
TEST(Document, AnOwnerHoldsAtMostAsManyRecordsAsIndexesCanName) {
  Document document({4096});
  for (int i = 0; i < Document::kMaxRecordsPerOwner; ++i)
    ASSERT_EQ(document.InsertTempoRecord(1, -1, Tempo(i)), i);
  EXPECT_EQ(document.InsertTempoRecord(1, -1, Tempo(0)), -1);
  EXPECT_EQ(document.TempoRecord(1, 32767)->realTempo, 32767);
}

TEST(Document, SelectionIsOptional) {
  Document document({4096});
  EXPECT_FALSE(document.Selection().has_value());
  // Value-initialised, so every field not set is zero; kRegionToMeasureEnd in endPosition stands
  // for a region that runs to the end of its end measure.
  EREGION region{};
  region.startMeasure = 1;
  region.endMeasure = 1;
  region.endPosition = kRegionToMeasureEnd;
  document.Select(region);
  ASSERT_TRUE(document.Selection().has_value());
  EXPECT_EQ(document.Selection()->endPosition, kRegionToMeasureEnd);
  document.ClearSelection();
  EXPECT_FALSE(document.Selection().has_value());
}

}  // namespace
