/*
 * Tests that FinPIVarStringUtf16 and FinPIVarString convert text between 8-bit and UTF-16 into a
 * buffer they own, and what SetString and GetString then hold. The two probes open up the
 * protected data and size of the buffer base, so that each test can compare the held units or
 * bytes, terminator included, with a table of expected ones. The parameterized suites run one case
 * per table row. The shared fixture counts the platform's live objects before and after each test,
 * so a conversion that leaves a temporary behind fails even when its text is right.
 */
#include "strings/var_string.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/cf_base.h"

namespace {

using Units = std::vector<unsigned short>;
using Bytes = std::vector<unsigned char>;

// The buffer base is not public; these probes read it for the tests.
class Utf16Probe : public FinPIVarStringUtf16 {
 public:
  using FinPIVarStringUtf16::FinPIVarStringUtf16;
  // size counts bytes, not characters: a UTF-16 string with three units and a terminator reports
  // 8.
  unsigned long Bytes() const { return size; }
  const unsigned short* Data() const { return data; }
  // Halves the byte count to get units, so the terminator is part of what the tests compare.
  Units Held() const { return Units(data, data + size / 2); }
};

class Utf8Probe : public FinPIVarString {
 public:
  using FinPIVarString::FinPIVarString;
  unsigned long Bytes() const { return size; }
  const char* Data() const { return data; }
  ::Bytes Held() const { return ::Bytes(data, data + size); }
};

// The conversions release their platform objects.
class VarStringTest : public testing::Test {
 protected:
  // Taken per test, so objects alive before the test cannot hide or cause a leak.
  void SetUp() override { liveAtStart_ = FXPlatform_LiveObjectCount(); }
  void TearDown() override { EXPECT_EQ(FXPlatform_LiveObjectCount(), liveAtStart_) << "temporaries leaked"; }

 private:
  long liveAtStart_ = 0;
};

// --- From 8-bit text ---------------------------------------------------------

struct From8Case {
  const char* name;
  const char* text;
  short flag;
  Units held;  // with the terminator; size is 2 bytes per unit
};
void PrintTo(const From8Case& c, std::ostream* os) { *os << c.name; }

class VarStringUtf16Test : public VarStringTest, public testing::WithParamInterface<From8Case> {};

// Each row is converted at construction, and the result is checked as units, as bytes and through
// GetString.
TEST_P(VarStringUtf16Test, HoldsTheConvertedText) {
  const From8Case& c = GetParam();
  const Utf16Probe s(c.text, c.flag);
  EXPECT_EQ(s.Held(), c.held);
  EXPECT_EQ(s.Bytes(), 2 * c.held.size());
  // GetString hands out the held buffer itself, not a copy.
  EXPECT_EQ(s.GetString(), s.Data());
}

// The lambda names each instance after its row, so a failure reads as, for example,
// HoldsTheConvertedText/Abc. Flag 1 reads the text in the Roman encoding first (RomanFirst), while
// flag 0 still converts text that is not UTF-8 (RomanFallback). A character that needs two UTF-16
// units takes two units here as well (Emoji).
INSTANTIATE_TEST_SUITE_P(
    Cases, VarStringUtf16Test,
    testing::Values(From8Case{"Empty", "", 0, Units{0}},                  // one unit: size 2
                    From8Case{"Abc", "abc", 0, Units{'a', 'b', 'c', 0}},  // four units: size 8
                    From8Case{"Utf8", "\xC3\xA9", 0, Units{0xE9, 0}},
                    From8Case{"RomanFirst", "\xC3\xA9", 1, Units{0x221A, 0xA9, 0}},
                    From8Case{"RomanFallback", "\x8A", 0, Units{0xE4, 0}},
                    From8Case{"Emoji", "\xF0\x9F\x98\x80", 0, Units{0xD83D, 0xDE00, 0}}),
    [](const testing::TestParamInfo<From8Case>& info) { return std::string(info.param.name); });

// --- From UTF-16 text --------------------------------------------------------

struct From16Case {
  const char* name;
  Units text;  // terminated
  short flag;
  Bytes held;  // with the terminator; size is its length
};
void PrintTo(const From16Case& c, std::ostream* os) { *os << c.name; }

class VarString8Test : public VarStringTest, public testing::WithParamInterface<From16Case> {};

TEST_P(VarString8Test, HoldsTheConvertedText) {
  const From16Case& c = GetParam();
  const Utf8Probe s(c.text.data(), c.flag);
  EXPECT_EQ(s.Held(), c.held);
  EXPECT_EQ(s.Bytes(), c.held.size());
}

// With flag 1 each character becomes one byte, and a character that the Roman text cannot hold
// becomes '?'. This includes a two-unit character, which gives one '?' and not two.
INSTANTIATE_TEST_SUITE_P(Cases, VarString8Test,
                         testing::Values(From16Case{"EAcuteUtf8", {0xE9, 0}, 0, Bytes{0xC3, 0xA9, 0}},
                                         From16Case{"EAcuteRoman", {0xE9, 0}, 1, Bytes{0x8E, 0}},
                                         From16Case{"Empty", {0}, 0, Bytes{0}},
                                         From16Case{"CjkUtf8", {0x4E2D, 0}, 0, Bytes{0xE4, 0xB8, 0xAD, 0}},
                                         From16Case{"CjkRoman", {0x4E2D, 0}, 1, Bytes{'?', 0}},
                                         From16Case{"EmojiRoman", {0xD83D, 0xDE00, 0}, 1, Bytes{'?', 0}},
                                         // UTF-8 refuses the lone surrogate: the empty text, still a buffer.
                                         From16Case{"UnconvertibleIsEmpty", {'a', 0xD800, 0}, 0, Bytes{0}}),
                         [](const testing::TestParamInfo<From16Case>& info) {
                           return std::string(info.param.name);
                         });

// --- SetString ---------------------------------------------------------------

TEST_F(VarStringTest, SetStringNullEmptiesAndGetStringStaysUsable) {
  // After SetString(nullptr) both data and size are cleared, yet GetString still returns a
  // non-null empty string, so callers never need to check it for null.
  Utf16Probe wide("abc", 0);
  EXPECT_EQ(wide.SetString(nullptr), nullptr);
  EXPECT_EQ(wide.Data(), nullptr);
  EXPECT_EQ(wide.Bytes(), 0u);
  ASSERT_NE(wide.GetString(), nullptr);
  EXPECT_EQ(wide.GetString()[0], 0);

  const unsigned short text[] = {'x', 0};
  Utf8Probe narrow(text, 0);
  EXPECT_EQ(narrow.SetString(nullptr), nullptr);
  EXPECT_EQ(narrow.Data(), nullptr);
  EXPECT_EQ(narrow.Bytes(), 0u);
  ASSERT_NE(narrow.GetString(), nullptr);
  EXPECT_STREQ(narrow.GetString(), "");
}

// SetString copies its argument into a buffer of exactly the text plus terminator, and returns
// that copy. Changing the source afterwards does not touch it.
TEST_F(VarStringTest, SetStringHoldsItsOwnCopySizedToTheText) {
  Utf16Probe wide("a longer text", 0);
  unsigned short replacement[] = {'h', 'i', 0};
  unsigned short* held = wide.SetString(replacement);
  EXPECT_EQ(held, wide.Data());
  EXPECT_NE(held, replacement);
  replacement[0] = 'X';
  EXPECT_EQ(wide.Held(), (Units{'h', 'i', 0}));
  EXPECT_EQ(wide.Bytes(), 6u);  // 2 * (2 + 1)

  const unsigned short text[] = {'x', 0};
  Utf8Probe narrow(text, 0);
  char source[] = "hello";
  char* copy = narrow.SetString(source);
  EXPECT_NE(copy, source);
  source[0] = 'J';
  EXPECT_STREQ(narrow.GetString(), "hello");
  EXPECT_EQ(narrow.Bytes(), 6u);  // 5 + 1
}

// Setting a text taken from the held buffer: the buffer is replaced while the
// text is read, so the text must survive the resize.
TEST_F(VarStringTest, SetStringAcceptsItsOwnText) {
  // The argument points into the buffer that SetString replaces. Both the suffix case and passing
  // the whole held text must come out intact.
  Utf16Probe wide("abcdef", 0);
  wide.SetString(wide.GetString() + 2);
  EXPECT_EQ(wide.Held(), (Units{'c', 'd', 'e', 'f', 0}));

  const unsigned short text[] = {'a', 'b', 'c', 'd', 0};
  Utf8Probe narrow(text, 0);
  narrow.SetString(narrow.GetString() + 1);
  EXPECT_STREQ(narrow.GetString(), "bcd");
  narrow.SetString(narrow.GetString());
  EXPECT_STREQ(narrow.GetString(), "bcd");
}

}  // namespace
