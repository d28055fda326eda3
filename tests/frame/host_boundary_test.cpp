// No exception leaves a function the host calls, even when an allocation
// inside fails: the bundle binding, a binding's first resolution, the menu
// entry and the dialog procedure. Fails the n-th allocation for every n that
// the call reaches (tests/support/failing_allocation.h) and checks that the
// call returns, with the answer it gives without the platform, and leaves
// nothing behind.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialog/accelrit_dialog.h"
#include "frame/entry_points.h"
#include "frame/finalepdk/bundle_binding.h"
#include "frame/host/fx_functions.h"
#include "platform/cf_bundle.h"
#include "tests/support/failing_allocation.h"

namespace {

constexpr short kHostAnswer = 42;
short HostFunction(int) { return kHostAnswer; }

// The host: every function this test calls answers 42; it has no others.
void* Resolve(const char* name, void*) {
  for (const char* served : {"FX_GetMaxLayers", "FX_CountParts", "FX_GetTextEncoding", "FX_GetPlaybackSystem",
                             "FX_IsMachO", "FX_GetWindowCount", "FX_GenerateParts", "FX_GetCurrentPartID"}) {
    if (std::strcmp(name, served) == 0) return reinterpret_cast<void*>(&HostFunction);
  }
  return nullptr;
}

// Once per process: a second registration would retire the bundle that the
// plug-in already holds.
bool RegisterHost() {
  static const bool registered =
      FXPlatform_RegisterBundleResolver(FX_HOST_BUNDLE_IDENTIFIER, &Resolve, nullptr);
  return registered;
}

// Runs call with the n-th allocation failing. False when an exception left
// the call (recorded as a test failure). *reached tells whether the call
// made n allocations, that is whether the failure happened.
template <typename Call>
bool RunFailingAt(long n, Call call, bool* reached) {
  failing_allocation::FailAt(n);
  bool returned = true;
  try {
    call();
  } catch (const std::bad_alloc&) {
    ADD_FAILURE() << "std::bad_alloc left the call at allocation " << n;
    returned = false;
  }
  *reached = failing_allocation::Allocations() >= n;
  failing_allocation::FailAt(0);
  return returned;
}

TEST(HostBoundary, BundleBindingFindsNoBundleWhenOutOfMemoryAndLooksAgainLater) {
  ASSERT_TRUE(RegisterHost());
  ASSERT_EQ(gFinaleBundle, nullptr);
  int failures = 0;
  for (long n = 1;; ++n) {
    ASSERT_LT(n, 50) << "InitializeGlobals never succeeded";
    const long blocks = failing_allocation::LiveBlocks();
    const long objects = FXPlatform_LiveObjectCount();
    int result = 0;
    bool reached = false;
    ASSERT_TRUE(RunFailingAt(
        n, [&] { result = InitializeGlobals(); }, &reached));
    if (!reached) {
      EXPECT_EQ(result, 0);
      EXPECT_NE(gFinaleBundle, nullptr);
      break;
    }
    ++failures;
    EXPECT_EQ(result, -1) << n;
    EXPECT_EQ(gFinaleBundle, nullptr) << n;
    EXPECT_EQ(failing_allocation::LiveBlocks(), blocks) << "heap blocks left after failing allocation " << n;
    EXPECT_EQ(FXPlatform_LiveObjectCount(), objects) << "objects left after failing allocation " << n;
  }
  EXPECT_GE(failures, 1);
}

struct Binding {
  const char* name;
  short (*call)(int);
  short fallback;
};

TEST(HostBoundary, BindingWhoseResolutionRanOutOfMemoryStaysUnresolved) {
  ASSERT_TRUE(RegisterHost());
  ASSERT_EQ(InitializeGlobals(), 0);
  // A binding resolves once per process, so each n takes a binding not called before.
  const std::vector<Binding> unused = {{"FX_GetMaxLayers", &FX_GetMaxLayers, 4},
                                       {"FX_CountParts", &FX_CountParts, -1},
                                       {"FX_GetTextEncoding", &FX_GetTextEncoding, -2},
                                       {"FX_GetPlaybackSystem", &FX_GetPlaybackSystem, -1},
                                       {"FX_IsMachO", &FX_IsMachO, 0},
                                       {"FX_GetWindowCount", &FX_GetWindowCount, 0},
                                       {"FX_GenerateParts", &FX_GenerateParts, 0},
                                       {"FX_GetCurrentPartID", &FX_GetCurrentPartID, -1}};
  int failures = 0;
  for (long n = 1;; ++n) {
    ASSERT_LE(n, static_cast<long>(unused.size()))
        << "resolution makes more allocations than this test has bindings";
    const Binding& binding = unused[static_cast<std::size_t>(n - 1)];
    SCOPED_TRACE(binding.name);
    const long blocks = failing_allocation::LiveBlocks();
    const long objects = FXPlatform_LiveObjectCount();
    short result = 0;
    bool reached = false;
    ASSERT_TRUE(RunFailingAt(
        n, [&] { result = binding.call(PDK_INTERFACE_VERSION); }, &reached));
    if (!reached) {
      EXPECT_EQ(result, kHostAnswer);
      break;
    }
    ++failures;
    EXPECT_EQ(result, binding.fallback) << "failing allocation " << n;
    EXPECT_EQ(failing_allocation::LiveBlocks(), blocks) << "heap blocks left after failing allocation " << n;
    EXPECT_EQ(FXPlatform_LiveObjectCount(), objects) << "objects left after failing allocation " << n;
    // The null answer is kept: no second lookup, the fallback again.
    const long lookups = FXPlatform_FunctionLookupCount();
    EXPECT_EQ(binding.call(PDK_INTERFACE_VERSION), binding.fallback);
    EXPECT_EQ(FXPlatform_FunctionLookupCount(), lookups);
  }
  EXPECT_GE(failures, 2) << "the name and the lookup both allocate";
}

TEST(HostBoundary, MenuEntryWithoutMemoryIsNoEntry) {
  int failures = 0;
  for (long n = 1;; ++n) {
    ASSERT_LT(n, 50) << "the menu entry never completed";
    const long blocks = failing_allocation::LiveBlocks();
    const long objects = FXPlatform_LiveObjectCount();
    ExtensionEnumRecord record{};
    short result = 0;
    bool reached = false;
    ASSERT_TRUE(RunFailingAt(
        n, [&] { result = FinaleExtensionEnumerate_UTF16(nullptr, 0, &record); }, &reached));
    EXPECT_EQ(failing_allocation::LiveBlocks(), blocks) << "heap blocks left after failing allocation " << n;
    EXPECT_EQ(FXPlatform_LiveObjectCount(), objects) << "objects left after failing allocation " << n;
    if (!reached) {
      EXPECT_EQ(result, 1);
      break;
    }
    ++failures;
    EXPECT_EQ(result, 0) << n;
  }
  EXPECT_GE(failures, 1);
}

TEST(HostBoundary, DialogProcedureHandlesItsMessagesWithoutMemory) {
  ASSERT_TRUE(RegisterHost());
  ASSERT_EQ(InitializeGlobals(), 0);
  structUserPrefs prefs{};
  QKTM_REG_SetDefaults(&prefs);
  EREGION region{};
  pDialogData = &prefs;
  pSelectedRegion = &region;
  int failures = 0;
  for (long n = 1;; ++n) {
    ASSERT_LT(n, 200) << "the dialog's initialisation never completed";
    const long objects = FXPlatform_LiveObjectCount();
    bool handled = false;
    bool reached = false;
    ASSERT_TRUE(RunFailingAt(
        n, [&] { handled = QKTM_UserDialogProc(nullptr, DLGMSG_INIT, 0, 0, nullptr); }, &reached));
    EXPECT_TRUE(handled) << n;
    EXPECT_EQ(FXPlatform_LiveObjectCount(), objects) << "objects left after failing allocation " << n;
    if (!reached) break;
    ++failures;
  }
  EXPECT_GE(failures, 1);
  pDialogData = nullptr;
  pSelectedRegion = nullptr;
}

}  // namespace
