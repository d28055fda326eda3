// Throughput of the 8-bit <-> UTF-16 conversions as callers use them, through
// the platform's string objects. Both directions count the UTF-8 size of the
// text as the bytes processed, so the figures compare directly.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "strings/uni_string_util.h"

namespace {

enum class Text { kAscii, kMixed };

// Mixed: Latin accents (2 bytes), CJK (3 bytes), emoji (4 bytes), ASCII.
const char kAsciiPhrase[] = "The quick brown fox jumps over the lazy dog 0123456789. ";
const char kMixedPhrase[] =
    "Ça a été déjà naïve — façade; "
    "\xE4\xB8\xAD\xE6\x96\x87\xE9\x9F\xB3\xE4\xB9\x90 "  // 中文音乐
    "\xF0\x9F\x98\x80\xF0\x9F\x8E\xB5\xF0\x9F\x8E\xB6 "  // three emoji
    "tempo rit. accel. ";

// The phrase repeated to at most bytes bytes, cut at a character boundary.
std::string MakeText(Text kind, std::size_t bytes) {
  const std::string phrase = kind == Text::kAscii ? kAsciiPhrase : kMixedPhrase;
  std::string text;
  while (text.size() < bytes) text += phrase;
  text.resize(bytes);
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0) text.pop_back();
  return text;
}

void Utf8ToUtf16(benchmark::State& state, Text kind, std::size_t bytes) {
  const std::string text = MakeText(kind, bytes);
  std::vector<unsigned short> dest(text.size() + 1);
  for (auto _ : state) {
    FinPIUniStringUtil::UniChar_Utf16encode(dest.data(), text.c_str(), dest.size(), 0);
    benchmark::DoNotOptimize(dest.data());
    benchmark::ClobberMemory();
  }
  if (dest[0] == 0 && !text.empty()) state.SkipWithError("conversion failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

void Utf16ToUtf8(benchmark::State& state, Text kind, std::size_t bytes) {
  const std::string text = MakeText(kind, bytes);
  std::vector<unsigned short> src(text.size() + 1);
  FinPIUniStringUtil::UniChar_Utf16encode(src.data(), text.c_str(), src.size(), 0);
  std::vector<char> dest(text.size() + 1);
  for (auto _ : state) {
    FinPIUniStringUtil::UniChar_Utf8encode(dest.data(), src.data(), dest.size());
    benchmark::DoNotOptimize(dest.data());
    benchmark::ClobberMemory();
  }
  if (std::string(dest.data()) != text) state.SkipWithError("round trip differs");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = kKiB * 1024;

BENCHMARK_CAPTURE(Utf8ToUtf16, ascii_1KiB, Text::kAscii, kKiB);
BENCHMARK_CAPTURE(Utf8ToUtf16, ascii_1MiB, Text::kAscii, kMiB);
BENCHMARK_CAPTURE(Utf8ToUtf16, mixed_1KiB, Text::kMixed, kKiB);
BENCHMARK_CAPTURE(Utf8ToUtf16, mixed_1MiB, Text::kMixed, kMiB);
BENCHMARK_CAPTURE(Utf16ToUtf8, ascii_1KiB, Text::kAscii, kKiB);
BENCHMARK_CAPTURE(Utf16ToUtf8, ascii_1MiB, Text::kAscii, kMiB);
BENCHMARK_CAPTURE(Utf16ToUtf8, mixed_1KiB, Text::kMixed, kKiB);
BENCHMARK_CAPTURE(Utf16ToUtf8, mixed_1MiB, Text::kMixed, kMiB);

}  // namespace

BENCHMARK_MAIN();
