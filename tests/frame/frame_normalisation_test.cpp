// The frame normalisation on single entries: the documented examples, the
// edges, and random entries checked against the rules it must keep. The
// entries' fields are packed: they are copied before anything binds a
// reference to them.
#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/finalepdk/frame_normalisation.h"

namespace {

using fxpdk::NormaliseEntry;

// An entry with these note identifiers (noteCount = their number), every
// other byte of the entry set to filler.
EXENTRY MakeEntry(const std::vector<std::int16_t>& ids, std::uint8_t filler = 0x5A) {
  EXENTRY entry;
  std::memset(&entry, filler, sizeof entry);
  entry.noteCount = static_cast<std::int16_t>(ids.size());
  for (std::size_t k = 0; k < ids.size(); ++k) entry.notes[k].noteId = ids[k];
  return entry;
}

std::vector<std::int16_t> Ids(const EXENTRY& entry) {
  std::vector<std::int16_t> ids;
  for (int k = 0; k < entry.noteCount && k < EXENTRY_MAX_NOTES; ++k)
    ids.push_back(std::int16_t{entry.notes[k].noteId});
  return ids;
}

bool SlotIsZero(const EXENTRY& entry, int k) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&entry.notes[k]);
  return std::all_of(bytes, bytes + sizeof(EXNOTE), [](unsigned char b) { return b == 0; });
}

struct Case {
  const char* name;
  std::vector<std::int16_t> ids;
  std::vector<std::int16_t> normalised;
  friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

class Examples : public ::testing::TestWithParam<Case> {};

TEST_P(Examples, GiveEveryNoteAnIdentifierOfItsOwnAndClearTheRest) {
  const Case& c = GetParam();
  EXENTRY entry = MakeEntry(c.ids);
  NormaliseEntry(entry, true);
  EXPECT_EQ(Ids(entry), c.normalised);
  for (std::size_t k = 0; k < c.ids.size(); ++k) {
    // Bits 16..20 hold the identifier's low five bits; the others stay (0x5A filler).
    const std::uint32_t low5 = static_cast<std::uint16_t>(c.normalised[k]) & 0x1Fu;
    EXPECT_EQ(std::uint32_t{entry.notes[k].noteFlags}, (0x5A5A5A5Au & ~0x001F0000u) | (low5 << 16))
        << "note " << k;
  }
  for (int k = static_cast<int>(c.ids.size()); k < EXENTRY_MAX_NOTES; ++k)
    EXPECT_TRUE(SlotIsZero(entry, k)) << k;
  EXPECT_EQ(std::uint8_t{entry.entryFlags}, 0x5A);
}

INSTANTIATE_TEST_SUITE_P(Cases, Examples,
                         ::testing::Values(
                             // top = 5; the first 5 shares with the third: 6; the 0: 7; the third keeps 5.
                             Case{"SharedAndZero", {5, 0, 5}, {6, 7, 5}},
                             // top = 3; the first two share with a later one: 4, 5; the last keeps 3.
                             Case{"AllTheSame", {3, 3, 3}, {4, 5, 3}},
                             // top is 0 when every identifier is below 0; -2 is unique and stays.
                             Case{"AllBelowZero", {-2, -1, -1}, {-2, 1, -1}},
                             Case{"UniqueStayAsTheyAre", {9, 2, 31, 33}, {9, 2, 31, 33}},
                             // 33 and 1 share their low five bits; only the identifiers must differ.
                             Case{"LowBitsMayCoincide", {33, 1}, {33, 1}},
                             Case{"TwelveNotesNoSlotCleared",
                                  {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0},
                                  {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RestNote, GivenOnlyWhenRestsMayHaveOne) {
  EXENTRY rest = MakeEntry({});
  rest.entryFlags = 0x40;
  NormaliseEntry(rest, true);
  EXPECT_EQ(std::int16_t{rest.noteCount}, 1);
  EXPECT_EQ(std::uint32_t{rest.notes[0].noteFlags}, 0x80000000u);
  EXPECT_EQ(std::int16_t{rest.notes[0].noteId}, 0);
  for (int k = 1; k < EXENTRY_MAX_NOTES; ++k) EXPECT_TRUE(SlotIsZero(rest, k)) << k;
  EXPECT_EQ(std::uint8_t{rest.entryFlags}, 0x41);

  EXENTRY kept = MakeEntry({});
  NormaliseEntry(kept, false);
  EXPECT_EQ(std::int16_t{kept.noteCount}, 0);
  EXPECT_EQ(std::uint8_t{kept.entryFlags}, 0x5A);
  for (int k = 0; k < EXENTRY_MAX_NOTES; ++k) EXPECT_TRUE(SlotIsZero(kept, k)) << k;
}

TEST(OutOfRangeNoteCount, LeavesTheEntryAsItIs) {
  for (std::int16_t count : {std::int16_t{-1}, std::int16_t{-32768}, std::int16_t{13}, std::int16_t{32767}}) {
    EXENTRY entry = MakeEntry({0, 0, 0});
    entry.noteCount = count;
    const EXENTRY before = entry;
    NormaliseEntry(entry, true);
    EXPECT_EQ(std::memcmp(&entry, &before, sizeof entry), 0) << count;
  }
}

TEST(Frame, NothingHappensWithoutEntriesAndEveryEntryIsNormalised) {
  fxpdk::NormaliseFrame(nullptr);
  EFRAME frame{};
  frame.entryCount = 3;  // but no array
  fxpdk::NormaliseFrame(&frame);
  EXENTRY entries[2] = {MakeEntry({2, 2}), MakeEntry({})};
  frame.entries = entries;
  frame.entryCount = 0;
  fxpdk::NormaliseFrame(&frame);
  EXPECT_EQ(Ids(entries[0]), (std::vector<std::int16_t>{2, 2}));
  frame.entryCount = 2;
  fxpdk::NormaliseFrame(&frame);
  EXPECT_EQ(Ids(entries[0]), (std::vector<std::int16_t>{3, 2}));
  EXPECT_EQ(std::int16_t{entries[1].noteCount}, 1);  // CanAddNoteRecordToRests is 1 at load
}

TEST(Frame, ReadsCanAddNoteRecordToRestsAtEachCall) {
  EXENTRY entry = MakeEntry({});
  EFRAME frame{};
  frame.entries = &entry;
  frame.entryCount = 1;
  CanAddNoteRecordToRests = 0;
  fxpdk::NormaliseFrame(&frame);
  EXPECT_EQ(std::int16_t{entry.noteCount}, 0);
  CanAddNoteRecordToRests = 1;
  fxpdk::NormaliseFrame(&frame);
  EXPECT_EQ(std::int16_t{entry.noteCount}, 1);
}

// What a normalised entry must show, from the identifiers it had: every
// identifier nonzero and unique; of the notes that shared an identifier the
// last keeps it; the notes that got a new one got top+1, top+2, ... in slot
// order. Small identifiers keep top far from the 16-bit limit.
TEST(RandomEntries, KeepTheRules) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 5000; ++round) {
    const int count = static_cast<int>(random() % 13);
    std::vector<std::int16_t> ids;
    ids.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
      ids.push_back(static_cast<std::int16_t>(static_cast<int>(random() % 12) - 3));
    EXENTRY entry = MakeEntry(ids);
    NormaliseEntry(entry, false);
    const std::vector<std::int16_t> after = Ids(entry);
    ASSERT_EQ(after.size(), ids.size());
    const std::set<std::int16_t> distinct(after.begin(), after.end());
    ASSERT_EQ(distinct.size(), after.size()) << "round " << round;
    ASSERT_FALSE(distinct.contains(0)) << "round " << round;
    int top = 0;
    for (std::int16_t id : ids) top = std::max<int>(top, id);
    for (int k = 0; k < count; ++k) {
      const bool sharedLater = std::count(ids.begin() + k + 1, ids.end(), ids[k]) > 0;
      const bool sharedEarlier = std::count(ids.begin(), ids.begin() + k, ids[k]) > 0;
      // A later note with the same identifier keeps it, so this one must change;
      // the last of a group keeps it unless it is 0.
      const bool changes = ids[k] == 0 || sharedLater;
      if (changes) {
        ASSERT_EQ(after[k], ++top) << "round " << round << ", note " << k;
      } else {
        ASSERT_EQ(after[k], ids[k]) << "round " << round << ", note " << k
                                    << (sharedEarlier ? " (last of a group)" : "");
      }
    }
  }
}

}  // namespace
