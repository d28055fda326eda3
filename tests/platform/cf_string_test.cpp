/*
 * Checks the platform layer's string functions against fixed expectations: building strings from
 * zero-terminated text, counted bytes and UTF-16 units, reading units back, encoding to data with
 * or without a loss byte, and writing zero-terminated text into a sized buffer. Each fixture
 * records the live object count in SetUp and compares it in TearDown, so every test must release
 * each string and data object it creates. Three parameterized suites each run a table of named
 * cases through one test body. A nullopt or null expectation in a case means the call must refuse,
 * returning null or false.
 */
#include "platform/cf_string.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Units = std::vector<UniChar>;
using Bytes = std::vector<std::uint8_t>;

// Every test must give back every object it made.
class CFStringTest : public testing::Test {
 protected:
  // The count is taken before the test body and checked after it, so an early return in a test
  // body is fine only when nothing was created before it.
  void SetUp() override { liveAtStart_ = FXPlatform_LiveObjectCount(); }
  void TearDown() override { EXPECT_EQ(FXPlatform_LiveObjectCount(), liveAtStart_) << "objects leaked"; }

  // The vector is sized to the string's length first so CFStringGetCharacters fills exactly that
  // many units; an empty string gives an empty vector and a zero-length range.
  static Units UnitsOf(CFStringRef s) {
    Units out(static_cast<std::size_t>(CFStringGetLength(s)));
    CFStringGetCharacters(s, CFRangeMake(0, CFStringGetLength(s)), out.data());
    return out;
  }
  // Copies the bytes into a vector so a whole output can be compared with one EXPECT_EQ and
  // printed on failure.
  static Bytes BytesOf(CFDataRef d) {
    const std::uint8_t* p = CFDataGetBytePtr(d);
    return Bytes(p, p + CFDataGetLength(d));
  }

 private:
  long liveAtStart_ = 0;
};

// --- Creation from 8-bit text ----------------------------------------------

struct CStringCase {
  const char* name;
  const char* text;
  CFStringEncoding encoding;
  std::optional<Units> units;  // nullopt: no string
};
// gtest uses this to print a failing parameter, so a failure shows the case name instead of the
// struct's raw bytes.
void PrintTo(const CStringCase& c, std::ostream* os) { *os << c.name; }

class CreateWithCStringTest : public CFStringTest, public testing::WithParamInterface<CStringCase> {};

TEST_P(CreateWithCStringTest, DecodesOrRefuses) {
  const CStringCase& c = GetParam();
  CFStringRef s = CFStringCreateWithCString(kCFAllocatorDefault, c.text, c.encoding);
  // A refused case returns before any CFRelease, because the expected result is null and there is
  // nothing to give back.
  if (!c.units) {
    EXPECT_EQ(s, nullptr);
    return;
  }
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(UnitsOf(s), *c.units);
  CFRelease(s);
}

// The name lambda turns each case's name into its test name, so names must be unique and consist
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreateWithCStringTest,
    testing::Values(
        CStringCase{"Utf8Ascii", "abc", kCFStringEncodingUTF8, Units{'a', 'b', 'c'}},
        CStringCase{"Utf8Empty", "", kCFStringEncodingUTF8, Units{}},
        CStringCase{"Utf8Accent", "caf\xC3\xA9", kCFStringEncodingUTF8, Units{'c', 'a', 'f', 0xE9}},
        CStringCase{"Utf8Emoji", "\xF0\x9F\x98\x80", kCFStringEncodingUTF8, Units{0xD83D, 0xDE00}},
        CStringCase{"Utf8RefusesMacRomanByte", "caf\x8E", kCFStringEncodingUTF8, std::nullopt},
        CStringCase{"Utf8RefusesSurrogate", "\xED\xA0\x80", kCFStringEncodingUTF8, std::nullopt},
        // Each byte on its own: C3 is U+221A, A9 is U+00A9.
        CStringCase{"MacRomanReadsEveryByte", "\xC3\xA9\x8A", kCFStringEncodingMacRoman,
                    Units{0x221A, 0x00A9, 0x00E4}},
        // Zero-terminated text cannot be UTF-16.
        CStringCase{"Utf16IsNoCStringEncoding", "ab", kCFStringEncodingUTF16LE, std::nullopt},
        CStringCase{"UnknownEncoding", "ab", 0x7777, std::nullopt}),
    [](const testing::TestParamInfo<CStringCase>& info) { return std::string(info.param.name); });

TEST_F(CFStringTest, CreateWithBytesReadsCountedInput) {
  // UTF-8 with a zero inside: counted input keeps it.
  const std::uint8_t utf8[] = {'a', 0, 0xC3, 0xA9};
  CFStringRef s = CFStringCreateWithBytes(kCFAllocatorDefault, utf8, 4, kCFStringEncodingUTF8, false);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(UnitsOf(s), (Units{'a', 0, 0xE9}));
  CFRelease(s);

  // UTF-16LE: low byte first. 0x20AC is bytes AC 20.
  const std::uint8_t utf16[] = {0x41, 0x00, 0xAC, 0x20};
  s = CFStringCreateWithBytes(kCFAllocatorDefault, utf16, 4, kCFStringEncodingUTF16LE, false);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(UnitsOf(s), (Units{0x0041, 0x20AC}));
  CFRelease(s);

  EXPECT_EQ(CFStringCreateWithBytes(kCFAllocatorDefault, utf16, 3, kCFStringEncodingUTF16LE, false), nullptr)
      << "half a unit";
  // A negative byte count must be refused with null, not treated as an unknown length.
  EXPECT_EQ(CFStringCreateWithBytes(kCFAllocatorDefault, utf8, -1, kCFStringEncodingUTF8, false), nullptr);
}

// --- Creation from UTF-16 units --------------------------------------------

TEST_F(CFStringTest, CreateWithCharactersCopies) {
  Units source = {'x', 'y', 'z'};
  CFStringRef s = CFStringCreateWithCharacters(kCFAllocatorDefault, source.data(), 3);
  // Changing the source after creation shows the string keeps its own copy of the units: it still
  // reads x, y, z.
  source[0] = 'Q';
  EXPECT_EQ(UnitsOf(s), (Units{'x', 'y', 'z'}));
  CFRelease(s);
}

TEST_F(CFStringTest, NoCopyReadsTheCallersBufferInPlace) {
  // On the stack: freeing it would crash (and be reported under sanitizers).
  UniChar buffer[] = {'a', 'b', 'c'};
  // With kCFAllocatorNull as the deallocator the string reads the caller's buffer directly and
  // never frees it, so the later change at index 1 shows through.
  CFStringRef s = CFStringCreateWithCharactersNoCopy(kCFAllocatorDefault, buffer, 3, kCFAllocatorNull);
  buffer[1] = 'B';
  EXPECT_EQ(CFStringGetCharacterAtIndex(s, 1), 'B');
  CFRelease(s);
  EXPECT_EQ(buffer[0], 'a') << "the caller's buffer must stay intact";
}

TEST_F(CFStringTest, NoCopyWithADeallocatorTakesTheBufferOver) {
  // The string frees it; the leak checker reports it if not.
  auto* buffer = static_cast<UniChar*>(std::malloc(2 * sizeof(UniChar)));
  buffer[0] = 'o';
  buffer[1] = 'k';
  // Passing kCFAllocatorDefault as the deallocator hands the malloc'd buffer to the string, which
  // must free it on its last release; the test must not free it itself.
  CFStringRef s = CFStringCreateWithCharactersNoCopy(kCFAllocatorDefault, buffer, 2, kCFAllocatorDefault);
  EXPECT_EQ(UnitsOf(s), (Units{'o', 'k'}));
  CFRelease(s);
}

TEST_F(CFStringTest, AccessOutsideTheStringGivesNothing) {
  const UniChar units[] = {'a', 'b', 'c'};
  CFStringRef s = CFStringCreateWithCharacters(kCFAllocatorDefault, units, 3);
  EXPECT_EQ(CFStringGetCharacterAtIndex(s, 2), 'c');
  // Index 3 equals the length and -1 is negative; both give 0 instead of a unit.
  EXPECT_EQ(CFStringGetCharacterAtIndex(s, 3), 0);
  EXPECT_EQ(CFStringGetCharacterAtIndex(s, -1), 0);

  // The 0xAAAA fill marks slots the call must leave alone, so any write outside the requested
  // range shows up.
  UniChar out[4] = {0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA};
  CFStringGetCharacters(s, CFRangeMake(1, 2), out);
  EXPECT_EQ(out[0], 'b');
  EXPECT_EQ(out[1], 'c');
  EXPECT_EQ(out[2], 0xAAAA);
  // The range (2, 2) covers index 2 and index 3, one past the end; the whole request is refused,
  // so not even 'c' at index 2 is written to out[2].
  CFStringGetCharacters(s, CFRangeMake(2, 2), out + 2);  // one unit past the end
  EXPECT_EQ(out[2], 0xAAAA);
  CFRelease(s);
}

// --- External representation ------------------------------------------------

struct ExternalCase {
  const char* name;
  Units units;
  CFStringEncoding encoding;
  // A loss byte of 0 means none: an unencodable character then makes the whole call fail, as
  // RomanNoLossByteRefuses shows.
  std::uint8_t lossByte;
  std::optional<Bytes> bytes;
};
void PrintTo(const ExternalCase& c, std::ostream* os) { *os << c.name; }

class ExternalRepresentationTest : public CFStringTest, public testing::WithParamInterface<ExternalCase> {};

TEST_P(ExternalRepresentationTest, EncodesWithLossByte) {
  const ExternalCase& c = GetParam();
  CFStringRef s =
      CFStringCreateWithCharacters(kCFAllocatorDefault, c.units.data(), static_cast<CFIndex>(c.units.size()));
  // The data object exists only on success, so it is released only in that branch, while the
  // string is released on both paths.
  CFDataRef d = CFStringCreateExternalRepresentation(kCFAllocatorDefault, s, c.encoding, c.lossByte);
  if (!c.bytes) {
    EXPECT_EQ(d, nullptr);
  } else {
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(BytesOf(d), *c.bytes);
    CFRelease(d);
  }
  CFRelease(s);
}

// RomanPairIsOneLoss shows a surrogate pair counts as one character: two units give a single '?'.
// The two lone-surrogate UTF-8 cases differ only in the loss byte, which decides between '?' and
// refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExternalRepresentationTest,
    testing::Values(
        ExternalCase{
            "RomanLossByte", {'a', 0x4E2D, 0xE9}, kCFStringEncodingMacRoman, '?', Bytes{'a', '?', 0x8E}},
        ExternalCase{"RomanNoLossByteRefuses", {'a', 0x4E2D}, kCFStringEncodingMacRoman, 0, std::nullopt},
        ExternalCase{"RomanPairIsOneLoss", {0xD83D, 0xDE00}, kCFStringEncodingMacRoman, '?', Bytes{'?'}},
        ExternalCase{"RomanEmpty", {}, kCFStringEncodingMacRoman, 0, Bytes{}},
        ExternalCase{"Utf8Mixed",
                     {'a', 0xE9, 0x4E2D, 0xD83D, 0xDE00},
                     kCFStringEncodingUTF8,
                     0,
                     Bytes{'a', 0xC3, 0xA9, 0xE4, 0xB8, 0xAD, 0xF0, 0x9F, 0x98, 0x80}},
        ExternalCase{"Utf8LoneSurrogateLost", {'a', 0xD800}, kCFStringEncodingUTF8, '?', Bytes{'a', '?'}},
        ExternalCase{"Utf8LoneSurrogateRefused", {'a', 0xD800}, kCFStringEncodingUTF8, 0, std::nullopt},
        // Every unit carried, lone surrogate included, low byte first, no mark.
        ExternalCase{
            "Utf16LE", {0x0041, 0xD800}, kCFStringEncodingUTF16LE, 0, Bytes{0x41, 0x00, 0x00, 0xD8}}),
    [](const testing::TestParamInfo<ExternalCase>& info) { return std::string(info.param.name); });

// --- Writing 8-bit text -----------------------------------------------------

struct GetCStringCase {
  const char* name;
  Units units;
  CFStringEncoding encoding;
  const char* text;  // expected output; null: the call must fail
  // Capacity handed to CFStringGetCString, counting the terminating zero.
  CFIndex bufferSize;
};
void PrintTo(const GetCStringCase& c, std::ostream* os) { *os << c.name; }

class GetCStringTest : public CFStringTest, public testing::WithParamInterface<GetCStringCase> {};

TEST_P(GetCStringTest, WritesOnlyWhatFitsWhole) {
  const GetCStringCase& c = GetParam();
  CFStringRef s =
      CFStringCreateWithCharacters(kCFAllocatorDefault, c.units.data(), static_cast<CFIndex>(c.units.size()));
  // One '#' beyond bufferSize acts as a guard: the call is told only bufferSize bytes, so the last
  // byte must still be '#' afterward, whether the call succeeded or failed. For Utf8OneShort the
  // vector has 4 bytes and the call may touch only the first 3.
  std::vector<char> buffer(static_cast<std::size_t>(c.bufferSize) + 1, '#');
  const bool ok = CFStringGetCString(s, buffer.data(), c.bufferSize, c.encoding);
  if (c.text == nullptr) {
    EXPECT_FALSE(ok);
  } else {
    ASSERT_TRUE(ok);
    // On success the text is zero-terminated inside the buffer, so EXPECT_STREQ stops there.
    EXPECT_STREQ(buffer.data(), c.text);
  }
  EXPECT_EQ(buffer.back(), '#') << "wrote past bufferSize";
  CFRelease(s);
}

// The cases come in pairs one byte apart: text plus terminator must fit whole or the call fails.
// In Mac OS Roman U+00E9 and U+20AC take one byte each, so 2 + 1 = 3 succeeds and 2 fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetCStringTest,
    testing::Values(
        // "abc" needs 3 + 1 bytes.
        GetCStringCase{"Utf8ExactFit", {'a', 'b', 'c'}, kCFStringEncodingUTF8, "abc", 4},
        GetCStringCase{"Utf8OneShort", {'a', 'b', 'c'}, kCFStringEncodingUTF8, nullptr, 3},
        // U+00E9 needs 2 + 1 bytes.
        GetCStringCase{"Utf8TwoByteFits", {0xE9}, kCFStringEncodingUTF8, "\xC3\xA9", 3},
        GetCStringCase{"Utf8TwoByteOneShort", {0xE9}, kCFStringEncodingUTF8, nullptr, 2},
        GetCStringCase{"Utf8LoneSurrogate", {0xDC00}, kCFStringEncodingUTF8, nullptr, 8},
        GetCStringCase{"EmptyNeedsTerminator", {}, kCFStringEncodingUTF8, "", 1},
        GetCStringCase{"ZeroSize", {}, kCFStringEncodingUTF8, nullptr, 0},
        GetCStringCase{"RomanFits", {0xE9, 0x20AC}, kCFStringEncodingMacRoman, "\x8E\xDB", 3},
        GetCStringCase{"RomanOneShort", {0xE9, 0x20AC}, kCFStringEncodingMacRoman, nullptr, 2},
        GetCStringCase{"RomanUnencodable", {0x4E2D}, kCFStringEncodingMacRoman, nullptr, 8},
        GetCStringCase{"Utf16IsNoCStringEncoding", {'a'}, kCFStringEncodingUTF16LE, nullptr, 8}),
    [](const testing::TestParamInfo<GetCStringCase>& info) { return std::string(info.param.name); });

// --- Reference counting ------------------------------------------------------

TEST_F(CFStringTest, ObjectsLiveUntilTheirLastRelease) {
  // Counting from start inside the test, on top of the fixture's check, lets the rise of two
  // objects be asserted while they are still alive.
  const long start = FXPlatform_LiveObjectCount();
  CFStringRef s = CFStringCreateWithCString(kCFAllocatorDefault, "abc", kCFStringEncodingUTF8);
  CFDataRef d = CFStringCreateExternalRepresentation(kCFAllocatorDefault, s, kCFStringEncodingUTF8, 0);
  EXPECT_EQ(FXPlatform_LiveObjectCount(), start + 2);
  EXPECT_EQ(CFGetRetainCount(s), 1);
  CFRetain(s);
  EXPECT_EQ(CFGetRetainCount(s), 2);
  // After one of two releases the string stays alive and usable; only the second release frees it.
  CFRelease(s);
  EXPECT_EQ(FXPlatform_LiveObjectCount(), start + 2) << "one reference is still held";
  EXPECT_EQ(CFStringGetLength(s), 3);
  CFRelease(s);
  CFRelease(d);
  EXPECT_EQ(FXPlatform_LiveObjectCount(), start);
}

TEST_F(CFStringTest, RefusedInputCreatesNoObject) {
  const long start = FXPlatform_LiveObjectCount();
  // A lone 0xC3 is a truncated two-byte sequence; refusing it must not leave a half-built object
  // counted as live.
  EXPECT_EQ(CFStringCreateWithCString(kCFAllocatorDefault, "\xC3", kCFStringEncodingUTF8), nullptr);
  EXPECT_EQ(FXPlatform_LiveObjectCount(), start);
}

}  // namespace
