/*
 * Tests the host's extension-data and score query functions against a small document that the
 * fixture installs as current: tempo records are created, loaded, saved and deleted by tag and
 * key, measure durations and the selection are read, and the call trace and counter are checked.
 * Every host call reads the process-wide current document, so SetUp installs it and TearDown
 * clears it along with the trace switch and its log, which a failing test could otherwise leave
 * on. A table of load cases drives FX_LoadEData through null keys, buffers and sizes, checking
 * both the result and that no byte past the record is written. The registration test looks the
 * exported functions up by name through the host bundle.
 */
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/host/fx_functions.h"
#include "fxhost/document/score_document.h"
#include "fxhost/host/host_registration.h"
#include "fxhost/host/host_state.h"
#include "fxhost/host/score_host_functions.h"
#include "platform/cf_bundle.h"

namespace {

constexpr int V = PDK_INTERFACE_VERSION;
constexpr unsigned char kUntouched = 0xAB;

// A score of two measures; measure 1 holds two records, measure 5 (beyond the
// score) one.
class HostFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    // An index of -1 appends, so owner 1 holds {0, 100} at index 0 and {256, 200} at index 1, as
    // the load cases expect.
    document_.InsertTempoRecord(1, -1, EDTTempo{0, 100, 1000});
    document_.InsertTempoRecord(1, -1, EDTTempo{256, 200, 1000});
    // Measure 5 lies beyond the two-measure score yet still keeps its record.
    document_.InsertTempoRecord(5, -1, EDTTempo{7, 300, 1000});
    fxhost::SetCurrentDocument(&document_);
  }
  void TearDown() override {
    fxhost::SetCurrentDocument(nullptr);
    // The trace is switched off and emptied here as well, so a test that fails midway cannot leave
    // it recording.
    fxhost::SetHostCallTrace(false);
    fxhost::ClearHostCallTrace();
  }
  // Collects realTempo in index order, so a whole measure's records compare in a single assertion.
  std::vector<std::int32_t> Tempos(std::uint16_t owner) const {
    std::vector<std::int32_t> tempos;
    for (const EDTTempo& r : document_.TempoRecords(owner)) tempos.push_back(r.realTempo);
    return tempos;
  }

  // Two measures, 4096 and 3072 long, the durations FX_GetMeasureDuration reports for measures 1
  // and 2.
  fxhost::Document document_{std::vector<std::int32_t>{4096, 3072}};
};

// ---- FX_LoadEData ----

constexpr int kNoSize = -1000;  // stands for a null size pointer

struct LoadCase {
  const char* name;
  unsigned int tag;
  bool withKey;
  EDataKey key;
  bool withBuffer;
  int size;  // kNoSize: null pointer
  short result;
  int sizeAfter;    // unchanged on failure
  EDTTempo loaded;  // compared when a buffer was given and the load succeeded
  // Lets gtest print a case by its name instead of its bytes.
  friend void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }
};

class LoadEData : public HostFunctions, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadEData, Answers) {
  const LoadCase& c = GetParam();
  EDataKey key = c.key;
  int size = c.size;
  // 16 bytes leave 4 past the 12-byte tempo record, so the loop below can catch a write beyond the
  // record.
  unsigned char buffer[16];
  std::memset(buffer, kUntouched, sizeof buffer);
  // Each null in the call is chosen by the case: the key by withKey, the buffer by withBuffer, the
  // size pointer by kNoSize.
  const short result = FX_LoadEData(c.tag, c.withKey ? &key : nullptr, c.withBuffer ? buffer : nullptr,
                                    c.size == kNoSize ? nullptr : &size, V);
  EXPECT_EQ(result, c.result);
  if (c.size != kNoSize) {
    EXPECT_EQ(size, c.sizeAfter);
  }
  if (c.withBuffer && result != 0) {
    EDTTempo loaded;
    // Copied out before comparing, since the byte buffer need not be aligned for EDTTempo.
    std::memcpy(&loaded, buffer, sizeof loaded);
    EXPECT_EQ(std::memcmp(&loaded, &c.loaded, sizeof loaded), 0)
        << loaded.position << " " << loaded.realTempo << " " << loaded.base;
  }
  // Nothing past the record, and nothing at all on failure, is written.
  for (std::size_t i = result != 0 ? sizeof(EDTTempo) : 0; i < sizeof buffer; ++i)
    EXPECT_EQ(buffer[i], kUntouched) << i;
  // A load never rewrites the key, unlike a create, which reports the index it used.
  EXPECT_EQ(key.owner, c.key.owner);
  EXPECT_EQ(key.index, c.key.index);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadEData,
    ::testing::Values(
        LoadCase{"ExistenceQuery", ot_TEMPO, true, {1, 1}, false, 12, 1, 12, {}},
        LoadCase{"ExistenceQueryReportsTheRecordSize", ot_TEMPO, true, {1, 0}, false, 0, 1, 12, {}},
        LoadCase{"ExistenceQueryWithoutSize", ot_TEMPO, true, {1, 0}, false, kNoSize, 1, 0, {}},
        LoadCase{"IntoBuffer", ot_TEMPO, true, {1, 1}, true, 12, 1, 12, {256, 200, 1000}},
        LoadCase{"IntoLargerBuffer", ot_TEMPO, true, {1, 0}, true, 16, 1, 12, {0, 100, 1000}},
        LoadCase{"BufferTooSmall", ot_TEMPO, true, {1, 0}, true, 11, 0, 11, {}},
        LoadCase{"BufferWithoutSize", ot_TEMPO, true, {1, 0}, true, kNoSize, 0, 0, {}},
        LoadCase{"IndexPastTheLast", ot_TEMPO, true, {1, 2}, true, 12, 0, 12, {}},
        LoadCase{"NegativeIndex", ot_TEMPO, true, {1, -1}, false, 12, 0, 12, {}},
        LoadCase{"MeasureWithoutRecords", ot_TEMPO, true, {2, 0}, false, 12, 0, 12, {}},
        LoadCase{"OwnerBeyondTheScore", ot_TEMPO, true, {5, 0}, true, 12, 1, 12, {7, 300, 1000}},
        LoadCase{"OwnerZero", ot_TEMPO, true, {0, 0}, false, 12, 0, 12, {}},
        LoadCase{"UnknownTag", FX_FOURCC('o', 't', 'A', 'D'), true, {1, 0}, true, 12, 0, 12, {}},
        LoadCase{"NullKey", ot_TEMPO, false, {1, 0}, true, 12, 0, 12, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- FX_CreateEData, FX_SaveEData, FX_DeleteEData ----

TEST_F(HostFunctions, CreateAppendsOrInsertsAndReportsTheIndex) {
  EDTTempo record{512, 250, 1000};
  // Index -1 appends: measure 1 already holds two records, so the create reports index 2.
  EDataKey key{1, -1};
  EXPECT_EQ(FX_CreateEData(ot_TEMPO, &key, &record, 12, V), 1);
  EXPECT_EQ(key.index, 2);
  // Index 0 inserts in front of the others and reports 0.
  key = EDataKey{1, 0};
  record.realTempo = 50;
  EXPECT_EQ(FX_CreateEData(ot_TEMPO, &key, &record, 12, V), 1);
  EXPECT_EQ(key.index, 0);
  EXPECT_EQ(Tempos(1), (std::vector<std::int32_t>{50, 100, 200, 250}));

  key = EDataKey{40, -1};  // beyond the score: kept
  EXPECT_EQ(FX_CreateEData(ot_TEMPO, &key, &record, 12, V), 1);
  EXPECT_TRUE(document_.IsBeyondScore(40));
  EXPECT_EQ(document_.TempoRecordCount(40), 1);
}

TEST_F(HostFunctions, CreateRefusesWhatItCannotStore) {
  // The refused list is process-wide, so it is emptied before counting and again at the end.
  fxhost::ClearRefusedTempoRecords();
  EDTTempo record{0, 1, 1000};
  struct Attempt {
    const char* what;
    unsigned int tag;
    EDataKey key;
    bool withKey, withData;
    int size;
  };
  for (const Attempt& a : {Attempt{"short record", ot_TEMPO, {1, -1}, true, true, 11},
                           Attempt{"long record", ot_TEMPO, {1, -1}, true, true, 13},
                           Attempt{"no record", ot_TEMPO, {1, -1}, true, false, 12},
                           Attempt{"no key", ot_TEMPO, {1, -1}, false, true, 12},
                           Attempt{"composite tag, never the host's", pf_DP, {1, -1}, true, true, 12},
                           Attempt{"owner 0", ot_TEMPO, {0, -1}, true, true, 12},
                           Attempt{"index past the count", ot_TEMPO, {1, 3}, true, true, 12},
                           Attempt{"index below -1", ot_TEMPO, {1, -2}, true, true, 12}}) {
    EDataKey key = a.key;
    EXPECT_EQ(FX_CreateEData(a.tag, a.withKey ? &key : nullptr, a.withData ? &record : nullptr, a.size, V), 0)
        << a.what;
    // On a refusal the key's index stays as the caller passed it.
    EXPECT_EQ(key.index, a.key.index) << a.what;
  }
  // Only the three records from SetUp remain.
  EXPECT_EQ(document_.TotalTempoRecordCount(), 3u);
  // Well-formed requests that the document could not take are kept for the
  // host's user: owner 0 and the two bad indexes; malformed calls are not.
  const auto& refused = fxhost::RefusedTempoRecords();
  ASSERT_EQ(refused.size(), 3u);
  // The refusals are kept in the order tried: owner 0, then index 3 and index -2 of owner 1, each
  // holding the record's realTempo of 1.
  EXPECT_EQ(refused[0].owner, 0);
  EXPECT_EQ(refused[1].owner, 1);
  EXPECT_EQ(refused[2].record.realTempo, 1);
  fxhost::ClearRefusedTempoRecords();
}

TEST_F(HostFunctions, DeleteRenumbersAndSaveOverwrites) {
  EDataKey key{1, 0};
  // Deleting index 0 shifts the record that was at index 1 down to index 0.
  EXPECT_EQ(FX_DeleteEData(ot_TEMPO, &key, V), 1);
  EDTTempo loaded{};
  int size = 12;
  EXPECT_EQ(FX_LoadEData(ot_TEMPO, &key, &loaded, &size, V), 1);
  EXPECT_EQ(loaded.realTempo, 200);  // the record that was at index 1
  EXPECT_EQ(FX_DeleteEData(ot_TEMPO, &key, V), 1);
  // The second delete removed measure 1's last record, so a third finds none.
  EXPECT_EQ(FX_DeleteEData(ot_TEMPO, &key, V), 0);
  EXPECT_EQ(FX_DeleteEData(ot_TEMPO, nullptr, V), 0);
  EXPECT_EQ(FX_DeleteEData(0x12345678u, &key, V), 0);

  key = EDataKey{5, 0};
  const EDTTempo replacement{8, 333, 1000};
  // A save overwrites the record at the key's index in place.
  EXPECT_EQ(FX_SaveEData(ot_TEMPO, &key, &replacement, 12, V), 1);
  EXPECT_EQ(document_.TempoRecord(5, 0)->realTempo, 333);
  // A record size of 8 instead of 12 is refused.
  EXPECT_EQ(FX_SaveEData(ot_TEMPO, &key, &replacement, 8, V), 0);
  key.index = 1;
  // A save never appends: index 1 is past owner 5's single record.
  EXPECT_EQ(FX_SaveEData(ot_TEMPO, &key, &replacement, 12, V), 0);
  // Measure 1's two records were deleted, leaving only owner 5's.
  EXPECT_EQ(document_.TotalTempoRecordCount(), 1u);
}

// ---- measures and selection ----

TEST_F(HostFunctions, MeasureDurationIsZeroForMeasuresTheScoreLacks) {
  // Measures are numbered from 1: 0, negatives and anything past measure 2 all answer 0.
  EXPECT_EQ(FX_GetMeasureDuration(0, 1, V), 4096);
  EXPECT_EQ(FX_GetMeasureDuration(0, 2, V), 3072);
  EXPECT_EQ(FX_GetMeasureDuration(0, 0, V), 0);
  EXPECT_EQ(FX_GetMeasureDuration(0, 3, V), 0);
  EXPECT_EQ(FX_GetMeasureDuration(0, -1, V), 0);
  EXPECT_EQ(FX_GetMeasureDuration(0, 32767, V), 0);
}

TEST_F(HostFunctions, SelectedRegionFillsTheBuffers) {
  // Each buffer is 4 bytes larger than the host's size, so a write past that size shows in the
  // extra bytes.
  unsigned char regions[fxhost::kRegionCountBufferSize + 4];
  unsigned char selection[fxhost::kRegionBufferSize + 4];
  unsigned char extra[fxhost::kRegionExtraBufferSize + 4];
  auto reset = [&] {
    std::memset(regions, kUntouched, sizeof regions);
    std::memset(selection, kUntouched, sizeof selection);
    std::memset(extra, kUntouched, sizeof extra);
  };
  // True when every byte in [from, size) is zero.
  auto zeroUpTo = [](const unsigned char* buffer, std::size_t from, std::size_t size) {
    for (std::size_t i = from; i < size; ++i) {
      if (buffer[i] != 0) return false;
    }
    return true;
  };

  reset();
  // With no selection the call answers 0, yet zeroes each buffer over its full size and no
  // further.
  EXPECT_EQ(FX_GetCurERegions(regions, selection, extra, V), 0);
  EXPECT_TRUE(zeroUpTo(regions, 0, fxhost::kRegionCountBufferSize));
  EXPECT_TRUE(zeroUpTo(selection, 0, fxhost::kRegionBufferSize));
  EXPECT_TRUE(zeroUpTo(extra, 0, fxhost::kRegionExtraBufferSize));
  EXPECT_EQ(regions[fxhost::kRegionCountBufferSize], kUntouched);
  EXPECT_EQ(selection[fxhost::kRegionBufferSize], kUntouched);
  EXPECT_EQ(extra[fxhost::kRegionExtraBufferSize], kUntouched);

  EREGION region{};
  region.startMeasure = 1;
  region.startPosition = 512;
  region.endMeasure = 2;
  region.endPosition = kRegionToMeasureEnd;
  // Selects a region from 512 into measure 1 to the end of measure 2.
  document_.Select(region);
  reset();
  EXPECT_EQ(FX_GetCurERegions(regions, selection, extra, V), 1);
  std::int16_t count;
  // The region count is a 16-bit value at the start of its buffer.
  std::memcpy(&count, regions, sizeof count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(std::memcmp(selection, &region, sizeof region), 0);
  // The region is copied as it was selected, and the rest of the selection buffer is zeroed.
  EXPECT_TRUE(zeroUpTo(selection, sizeof region, fxhost::kRegionBufferSize));
  EXPECT_EQ(selection[fxhost::kRegionBufferSize], kUntouched);
  // Null buffers still get the answer of whether a selection exists.
  EXPECT_EQ(FX_GetCurERegions(nullptr, nullptr, nullptr, V), 1);
}

TEST(HostFunctionsWithoutDocument, ServeAnEmptyScore) {
  fxhost::SetCurrentDocument(nullptr);
  EDataKey key{1, -1};
  EDTTempo record{0, 1, 1000};
  int size = 12;
  // Without a current document each function answers 0, as for a score with no measures or
  // records.
  EXPECT_EQ(FX_GetMeasureDuration(0, 1, V), 0);
  EXPECT_EQ(FX_GetCurERegions(nullptr, nullptr, nullptr, V), 0);
  EXPECT_EQ(FX_CreateEData(ot_TEMPO, &key, &record, 12, V), 0);
  key.index = 0;
  EXPECT_EQ(FX_LoadEData(ot_TEMPO, &key, &record, &size, V), 0);
  EXPECT_EQ(FX_SaveEData(ot_TEMPO, &key, &record, 12, V), 0);
  EXPECT_EQ(FX_DeleteEData(ot_TEMPO, &key, V), 0);
}

// ---- trace and call count ----

TEST_F(HostFunctions, TraceRecordsCallsInOrderOnlyWhileOn) {
  // The counter is read first, since calls made while tracing is off are counted too.
  const std::uint64_t before = fxhost::HostCallCount();
  (void)FX_GetMeasureDuration(0, 1, V);
  // With the trace off, a call adds nothing to the trace.
  EXPECT_TRUE(fxhost::HostCallTrace().empty());

  fxhost::SetHostCallTrace(true);
  EDataKey key{2, -1};
  EDTTempo record{128, 42, 1000};
  (void)FX_CreateEData(ot_TEMPO, &key, &record, 12, V);
  (void)FX_SaveEData(ot_TEMPO, &key, &record, 4, V);
  (void)FX_DeleteEData(0x00000001u, &key, V);
  (void)FX_LoadEData(ot_TEMPO, nullptr, nullptr, nullptr, V);
  (void)FX_GetCurERegions(nullptr, nullptr, nullptr, V);
  fxhost::SetHostCallTrace(false);
  (void)FX_GetMeasureDuration(0, 2, V);

  // Each line shows the arguments as passed and the result: a tag prints as four characters when
  // it has them, otherwise in hex. The create line adds the index it wrote into the key, which is
  // why the later calls carry {2, 0}.
  const std::vector<std::string> expected = {
      "FX_CreateEData('otAC', {2, -1}, {128, 42, 1000}, 12, 0x1B200000) -> 1 index 0",
      "FX_SaveEData('otAC', {2, 0}, buffer, 4, 0x1B200000) -> 0",
      "FX_DeleteEData(0x00000001, {2, 0}, 0x1B200000) -> 0",
      "FX_LoadEData('otAC', null, null, null, 0x1B200000) -> 0",
      "FX_GetCurERegions(null, null, null, 0x1B200000) -> 0 (none)",
  };
  EXPECT_EQ(fxhost::HostCallTrace(), expected);
  // Seven calls in all, the two made with the trace off among them: the counter runs whether or
  // not the trace is on.
  EXPECT_EQ(fxhost::HostCallCount() - before, 7u);
  fxhost::ClearHostCallTrace();
  EXPECT_TRUE(fxhost::HostCallTrace().empty());
}

// ---- registration ----

TEST(Registration, MakesTheLibraryTheHostBundle) {
  ASSERT_TRUE(fxhost::RegisterAsHostBundle());
  ASSERT_TRUE(fxhost::RegisterAsHostBundle());  // again: the same registration stays
  CFStringRef identifier =
      CFStringCreateWithCString(kCFAllocatorDefault, FX_HOST_BUNDLE_IDENTIFIER, kCFStringEncodingUTF8);
  // The bundle is found by the identifier the registration gave it; its functions are then looked
  // up by name.
  CFBundleRef bundle = CFBundleGetBundleWithIdentifier(identifier);
  CFRelease(identifier);
  ASSERT_NE(bundle, nullptr);
  auto lookup = [&](const char* name) {
    CFStringRef string = CFStringCreateWithCString(kCFAllocatorDefault, name, kCFStringEncodingUTF8);
    void* function = CFBundleGetFunctionPointerForName(bundle, string);
    CFRelease(string);
    return function;
  };
  EXPECT_EQ(lookup("FX_LoadEData"), reinterpret_cast<void*>(&FX_LoadEData));
  EXPECT_EQ(lookup("FX_GetMeasureDuration"), reinterpret_cast<void*>(&FX_GetMeasureDuration));
  EXPECT_EQ(lookup("FX_FontDialog"), nullptr);  // not served by this library
}

}  // namespace
