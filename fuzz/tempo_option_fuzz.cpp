// The tempo option parser (--start, --stop: "q=120", "h.=40") against a plain
// reference: a unit letter, an optional dot, '=', and decimal digits making a
// count from 1 to the largest int. An accepted mark, written back as the
// parser's own names write it, reads back to the same mark.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fxhost/cli/options/tempo_option.h"

namespace {

std::optional<fxhost::cli::TempoMark> Reference(const std::string& text) {
  const std::string letters = "seqhw";
  if (text.empty() || letters.find(text[0]) == std::string::npos) return std::nullopt;
  fxhost::cli::TempoMark mark;
  mark.unit = static_cast<int>(letters.find(text[0]));
  std::size_t i = 1;
  if (i < text.size() && text[i] == '.') {
    mark.dotted = true;
    ++i;
  }
  if (i >= text.size() || text[i] != '=') return std::nullopt;
  ++i;
  if (i >= text.size()) return std::nullopt;
  std::int64_t count = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    count = count * 10 + (text[i] - '0');
    if (count > std::numeric_limits<int>::max()) return std::nullopt;
  }
  if (count == 0) return std::nullopt;
  mark.count = static_cast<int>(count);
  return mark;
}

bool Same(const fxhost::cli::TempoMark& a, const fxhost::cli::TempoMark& b) {
  return a.unit == b.unit && a.dotted == b.dotted && a.count == b.count;
}

std::string Describe(const fxhost::cli::TempoMark& mark) {
  return fxhost::cli::UnitName(mark.unit, mark.dotted) + "=" + std::to_string(mark.count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const fxhost::Result<fxhost::cli::TempoMark> parsed = fxhost::cli::ParseTempoMark(text);
  const std::optional<fxhost::cli::TempoMark> expected = Reference(text);
  FUZZ_CHECK(
      parsed.ok() == expected.has_value(),
      "'" + text + "': " + (parsed ? "accepted as " + Describe(*parsed) : "refused: " + parsed.error()));
  if (!parsed) {
    FUZZ_CHECK(!parsed.error().empty(), "a refusal without a message");
    return 0;
  }
  FUZZ_CHECK(Same(*parsed, *expected), "'" + text + "' read as " + Describe(*parsed));
  const fxhost::Result<fxhost::cli::TempoMark> again = fxhost::cli::ParseTempoMark(Describe(*parsed));
  FUZZ_CHECK(again.ok() && Same(*again, *parsed), Describe(*parsed) + " does not read back");
  return 0;
}
