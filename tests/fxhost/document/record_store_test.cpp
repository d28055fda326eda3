// The document's store of the host's other records, through the host
// functions that serve it: numbering on create and delete, the size rules,
// and loads into buffers of every size.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/host/fx_functions.h"
#include "fxhost/document/score_document.h"
#include "fxhost/host/host_state.h"

namespace {

// The interface version passed as the last argument of every host call in these tests.
constexpr int V = PDK_INTERFACE_VERSION;
// The tag of the source records that most tests create; Create and FirstWords use it by default.
constexpr std::uint32_t kOA = FX_SourceTag('O', 'A');
// Fill byte for load buffers: a byte that still holds it after FX_LoadEData was not written by the
// load, which is how the Load cases count copied bytes.
constexpr std::uint8_t kUntouched = 0xAB;

// Packs 16-bit words into record bytes in the machine's own byte order, two bytes a word, so six
// words give the 12 bytes a source record must have.
fxhost::RecordBytes Words(const std::vector<std::uint16_t>& words) {
  fxhost::RecordBytes bytes(words.size() * 2);
  std::memcpy(bytes.data(), words.data(), bytes.size());
  return bytes;
}

// The host functions act on whatever document is current, so SetUp points them at document_.
// TearDown unsets it, turns tracing off and empties the trace, so one test's trace never reaches
// the next.
class RecordStore : public ::testing::Test {
 protected:
  void SetUp() override { fxhost::SetCurrentDocument(&document_); }
  void TearDown() override {
    fxhost::SetCurrentDocument(nullptr);
    fxhost::SetHostCallTrace(false);
    fxhost::ClearHostCallTrace();
  }
  // Creates a source record whose word 0 is first, through the host function.
  short Create(std::uint16_t owner, std::int16_t* index, std::uint16_t first, std::uint32_t tag = kOA) {
    // Six words, 12 bytes: the only size a source record accepts, as SizesFollowTheTagsRules
    // shows.
    std::uint16_t words[6] = {first, 0, 0, 0, 0, 0};
    // The key goes in with the requested index and comes back with the one the host chose; -1 asks
    // for the slot after the highest index.
    EDataKey key{owner, *index};
    const short result = FX_CreateEData(tag, &key, words, sizeof words, V);
    *index = key.index;
    return result;
  }
  // Word 0 of each record of the owner, by index.
  std::vector<std::pair<int, int>> FirstWords(std::uint16_t owner, std::uint32_t tag = kOA) const {
    // Keeps the records of this tag and owner in the order All() yields them, and the expected
    // lists are written in index order.
    std::vector<std::pair<int, int>> words;
    for (const auto& [key, bytes] : document_.Records().All()) {
      // memcpy avoids reading a uint16_t through a pointer into a byte vector, which gives no
      // alignment guarantee.
      std::uint16_t first;
      std::memcpy(&first, bytes.data(), 2);
      if (key.tag == tag && key.owner == owner) words.emplace_back(key.index, first);
    }
    return words;
  }

  fxhost::Document document_{std::vector<std::int32_t>{4096}};
};

// Traced: -1 appends after the highest index. Asking for an index that is taken moves that record
// and all later ones up. Asking past the last leaves a gap. Deleting index 1 then moves every
// higher index down by one across the gap, so 10 and 11 become 9 and 10.
TEST_F(RecordStore, CreateAndDeleteNumberRecordsAsTheHostDoes) {
  std::int16_t index = -1;
  EXPECT_EQ(Create(0, &index, 100), 1);
  EXPECT_EQ(index, 0);
  index = -1;
  EXPECT_EQ(Create(0, &index, 101), 1);
  EXPECT_EQ(index, 1);
  index = 0;  // before the first: the others move up
  EXPECT_EQ(Create(0, &index, 99), 1);
  EXPECT_EQ(index, 0);
  index = 10;  // beyond the last: a gap, nothing moves
  EXPECT_EQ(Create(0, &index, 110), 1);
  index = -1;  // after the highest
  EXPECT_EQ(Create(0, &index, 111), 1);
  EXPECT_EQ(index, 11);
  // Numbering is kept apart for each owner and for each tag, so owner 1 and the second tag both
  // start again at 0.
  index = -1;  // another owner and another tag number apart
  EXPECT_EQ(Create(1, &index, 200), 1);
  EXPECT_EQ(index, 0);
  index = -1;
  EXPECT_EQ(Create(0, &index, 300, FX_SourceTag('O', 'B')), 1);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(FirstWords(0),
            (std::vector<std::pair<int, int>>{{0, 99}, {1, 100}, {2, 101}, {10, 110}, {11, 111}}));

  EDataKey key{0, 1};
  EXPECT_EQ(FX_DeleteEData(kOA, &key, V), 1);  // those above move down one
  EXPECT_EQ(FirstWords(0), (std::vector<std::pair<int, int>>{{0, 99}, {1, 101}, {9, 110}, {10, 111}}));
  key = EDataKey{0, 5};
  EXPECT_EQ(FX_DeleteEData(kOA, &key, V), 0);  // a gap holds no record
  EXPECT_EQ(FirstWords(1), (std::vector<std::pair<int, int>>{{0, 200}}));
  EXPECT_EQ(FirstWords(0, FX_SourceTag('O', 'B')), (std::vector<std::pair<int, int>>{{0, 300}}));
}

// Indexes are int16_t, so 32767 is the highest; a create that would place a record past it, or
// push one past it, fails and leaves the store as it was.
TEST_F(RecordStore, NoRecordMovesBeyondTheLastIndex) {
  std::int16_t index = 32767;
  EXPECT_EQ(Create(0, &index, 1), 1);
  index = -1;
  EXPECT_EQ(Create(0, &index, 2), 0);  // would be 32768
  index = 5;
  EXPECT_EQ(Create(0, &index, 3), 0);  // would move 32767 up
  // -2 is neither the append request nor a valid index, so the create is refused.
  index = -2;
  EXPECT_EQ(Create(0, &index, 4), 0);
  EXPECT_EQ(index, -2);
  EXPECT_EQ(document_.Records().Count(), 1u);
  EDataKey key{0, 32767};
  EXPECT_EQ(FX_DeleteEData(kOA, &key, V), 1);
  EXPECT_EQ(document_.Records().Count(), 0u);
}

// Each kind of tag has its own size rule: source records take exactly 12 bytes, this fixed-size
// tag takes 252 or more, other tags take 1 or more, and the composite tag pf_MS is refused even at
// 108.
TEST_F(RecordStore, SizesFollowTheTagsRules) {
  std::vector<std::uint8_t> bytes(300, 1);
  struct Attempt {
    const char* what;
    std::uint32_t tag;
    int size;
    short result;
  };
  for (const Attempt& a :
       {Attempt{"source record of 12", kOA, 12, 1}, Attempt{"source record of 11", kOA, 11, 0},
        Attempt{"source record of 14", kOA, 14, 0},
        Attempt{"fixed-size record of 252", FX_TAG_FRETINSTRUMENT25_3, 252, 1},
        Attempt{"fixed-size record of 251", FX_TAG_FRETINSTRUMENT25_3, 251, 0},
        Attempt{"fixed-size record of 300", FX_TAG_FRETINSTRUMENT25_3, 300, 1},
        Attempt{"other tag, 1 byte", 0x01020304, 1, 1}, Attempt{"other tag, 0 bytes", 0x01020304, 0, 0},
        Attempt{"negative size", 0x01020304, -1, 0}, Attempt{"composite tag", pf_MS, 108, 0}}) {
    // Every attempt goes to owner 7 with -1, so each accepted record takes the next index of its
    // tag. The 12-byte source record lands at 0, and the fixed-size records of 252 and 300 land at
    // 0 and 1; the saves below rely on this.
    EDataKey key{7, -1};
    EXPECT_EQ(FX_CreateEData(a.tag, &key, bytes.data(), a.size, V), a.result) << a.what;
  }
  // A save keeps the record's size.
  EDataKey key{7, 0};
  EXPECT_EQ(FX_SaveEData(kOA, &key, bytes.data(), 12, V), 1);
  EXPECT_EQ(FX_SaveEData(FX_TAG_FRETINSTRUMENT25_3, &key, bytes.data(), 252, V), 1);
  key.index = 1;
  EXPECT_EQ(FX_SaveEData(FX_TAG_FRETINSTRUMENT25_3, &key, bytes.data(), 252, V), 0);  // that one has 300
  // A null data pointer or a null key fails even when the size is right.
  EXPECT_EQ(FX_SaveEData(FX_TAG_FRETINSTRUMENT25_3, &key, nullptr, 300, V), 0);
  EXPECT_EQ(FX_SaveEData(FX_TAG_FRETINSTRUMENT25_3, nullptr, bytes.data(), 300, V), 0);
  EXPECT_EQ(FX_SaveEData(FX_TAG_FRETINSTRUMENT25_3, &key, bytes.data(), 300, V), 1);
}

// One load attempt: whether a buffer is passed, the room passed in *size, the expected result, the
// value left in size, and how many leading bytes should be overwritten.
struct LoadCase {
  const char* name;
  bool withBuffer;
  int room;  // -1000: a null size pointer
  short result;
  // Checked only when a size pointer is passed.
  int sizeAfter;
  int copied;
  // Names the case in gtest output instead of dumping the struct's bytes.
  friend void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }
};

// Derives from the fixture, so each case runs with document_ current.
class Load : public RecordStore, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(Load, CopiesWhatFitsAndTellsTheRecordsSize) {
  const LoadCase& c = GetParam();
  // Puts the 12-byte record straight into the store at owner 3 and index 0, without going through
  // FX_CreateEData.
  ASSERT_TRUE(document_.Records().Put({kOA, 3, 0}, Words({1, 2, 3, 4, 5, 6})).ok());
  std::uint8_t buffer[16];
  std::memset(buffer, kUntouched, sizeof buffer);
  EDataKey key{3, 0};
  // size carries the room in and the record's size out.
  int size = c.room;
  EXPECT_EQ(FX_LoadEData(kOA, &key, c.withBuffer ? buffer : nullptr, c.room == -1000 ? nullptr : &size, V),
            c.result);
  if (c.room != -1000) {
    EXPECT_EQ(size, c.sizeAfter);
  }
  const fxhost::RecordBytes record = Words({1, 2, 3, 4, 5, 6});
  // Bytes below copied must match the record and every later byte must still hold the fill byte,
  // so a write past the given room shows up as a changed byte.
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(buffer[i], i < c.copied ? record[static_cast<std::size_t>(i)] : kUntouched) << i;
  }
}

// With no buffer a load is a query: it succeeds and reports 12. ShortRoom with room 5 copies 5
// bytes, returns 0 and still reports 12. A buffer passed without a size pointer copies nothing and
// fails.
INSTANTIATE_TEST_SUITE_P(Cases, Load,
                         ::testing::Values(LoadCase{"Query", false, 0, 1, 12, 0},
                                           LoadCase{"QueryWithoutSize", false, -1000, 1, 0, 0},
                                           LoadCase{"Whole", true, 12, 1, 12, 12},
                                           LoadCase{"MoreRoom", true, 16, 1, 12, 12},
                                           // A caller of a shorter layout gets what fits, and failure.
                                           LoadCase{"ShortRoom", true, 5, 0, 12, 5},
                                           LoadCase{"NoRoom", true, 0, 0, 12, 0},
                                           LoadCase{"NegativeRoom", true, -4, 0, 12, 0},
                                           LoadCase{"BufferWithoutSize", true, -1000, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A load fails when the record is absent, when the key is null although the record exists, and
// when no document is current.
TEST_F(RecordStore, LoadOfAMissingRecordOrWithoutAKeyFails) {
  int size = 12;
  std::uint8_t buffer[12];
  EDataKey key{3, 0};
  EXPECT_EQ(FX_LoadEData(kOA, &key, buffer, &size, V), 0);
  ASSERT_TRUE(document_.Records().Put({kOA, 3, 0}, Words({1, 2, 3, 4, 5, 6})).ok());
  EXPECT_EQ(FX_LoadEData(kOA, nullptr, buffer, &size, V), 0);
  fxhost::SetCurrentDocument(nullptr);
  EXPECT_EQ(FX_LoadEData(kOA, &key, buffer, &size, V), 0);
}

// With tracing on, each host call becomes one string holding its tag, its key as passed in, the
// data as words, the size, the version and the result. The create line adds the index it was given
// and the load line adds the words it read.
TEST_F(RecordStore, TraceShowsTagKeyAndWords) {
  fxhost::SetHostCallTrace(true);
  std::int16_t index = -1;
  Create(0, &index, 7);
  std::uint16_t words[6];
  EDataKey key{0, 0};
  int size = 12;
  FX_LoadEData(kOA, &key, words, &size, V);
  FX_DeleteEData(kOA, &key, V);
  EXPECT_EQ(
      fxhost::HostCallTrace(),
      (std::vector<std::string>{"FX_CreateEData('otOA', {0, -1}, [7 0 0 0 0 0], 12, 0x1B200000) -> 1 index 0",
                                "FX_LoadEData('otOA', {0, 0}, buffer, 12, 0x1B200000) -> 1 [7 0 0 0 0 0]",
                                "FX_DeleteEData('otOA', {0, 0}, 0x1B200000) -> 1"}));
}

}  // namespace
