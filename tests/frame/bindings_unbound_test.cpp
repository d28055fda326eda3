// The bindings of a plug-in whose host bundle was never bound: every host
// function gives its fallback, and the counters move as the bindings say.
// This program never binds a bundle, so every binding stays unresolved.
#include <cstring>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "frame/finalepdk/bundle_binding.h"
#include "frame/finalepdk/dialog_handler_proc.h"
#include "frame/finalepdk/edit_depth.h"
#include "frame/finalepdk/version_store.h"
#include "frame/host/fx_functions.h"
#include "platform/cf_bundle.h"

namespace {

// A null pointer result prints as 0: it is the 0 of pointer results.
template <typename T>
std::string Describe(T value) {
  if constexpr (std::is_same_v<T, const char*>) {
    return value == nullptr ? "0" : std::string("\"") + value + "\"";
  } else if constexpr (std::is_pointer_v<T>) {
    return value == nullptr ? "0" : "pointer";
  } else {
    return std::to_string(value);
  }
}

// Calls the binding with every argument value-initialised (zeros and nulls).
template <typename R, typename... A>
std::string CallWithZeros(R (*binding)(A...)) {
  if constexpr (std::is_void_v<R>) {
    binding(A{}...);
    return "no result";
  } else {
    return Describe(binding(A{}...));
  }
}

struct Row {
  const char* name;
  std::string (*call)();
  bool has_result;
};

const std::vector<Row>& AllBindings() {
  static const std::vector<Row> rows = {
// NOLINTBEGIN(bugprone-macro-parentheses): result is a type
#define FX_FUNCTION(binding, result, name, params, args, fallback) \
  {#name, [] { return CallWithZeros(&name); }, !std::is_void_v<result>},
// NOLINTEND(bugprone-macro-parentheses)
#include "frame/host/fx_functions.def"
#undef FX_FUNCTION
  };
  return rows;
}

// What a plug-in without a host must see, written out by hand: the few
// functions with a fallback of their own, and 0 (or null, or nothing) for the rest.
const std::map<std::string, std::string>& SpecialFallbacks() {
  static const std::map<std::string, std::string> fallbacks = {
      {"FX_FontNameToNum", "-1"},
      {"FX_FontNameToNum_UTF16", "-1"},
      {"FX_ProcessMidiData", "-1"},
      {"FX_ProcessMidiDataNoSplit", "-1"},
      {"FX_GetCurrentPartID", "-1"},
      {"FX_GetNextPartID", "-1"},
      {"FX_CountParts", "-1"},
      {"FX_GetPlaybackSystem", "-1"},
      {"FX_GetTextEncoding", "-2"},
      {"FX_GetMaxLayers", "4"},
      {"FX_GetPartName", "\" \""},
      // Ending an edit that was never started reports success at once.
      {"FX_EndFinaleEdit", "1"},
  };
  return fallbacks;
}

TEST(UnboundBindings, EveryBindingGivesItsFallback) {
  ASSERT_EQ(GetFinaleBundleRef(), nullptr);
  const long lookups_before = FXPlatform_FunctionLookupCount();
  for (const Row& row : AllBindings()) {
    SCOPED_TRACE(row.name);
    // Each row starts with no open edit, whatever the rows before it did.
    FinaleEditDepth = MassEditDepth = LoadedTGFCounter = 0;
    std::string expected = row.has_result ? "0" : "no result";
    auto special = SpecialFallbacks().find(row.name);
    if (special != SpecialFallbacks().end()) expected = special->second;
    const std::string first = row.call();
    EXPECT_EQ(first, expected);
    EXPECT_EQ(row.call(), first) << "an unresolved binding must stay unresolved";
  }
  // Without a bundle nothing is asked of the platform's bundle lookup.
  EXPECT_EQ(FXPlatform_FunctionLookupCount(), lookups_before);
}

TEST(UnboundBindings, TextMetricsFallbackZeroFillsTheRecord) {
  FX_TEXTMETRICS metrics;
  std::memset(&metrics, 0xAA, sizeof metrics);
  const unsigned short text[] = {'a', 0};
  EXPECT_EQ(FX_GetTextMetrics_UTF16(text, nullptr, &metrics, PDK_INTERFACE_VERSION), 0);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&metrics);
  for (size_t i = 0; i < sizeof metrics; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

class DepthCounters : public ::testing::Test {
 protected:
  void SetUp() override { FinaleEditDepth = MassEditDepth = LoadedTGFCounter = 0; }
};

TEST_F(DepthCounters, FinaleEditCountsEvenWithoutTheHost) {
  EXPECT_EQ(FX_EndFinaleEdit(PDK_INTERFACE_VERSION), 1);  // depth 0: success, no host call
  EXPECT_EQ(FinaleEditDepth, 0);
  FX_CancelFinaleEdit(PDK_INTERFACE_VERSION);  // depth 0: nothing
  EXPECT_EQ(FinaleEditDepth, 0);

  FX_StartFinaleEdit("edit", PDK_INTERFACE_VERSION);
  const unsigned short undo[] = {'e', 0};
  FX_StartFinaleEdit_UTF16(undo, PDK_INTERFACE_VERSION);
  EXPECT_EQ(FinaleEditDepth, 2);
  // Depth 2 -> 1, then forwarded; the missing host gives 0.
  EXPECT_EQ(FX_EndFinaleEdit(PDK_INTERFACE_VERSION), 0);
  EXPECT_EQ(FinaleEditDepth, 1);
  FX_CancelFinaleEdit(PDK_INTERFACE_VERSION);
  EXPECT_EQ(FinaleEditDepth, 0);
}

TEST_F(DepthCounters, MassEditAndFrameCountersHaveNoLowerBound) {
  FX_EndMassEdit(PDK_INTERFACE_VERSION);
  EXPECT_EQ(MassEditDepth, -1);
  FX_StartMassEdit("mass", PDK_INTERFACE_VERSION);
  FX_StartMassEdit("mass", PDK_INTERFACE_VERSION);
  EXPECT_EQ(MassEditDepth, 1);

  FX_FreeTGF(nullptr, PDK_INTERFACE_VERSION);
  EXPECT_EQ(LoadedTGFCounter, -1);
  FX_LoadTGF(nullptr, 1, 1, 0, PDK_INTERFACE_VERSION);
  FX_LoadTGF(nullptr, 1, 2, 0, PDK_INTERFACE_VERSION);
  EXPECT_EQ(LoadedTGFCounter, 1);
}

struct YearCase {
  const char* name;
  int version;
  int year;
};

class ReleaseYear : public ::testing::TestWithParam<YearCase> {};

TEST_P(ReleaseYear, FromStoredVersion) {
  PDKTOOLS_StoreVersion(GetParam().version);
  EXPECT_EQ(PDKTOOLS_RawFXTVersion(), GetParam().version);
  EXPECT_EQ(FTX_FinaleVersion(), GetParam().year);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, ReleaseYear,
    ::testing::Values(YearCase{"OldRangeStart", 0x03800000, 1997}, YearCase{"OldRangeEnd", 0x0380FFFF, 1997},
                      YearCase{"JustAfterOldRange", 0x03810000, 1998},  // 3 + 1995
                      YearCase{"SecondRangeStart", 0x04000000, 1998},
                      YearCase{"SecondRangeEnd", 0x0400FFFF, 1998},
                      YearCase{"Major4Later", 0x04800000, 1999},  // 4 + 1995
                      YearCase{"Major5", 0x05000000, 2000}, YearCase{"Major10", 0x0A000000, 2005},
                      YearCase{"Major11", 0x0B000000, 2006}, YearCase{"Major26", 0x1A200000, 2021},
                      YearCase{"Major27", 0x1B200000, 2022}, YearCase{"Zero", 0, 1995},
                      // -2147483648 / 16777216 = -128 (signed), -128 + 1995 = 1867
                      YearCase{"Negative", static_cast<int>(0x80000000u), 1867}),
    [](const auto& info) { return std::string(info.param.name); });

bool SomeProcedure(OpaqueCocoaWindow*, unsigned int, long, long, void*) { return true; }

TEST(DialogHandlerProc, WrapperIsTheProcedureItself) {
  FF_DialogHandlerProc wrapped = NewFF_DialogHandlerProc(&SomeProcedure);
  EXPECT_EQ(wrapped, &SomeProcedure);
  DisposeFF_DialogHandlerProc(wrapped);
  EXPECT_EQ(NewFF_DialogHandlerProc(nullptr), nullptr);
}

TEST(BundleMain, RefusesZeroCountOrNullPointerWithoutBinding) {
  char arg0[] = "host";
  char* argv[] = {arg0, nullptr};
  EXPECT_EQ(fxpdk::BundleMain(0, argv), 0);
  EXPECT_EQ(fxpdk::BundleMain(1, nullptr), 0);
  EXPECT_EQ(GetFinaleBundleRef(), nullptr);
}

// The adapted bindings do their own part without a host: a composite record
// is assembled from source records that all fail to load (every field 0) and
// saved as a success; the fixed-size record is zeroed and, with no byte
// received, a failure; a frame is normalised before the missing host.
TEST(UnboundAdaptation, DoesItsOwnPartWithoutAHost) {
  std::uint8_t bytes[32];
  std::memset(bytes, 0xAB, sizeof bytes);
  EDataKey key{0, 0};
  int size = 0;
  EXPECT_EQ(FX_LoadEData(pf_05, &key, bytes, &size, PDK_INTERFACE_VERSION), 1);
  EXPECT_EQ(size, 24);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(bytes[24], 0xAB);
  EXPECT_EQ(FX_SaveEData(pf_05, &key, bytes, 24, PDK_INTERFACE_VERSION), 1);

  std::vector<std::uint8_t> fixed(256, 0xAB);
  size = 252;
  EXPECT_EQ(FX_LoadEData(FX_TAG_FRETINSTRUMENT25_3, &key, fixed.data(), &size, PDK_INTERFACE_VERSION), 0);
  EXPECT_EQ(fixed[251], 0);
  EXPECT_EQ(fixed[252], 0xAB);

  EXENTRY entry{};
  entry.noteCount = 3;
  entry.notes[0].noteId = 5;
  entry.notes[2].noteId = 5;
  EFRAME frame{};
  frame.entries = &entry;
  frame.entryCount = 1;
  EXPECT_EQ(FX_SaveTGF(&frame, 0, PDK_INTERFACE_VERSION), 0);
  EXPECT_EQ(std::int16_t{entry.notes[0].noteId}, 6);
  EXPECT_EQ(std::int16_t{entry.notes[1].noteId}, 7);
  EXPECT_EQ(std::int16_t{entry.notes[2].noteId}, 5);
}

}  // namespace
