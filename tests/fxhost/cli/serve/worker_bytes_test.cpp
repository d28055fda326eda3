// The worker gives a score's bytes to the server as base64 inside a JSON
// line; the server turns them back into the file it sends the browser.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "fxhost/cli/commands/worker_command.h"

namespace {

using fxhost::cli::Base64;
using fxhost::cli::FromBase64;

// One round-trip case: name becomes the generated test's suffix, and bytes is a std::string built
// with explicit lengths, so it can hold zero bytes.
struct Bytes {
  const char* name;
  std::string bytes;
};

class Base64RoundTrip : public ::testing::TestWithParam<Bytes> {};

// Encodes and decodes each case; the length check holds because every output is padded to whole
// four-character groups, so the one byte "M" gives "TQ==", four characters rather than two.
TEST_P(Base64RoundTrip, GivesTheBytesBack) {
  const std::string& bytes = GetParam().bytes;
  const std::string text = Base64(bytes);
  EXPECT_EQ(text.size() % 4, 0u);
  EXPECT_EQ(FromBase64(text), bytes);
}

// Lengths 0 to 3 cover every remainder of three, so each padding form (none, one '=', two '=') is
// met; the last two cases hold high-bit and zero bytes, which would be lost if the bytes were
// handled as signed chars or as a C string.
INSTANTIATE_TEST_SUITE_P(Cases, Base64RoundTrip,
                         ::testing::Values(Bytes{"Empty", ""}, Bytes{"OneByte", "M"}, Bytes{"TwoBytes", "Ma"},
                                           Bytes{"ThreeBytes", "Man"},
                                           Bytes{"AllHighBits", std::string("\xff\xfe\x80\x00\x01", 5)},
                                           Bytes{"Zeros", std::string(7, '\0')}),
                         [](const ::testing::TestParamInfo<Bytes>& info) {
                           return std::string(info.param.name);
                         });

// A decoding case: bytes is std::nullopt where FromBase64 must refuse the text as a whole rather
// than return partial bytes.
struct Text {
  const char* name;
  const char* text;
  std::optional<std::string> bytes;
};

class Base64Reading : public ::testing::TestWithParam<Text> {};

TEST_P(Base64Reading, ReadsOnlyBase64) { EXPECT_EQ(FromBase64(GetParam().text), GetParam().bytes); }

// The accepted texts are one group each; each refused text breaks one rule: length not a multiple
// of four, padding before the end, three pads, data after a pad, a character outside the alphabet,
// a trailing newline.
INSTANTIATE_TEST_SUITE_P(
    Cases, Base64Reading,
    ::testing::Values(Text{"Known", "TWFu", "Man"}, Text{"OnePad", "TWE=", "Ma"},
                      Text{"TwoPads", "TQ==", "M"}, Text{"NotAMultipleOfFour", "TWF", std::nullopt},
                      Text{"PadInTheMiddle", "TQ==TWFu", std::nullopt},
                      Text{"ThreePads", "T===", std::nullopt}, Text{"DataAfterPad", "TQ=u", std::nullopt},
                      Text{"OtherCharacter", "TW-u", std::nullopt}, Text{"Newline", "TWFu\n", std::nullopt}),
    [](const ::testing::TestParamInfo<Text>& info) { return std::string(info.param.name); });

}  // namespace
