// The --screen option parser ("1440x900+0+0", "1280x1024-1280+0"). A screen
// it accepts has a finite, positive size and a finite corner, and written back
// at full precision it reads back to the same frame. Texts in the plain form
// (whole numbers of up to six digits) must be accepted with exactly those
// numbers.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fxhost/cli/options/window_options.h"

namespace {

struct Plain {
  double width, height, x, y;
};

// WIDTHxHEIGHT then two signed offsets, each a run of 1 to 6 digits.
std::optional<Plain> ReadPlain(const std::string& text) {
  double numbers[4] = {};
  double signs[4] = {1, 1, 1, 1};
  const char separators[4] = {0, 'x', '+', '+'};
  std::size_t i = 0;
  for (int n = 0; n < 4; ++n) {
    if (n > 0) {
      if (i >= text.size()) return std::nullopt;
      const char c = text[i++];
      if (separators[n] == 'x' ? c != 'x' : (c != '+' && c != '-')) return std::nullopt;
      if (c == '-') signs[n] = -1;
    }
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 7; ++i, ++digits) {
      numbers[n] = numbers[n] * 10 + (text[i] - '0');
    }
    if (digits == 0 || digits > 6) return std::nullopt;
  }
  if (i != text.size() || numbers[0] == 0 || numbers[1] == 0) return std::nullopt;
  return Plain{numbers[0], numbers[1], signs[2] * numbers[2], signs[3] * numbers[3]};
}

std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string Geometry(const appkit::Rect& r) {
  return Number(r.size.width) + "x" + Number(r.size.height) + (r.origin.x < 0 ? "-" : "+") +
         Number(std::fabs(r.origin.x)) + (r.origin.y < 0 ? "-" : "+") + Number(std::fabs(r.origin.y));
}

bool Same(const appkit::Rect& a, const appkit::Rect& b) {
  return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
         a.size.height == b.size.height;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const fxhost::Result<appkit::Rect> parsed = fxhost::cli::ParseScreen(text);
  const std::optional<Plain> plain = ReadPlain(text);
  if (plain) {
    FUZZ_CHECK(parsed.ok(), "'" + text + "' refused: " + parsed.error());
    FUZZ_CHECK(parsed->size.width == plain->width && parsed->size.height == plain->height &&
                   parsed->origin.x == plain->x && parsed->origin.y == plain->y,
               "'" + text + "' read as " + Geometry(*parsed));
  }
  if (!parsed) return 0;
  const appkit::Rect& r = *parsed;
  FUZZ_CHECK(std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
                 std::isfinite(r.size.height) && r.size.width > 0 && r.size.height > 0,
             "'" + text + "' accepted as " + Geometry(r));
  const fxhost::Result<appkit::Rect> again = fxhost::cli::ParseScreen(Geometry(r));
  FUZZ_CHECK(again.ok() && Same(*again, r), Geometry(r) + " (from '" + text + "') does not read back");
  return 0;
}
