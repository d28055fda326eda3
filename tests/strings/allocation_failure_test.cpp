// Fails the n-th heap allocation of a conversion, for every n that the
// conversion reaches, and checks that the failure reaches the caller and that
// nothing made before it stays behind: neither heap blocks nor platform
// objects. This program replaces the global operator new for that
// (tests/support/failing_allocation.h).
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

#include "platform/cf_base.h"
#include "strings/uni_string_util.h"
#include "strings/var_string.h"
#include "tests/support/failing_allocation.h"

namespace {

using U = FinPIUniStringUtil;

// A named case: run performs one conversion whose heap allocations are counted, and name labels
// the case through PrintTo and the name generator.
struct Operation {
  const char* name;
  std::function<void()> run;
};
void PrintTo(const Operation& o, std::ostream* os) { *os << o.name; }

class AllocationFailureTest : public testing::TestWithParam<Operation> {};

// Example: an operation with three allocations throws for n = 1, 2 and 3, completes at n = 4, and
// ends with failures equal to 3.
TEST_P(AllocationFailureTest, ReleasesEverythingOnEveryFailurePath) {
  const Operation& op = GetParam();
  int failures = 0;
  for (long n = 1;; ++n) {
    // Turns an operation that throws for every n into a failed test instead of an endless loop.
    ASSERT_LT(n, 100) << "the operation never completed";
    // Baselines are taken again each round, so each failing run is judged on its own.
    const long blocks = failing_allocation::LiveBlocks();
    const long objects = FXPlatform_LiveObjectCount();
    bool threw = false;
    failing_allocation::FailAt(n);
    try {
      op.run();
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    // Reset before the checks, whose failure messages build strings on the heap and must not be
    // the allocation that fails.
    failing_allocation::FailAt(0);
    EXPECT_EQ(failing_allocation::LiveBlocks(), blocks) << "heap blocks left after failing allocation " << n;
    EXPECT_EQ(FXPlatform_LiveObjectCount(), objects) << "objects left after failing allocation " << n;
    // The break comes after the checks, so the run that completed is also checked for leftovers.
    if (!threw) break;  // n passed the operation's last allocation
    ++failures;
  }
  EXPECT_GE(failures, 1) << "the operation allocated nothing, so nothing was tested";
}

// Buffers outside the heap, so they never count as live blocks, and globals so the lambdas need no
// captures; gField's 128 units match the count passed to Utf16encode.
unsigned short gField[128];
char gBytes[64];
const unsigned short kWide[] = {'4', '2', 0xE9, 0x4E2D, 0};

INSTANTIATE_TEST_SUITE_P(
    Cases, AllocationFailureTest,
    testing::Values(Operation{"Strcpy8", [] { U::UniChar_strcpy(gField, "caf\xC3\xA9"); }},
                    Operation{"Strcpy8RomanFallback", [] { U::UniChar_strcpy(gField, "caf\x8E"); }},
                    Operation{"Strcmp8", [] { U::UniChar_strcmp(kWide, "42"); }},
                    Operation{"Numcat",
                              [] {
                                // Empties the shared field each round; otherwise every round would
                                // append again to the text the last round left.
                                gField[0] = 0;
                                U::UniChar_numcat(gField, -5);
                              }},
                    Operation{"Atoi", [] { U::UniChar_atoi(kWide); }},
                    Operation{"Atol", [] { U::UniChar_atol(kWide); }},
                    Operation{"Nativeencode", [] { U::UniChar_Nativeencode(gBytes, kWide, sizeof gBytes); }},
                    Operation{"Utf8encode", [] { U::UniChar_Utf8encode(gBytes, kWide, sizeof gBytes); }},
                    Operation{"Utf16encode", [] { U::UniChar_Utf16encode(gField, "\x8A", 128, 0); }},
                    Operation{"VarStringUtf16", [] { FinPIVarStringUtf16 s("caf\xC3\xA9", 0); }},
                    Operation{"VarStringUtf8", [] { FinPIVarString s(kWide, 0); }},
                    Operation{"VarStringRoman", [] { FinPIVarString s(kWide, 1); }}),
    [](const testing::TestParamInfo<Operation>& info) { return std::string(info.param.name); });

}  // namespace
