// The window queries with a host of the test's own, which hands over a
// CoreFoundation object it keeps a reference to: the query must release the
// caller's reference exactly once, whether the host's call succeeds, fails or
// throws.
#include <cstring>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "frame/finalepdk/bundle_binding.h"
#include "frame/host/fx_score_records.h"
#include "platform/cf_bundle.h"
#include "platform/cf_string.h"
#include "toolbox/window_queries.h"

namespace {

// What the fake host's call does once it has filled the record: report success, report failure, or
// throw.
enum class Answer { kSucceed, kFail, kThrow };

// State of the fake host. SetUp replaces it before each test, so counts start at 0 and the string
// belongs to that test.
struct WindowHost {
  Answer answer = Answer::kSucceed;
  CFStringRef object = nullptr;  // the host's own reference
  int calls = 0;
  bool clearedByCaller = true;  // word 0 and a null object at every call
};
// GetCurrentWindowInfo is reached through a plain function pointer with no test state passed in,
// so it reads this global.
WindowHost gHost;

// Copies the record out, notes whether the caller cleared it, retains the string once for the
// caller and copies the record back before answering. A query that does not release that reference
// exactly once leaves References() away from 1.
short GetCurrentWindowInfo(void* info, int) {
  ++gHost.calls;
  FX_WINDOWINFO record;
  std::memcpy(&record, info, sizeof record);
  gHost.clearedByCaller = gHost.clearedByCaller && record.word == 0 && record.object == nullptr;
  // The string is retained before the throw as well, so the throwing case also hands the caller a
  // reference to drop.
  record.object = CFRetain(gHost.object);  // the caller's reference
  // The fixture's own address serves as a window handle the tests can compare against.
  record.window = reinterpret_cast<OpaqueCocoaWindow*>(&gHost);
  record.pageView = 1;
  record.page = 4;
  std::memcpy(info, &record, sizeof record);
  if (gHost.answer == Answer::kThrow) throw std::runtime_error("the host's window went away");
  return gHost.answer == Answer::kSucceed ? 1 : 0;
}

// Only FX_GetCurrentWindowInfo resolves; every other name answers null.
void* Resolve(const char* name, void*) {
  return std::string(name) == "FX_GetCurrentWindowInfo" ? reinterpret_cast<void*>(&GetCurrentWindowInfo)
                                                        : nullptr;
}

class WindowInfoRelease : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Registered once for the suite, before InitializeGlobals, so that call runs with this
    // resolver in place.
    ASSERT_TRUE(FXPlatform_RegisterBundleResolver(FX_HOST_BUNDLE_IDENTIFIER, &Resolve, nullptr));
    ASSERT_EQ(InitializeGlobals(), 0);
  }
  void SetUp() override {
    gHost = WindowHost{};
    // Created with one reference, which TearDown drops. References() reads 1 whenever each query
    // has released what the host retained.
    gHost.object = CFStringCreateWithCString(kCFAllocatorDefault, "Score", kCFStringEncodingUTF8);
  }
  void TearDown() override { CFRelease(gHost.object); }
  static long References() { return CFGetRetainCount(gHost.object); }
};

TEST_F(WindowInfoRelease, OnceForEachQueryThatSucceeds) {
  EXPECT_EQ(FTX_GetDocumentWindow(), reinterpret_cast<OpaqueCocoaWindow*>(&gHost));
  EXPECT_EQ(References(), 1);
  EXPECT_EQ(FTX_IsPageView(), 1);
  EXPECT_EQ(References(), 1);
  EXPECT_EQ(FTX_GetCurrentPage(), 4);
  EXPECT_EQ(References(), 1);
  EXPECT_EQ(gHost.calls, 3);
  EXPECT_TRUE(gHost.clearedByCaller);
}

TEST_F(WindowInfoRelease, OnceWhenTheHostsCallFails) {
  gHost.answer = Answer::kFail;
  EXPECT_EQ(FTX_GetDocumentWindow(), nullptr);
  EXPECT_EQ(FTX_IsPageView(), 0);
  EXPECT_EQ(FTX_GetCurrentPage(), 0);
  EXPECT_EQ(References(), 1);
  EXPECT_EQ(gHost.calls, 3);
}

TEST_F(WindowInfoRelease, OnceWhenAnExceptionPassesThrough) {
  gHost.answer = Answer::kThrow;
  // The host's call throws after retaining the string; the count back at 1 shows the reference was
  // still dropped on the way out.
  EXPECT_THROW(FTX_GetDocumentWindow(), std::runtime_error);
  EXPECT_EQ(References(), 1);
  EXPECT_THROW(FTX_IsPageView(), std::runtime_error);
  EXPECT_THROW(FTX_GetCurrentPage(), std::runtime_error);
  EXPECT_EQ(References(), 1);
}

}  // namespace
