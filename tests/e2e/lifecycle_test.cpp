// The plug-in module's entry points, driven through dlopen by a host program,
// under both families of names.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/program.h"

namespace {

// The parameter names the entry-point family ("finale" or "ext") passed to the host.
class Lifecycle : public ::testing::TestWithParam<const char*> {
 protected:
  // Runs one scenario with stderr merged into stdout. It fails on a nonzero exit and returns the
  // key=value lines as a map.
  std::map<std::string, std::string> Run(const std::string& scenario) {
    const auto result = testsupport::RunProgram(std::string(LIFECYCLE_HOST) + " " + PLUGIN_MODULE + " " +
                                                GetParam() + " " + scenario + " 2>&1");
    EXPECT_EQ(result.exit_code, 0) << result.output;
    return testsupport::KeyValues(result.output);
  }
};

TEST_P(Lifecycle, VersionIsClampedUnsignedAndStoredAsGiven) {
  // Tracing the clamp: 0x19000000 is below 0x1A200000 and becomes 0x1A200000. 0x80000000, read
  // unsigned, is above 0x1B200000 and becomes 0x1B200000. The stored values keep the input.
  auto seen = Run("versions 0x1B200000 0x1A800000 0x19000000 0x20000000 0x80000000 0x1A200000 0");
  // answer = max(min(v, 0x1B200000), 0x1A200000), compared unsigned
  EXPECT_EQ(seen["answer_0x1B200000"], std::to_string(0x1B200000));
  EXPECT_EQ(seen["answer_0x1A800000"], std::to_string(0x1A800000));  // between the bounds: its own
  EXPECT_EQ(seen["answer_0x19000000"], std::to_string(0x1A200000));  // older host
  EXPECT_EQ(seen["answer_0x20000000"], std::to_string(0x1B200000));  // newer host
  EXPECT_EQ(seen["answer_0x80000000"], std::to_string(0x1B200000));  // top bit set: newer, not older
  EXPECT_EQ(seen["answer_0x1A200000"], std::to_string(0x1A200000));
  EXPECT_EQ(seen["answer_0"], std::to_string(0x1A200000));
  EXPECT_EQ(seen["stored_0x19000000"], std::to_string(0x19000000));
  // The u suffix makes to_string print 2147483648, not a negative number.
  EXPECT_EQ(seen["stored_0x80000000"], std::to_string(0x80000000u));
}

struct InitCase {
  const char* name;
  const char* version;  // empty: no version call before init
  int flags;            // the byte after init; the host passed 0xA4
};

// Every case runs under both name families.
class InitFlags : public ::testing::TestWithParam<std::tuple<const char*, InitCase>> {};

// 0xA5 is 0xA4 with bit 0 set. NegativeAsSigned expects no bit at 0x80000000, so the threshold
// test treats the version as signed. An empty version string adds no argument, so there is no
// version call.
TEST_P(InitFlags, SetsBitZeroFromVersion0C000000Only) {
  const auto& [family, c] = GetParam();
  const auto result = testsupport::RunProgram(std::string(LIFECYCLE_HOST) + " " + PLUGIN_MODULE + " " +
                                              family + " init " + c.version + " 2>&1");
  ASSERT_EQ(result.exit_code, 0) << result.output;
  auto seen = testsupport::KeyValues(result.output);
  EXPECT_EQ(seen["init_result"], "1");
  EXPECT_EQ(seen["flags"], std::to_string(c.flags));
}

INSTANTIATE_TEST_SUITE_P(Versions, InitFlags,
                         ::testing::Combine(::testing::Values("finale", "ext"),
                                            ::testing::Values(InitCase{"NoVersionCall", "", 0xA4},
                                                              InitCase{"AtThreshold", "0x0C000000", 0xA5},
                                                              InitCase{"JustBelow", "0x0BFFFFFF", 0xA4},
                                                              InitCase{"Current", "0x1B200000", 0xA5},
                                                              InitCase{"NegativeAsSigned", "0x80000000",
                                                                       0xA4})),
                         [](const auto& info) {
                           // Instance names look like finale_NoVersionCall.
                           return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

TEST_P(Lifecycle, EnumerationDescribesOneEntry) {
  auto seen = Run("enumerate");
  EXPECT_EQ(seen["index1_result"], "0");
  EXPECT_EQ(seen["index1_record_untouched"], "1");
  EXPECT_EQ(seen["index0_result"], "1");
  // Each length is the number of units before the first zero, and must match the text's character
  // count.
  EXPECT_EQ(seen["menu_text"], "ZI Rudid [v1.06]...");
  EXPECT_EQ(seen["menu_text_length"], "19");
  EXPECT_EQ(seen["description"], "Accelerando/diminuendo");
  EXPECT_EQ(seen["description_length"], "22");
  EXPECT_EQ(seen["short_name"], "VU Variz/Ovu");
  EXPECT_EQ(seen["short_name_length"], "12");
  EXPECT_EQ(seen["attributes"], std::to_string(0x00010000));
  for (const char* field : {"menu_text", "description", "short_name"}) {
    EXPECT_EQ(seen[std::string(field) + "_zero_to_63"], "1") << field;
    EXPECT_EQ(seen[std::string(field) + "_host_units_kept"], "1") << field;
  }
  // Index -1 must succeed and fill the record exactly as index 0 did.
  EXPECT_EQ(seen["index_minus1_result"], "1");
  EXPECT_EQ(seen["index_minus1_same"], "1");
}

TEST_P(Lifecycle, MenuStatusFollowsTheSelection) {
  auto seen = Run("menu-status");
  // The host's main must return 1 before the menu-status entry is asked.
  EXPECT_EQ(seen["main"], "1");
  EXPECT_EQ(seen["status_without_selection"], "0");
  EXPECT_EQ(seen["status_with_selection"], "1");
}

TEST_P(Lifecycle, TerminateThenInitRestoresTheDefaults) {
  auto seen = Run("terminate-init");
  // Terminate leaves the values in memory; only the following init resets them.
  EXPECT_EQ(seen["after_terminate_start_bpm"], "150");  // saving stores nothing and changes nothing
  // The dialog position defaults are the smallest int16 value.
  const std::map<std::string, std::string> defaults = {
      {"start_unit", "2"},       {"start_modifier", "0"}, {"start_bpm", "100"}, {"start_aux", "3"},
      {"stop_unit", "2"},        {"stop_modifier", "0"},  {"stop_bpm", "100"},  {"stop_aux", "3"},
      {"after_region", "1"},     {"spare1", "0"},         {"spare2", "0"},      {"has_tempo_data", "0"},
      {"dialog_left", "-32768"}, {"dialog_top", "-32768"}};
  for (const auto& [field, value] : defaults) EXPECT_EQ(seen[field], value) << field;
}

// Every TEST_P in Lifecycle runs once with each name family.
INSTANTIATE_TEST_SUITE_P(Families, Lifecycle, ::testing::Values("finale", "ext"));

}  // namespace
