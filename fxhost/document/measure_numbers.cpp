/*
 * Maps between a measure's 1-based index and the names people use for it. Printed falls back to
 * the index's digits wherever no printed number exists, and Label, Name and Resolve all build on
 * it. Name offers a printed number only when Resolve maps it back to the same index. Resolve
 * always reads "#N" as an index, and otherwise reads a printed number that must name exactly one
 * measure. With no printed list, every name is the plain index.
 */
#include "fxhost/document/measure_numbers.h"

#include <charconv>
#include <optional>

#include "fxhost/base/concat.h"
#include "fxhost/base/terminal_text.h"

namespace fxhost {

namespace {

// The whole text must be a decimal integer: from_chars takes a leading '-' but no '+' or spaces,
// and "12a" stops at 'a', so it gives nothing. Empty or overflowing text also gives nothing.
std::optional<long> Integer(std::string_view text) {
  long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

MeasureNumbers::MeasureNumbers(std::vector<std::string> printed) : printed_(std::move(printed)) {}

// An index outside 1..size, or an empty entry, yields the index's own digits.
std::string MeasureNumbers::Printed(int index) const {
  if (index >= 1 && static_cast<std::size_t>(index) <= printed_.size() && !printed_[index - 1].empty()) {
    return printed_[index - 1];
  }
  return std::to_string(index);
}

std::string MeasureNumbers::Label(int index) const {
  if (printed_.empty()) return std::to_string(index);
  if (index < 1 || static_cast<std::size_t>(index) > printed_.size())
    return Concat({"#", std::to_string(index)});
  const std::string printed = TerminalText(Printed(index));
  // With printed "0" at index 1 this gives "0 (#1)"; with printed "5" at index 5 it gives just
  // "5".
  return printed == std::to_string(index) ? printed : Concat({printed, " (#", std::to_string(index), ")"});
}

std::string MeasureNumbers::Name(int index) const {
  if (printed_.empty()) return std::to_string(index);
  // A number that cannot be printed as it is (control characters) is named by its index.
  const std::string printed = Printed(index);
  // The printed number is used only if it round-trips. If measures 20 and 21 are both printed
  // "20", Resolve reports two matches, so both get "#20" and "#21".
  const Result<int> back = Resolve(printed);
  return back.ok() && *back == index && TerminalText(printed) == printed
             ? printed
             : Concat({"#", std::to_string(index)});
}

Result<int> MeasureNumbers::Resolve(std::string_view name) const {
  if (!name.empty() && name[0] == '#') {
    const auto index = Integer(name.substr(1));
    // Any index from 1 to 32767 is accepted, however long the score is; "#0", "#-2" and "#+3"
    // fail.
    if (!index || *index < 1 || *index > 0x7FFF) {
      return Fail(Concat({"'", name, "' is not a measure index such as #3"}));
    }
    return static_cast<int>(*index);
  }
  if (printed_.empty()) {
    const auto index = Integer(name);
    // Without printed numbers the 16-bit range is taken as it stands, zero and negatives included.
    if (!index || *index < -0x8000 || *index > 0x7FFF) {
      return Fail(Concat({"'", name, "' is not a measure number"}));
    }
    return static_cast<int>(*index);
  }
  // Each measure is compared through Printed, so an empty entry matches its index: with {"0", "",
  // "5"}, the name "2" finds measure 2.
  std::vector<int> found;
  for (std::size_t i = 0; i < printed_.size(); ++i) {
    if (Printed(static_cast<int>(i) + 1) == name) found.push_back(static_cast<int>(i) + 1);
  }
  if (found.size() == 1) return found[0];
  if (found.empty()) {
    return Fail(
        Concat({"no measure is numbered '", TerminalText(name), "' (the score's numbers run from ",
                TerminalText(Printed(1)), " to ", TerminalText(Printed(static_cast<int>(printed_.size()))),
                "; write #N for the N-th measure)"}));
  }
  std::string which;
  for (std::size_t i = 0; i < found.size(); ++i) {
    // Found {3, 7, 9} joins as "#3, #7 and #9"; two give "#3 and #7".
    which += i == 0 ? "" : i + 1 == found.size() ? " and " : ", ";
    which += "#";
    which += std::to_string(found[i]);
  }
  return Fail(Concat({"measure number ", TerminalText(name), " is printed on measures ", which, "; write #",
                      std::to_string(found[0]), " or another of them"}));
}

}  // namespace fxhost
