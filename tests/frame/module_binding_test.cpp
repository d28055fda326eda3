// The plug-in module driven by a host program exactly as a host drives it:
// dlopen, main, and host functions found by name in the host's bundle. Each
// scenario runs in a fresh process, because a binding resolves once per process.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/program.h"

namespace {

std::map<std::string, std::string> RunScenario(const std::string& scenario) {
  const auto result = testsupport::RunProgram(std::string(BINDING_TEST_HOST) + " " + scenario + " " +
                                              PLUGIN_MODULE + " 2>&1");
  EXPECT_EQ(result.exit_code, 0) << result.output;
  return testsupport::KeyValues(result.output);
}

TEST(ModuleBinding, MainBindsTheExecutableAndBindingsFindItsFunctions) {
  auto seen = RunScenario("main-bundle");
  EXPECT_EQ(seen["bundle_before_main"], "0");
  EXPECT_EQ(seen["main_zero_count"], "0");
  EXPECT_EQ(seen["main_null_pointer"], "0");
  EXPECT_EQ(seen["bundle_after_refused_main"], "0");
  EXPECT_EQ(seen["main"], "1");
  EXPECT_EQ(seen["bundle_after_main"], "1");
  EXPECT_EQ(seen["bundle_is_main_bundle"], "1");
  // The host exports a function named InitializeGlobals too; the module's main
  // must have called its own.
  EXPECT_EQ(seen["decoy_calls"], "0");

  EXPECT_EQ(seen["max_layers"], "99");  // the host's answer, not the fallback 4
  EXPECT_EQ(seen["lookups_first_call"], "1");
  EXPECT_EQ(seen["max_layers_again"], "99");
  EXPECT_EQ(seen["lookups_second_call"], "0");

  // The plug-in's own call of FX_GetCurERegions went through its binding to
  // the host's function: one lookup, the host's answer.
  EXPECT_EQ(seen["menu_status"], "1");
  EXPECT_EQ(seen["lookups_menu_status"], "1");

  // Functions this host lacks give their fallbacks.
  EXPECT_EQ(seen["count_parts"], "-1");
  EXPECT_EQ(seen["part_name_is_blank"], "1");
  EXPECT_EQ(seen["text_encoding"], "-2");
  EXPECT_EQ(seen["dialog"], "0");
}

TEST(ModuleBinding, EditDepthGuardsTheHost) {
  auto seen = RunScenario("main-bundle");
  EXPECT_EQ(seen["end_edit_unopened"], "1");
  EXPECT_EQ(seen["host_end_edits_unopened"], "0");
  EXPECT_EQ(seen["start_edit"], "5");
  EXPECT_EQ(seen["host_start_edits"], "1");
  EXPECT_EQ(seen["edit_depth_open"], "1");
  EXPECT_EQ(seen["end_edit"], "7");
  EXPECT_EQ(seen["host_end_edits"], "1");
  EXPECT_EQ(seen["edit_depth_closed"], "0");
}

TEST(ModuleBinding, BindingUsedBeforeMainKeepsItsFallback) {
  auto seen = RunScenario("before-main");
  EXPECT_EQ(seen["max_layers_before_main"], "4");
  EXPECT_EQ(seen["main"], "1");
  EXPECT_EQ(seen["max_layers_after_main"], "4");
  EXPECT_EQ(seen["menu_status_before_main"], "0");
  EXPECT_EQ(seen["menu_status_after_main"], "0");
  EXPECT_EQ(seen["start_edit_after_main"], "5");
}

TEST(ModuleBinding, RegisteredHostBundleComesFirst) {
  auto seen = RunScenario("registered");
  EXPECT_EQ(seen["main"], "1");
  EXPECT_EQ(seen["bundle_is_main_bundle"], "0");
  EXPECT_EQ(seen["max_layers"], "77");
  EXPECT_EQ(seen["start_edit"], "0");  // the registered host lacks it
  EXPECT_EQ(seen["host_start_edits"], "0");
  EXPECT_EQ(seen["second_main"], "1");
  EXPECT_EQ(seen["bundle_unchanged"], "1");
}

}  // namespace
