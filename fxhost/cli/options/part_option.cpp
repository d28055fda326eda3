/*
 * Resolves a --part value to a part's index by trying the exact id, then a number from 1, then the
 * name with runs of blanks folded, then that name in any case. The first kind that matches any
 * part decides, and it must match exactly one part. Failure texts list the parts, twelve at most.
 */
#include "fxhost/cli/options/part_option.h"

#include <cctype>
#include <string>

#include "fxhost/base/concat.h"
#include "fxhost/base/terminal_text.h"

namespace fxhost::cli {

namespace {

// A long list of parts (an orchestra) stays one readable line.
constexpr std::size_t kPartsListed = 12;

// Drops leading and trailing blanks and makes each inner run of them one space: "  Solo   Violin "
// becomes "Solo Violin", or "solo violin" with anyCase.
std::string Folded(std::string_view text, bool anyCase) {
  std::string folded;
  bool blank = false;
  for (const char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      blank = true;
      continue;
    }
    if (blank && !folded.empty()) folded += ' ';
    blank = false;
    folded += anyCase ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : c;
  }
  return folded;
}

std::string PartText(const std::vector<ScorePart>& parts, std::size_t index) {
  const ScorePart& part = parts[index];
  return std::to_string(index + 1) + " " + TerminalExcerpt(part.id) +
         (part.name.empty() ? std::string() : " \"" + TerminalExcerpt(part.name) + "\"");
}

std::string ListText(const std::vector<ScorePart>& parts, const std::vector<std::size_t>& indexes) {
  std::string text;
  for (std::size_t i = 0; i < indexes.size() && i < kPartsListed; ++i)
    text += (i == 0 ? "" : ", ") + PartText(parts, indexes[i]);
  // With 15 parts listed, the line shows 12 and ends "and 3 more".
  if (indexes.size() > kPartsListed)
    text += " and " + std::to_string(indexes.size() - kPartsListed) + " more";
  return text;
}

std::optional<std::size_t> Number(std::string_view text) {
  // Six digits at most keep the sum from overflowing; longer text is no number and goes on to be
  // tried as a name.
  if (text.empty() || text.size() > 6) return std::nullopt;
  std::size_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  return number;
}

}  // namespace

Result<std::size_t> ChoosePart(const std::vector<ScorePart>& parts, std::string_view wanted) {
  std::vector<std::size_t> all(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) all[i] = i;
  const std::string quoted = Concat({"\"", TerminalExcerpt(wanted), "\""});
  auto matching = [&](auto&& matches) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (matches(parts[i])) found.push_back(i);
    }
    return found;
  };
  auto chosen = [&](const std::vector<std::size_t>& found, const char* how) -> Result<std::size_t> {
    if (found.size() == 1) return found.front();
    return Fail(std::to_string(found.size()) + " parts " + how + " " + quoted + ": " +
                ListText(parts, found) + "; give the id or the number");
  };
  // Ids come first, so "2" picks a part whose id is "2" even where another part is second in score
  // order.
  if (auto found = matching([&](const ScorePart& p) { return p.id == wanted; }); !found.empty())
    return chosen(found, "have the id");
  if (const auto number = Number(wanted)) {
    // A number out of range, such as 4 with three parts, is not refused here but tried as a name.
    if (*number >= 1 && *number <= parts.size()) return *number - 1;
  }
  const std::string exact = Folded(wanted, false);
  // A value of only blanks folds to empty and would otherwise match every part that has no name.
  if (exact.empty()) return Fail("a part is named by its id, number or name, not by blanks");
  if (auto found = matching([&](const ScorePart& p) { return Folded(p.name, false) == exact; });
      !found.empty())
    return chosen(found, "are named");
  const std::string anyCase = Folded(wanted, true);
  if (auto found = matching([&](const ScorePart& p) { return Folded(p.name, true) == anyCase; });
      !found.empty())
    return chosen(found, "are named (in any case)");
  return Fail("no part has the id, number or name " + quoted + "; the score's " +
              std::to_string(parts.size()) + (parts.size() == 1 ? " part is " : " parts are ") +
              ListText(parts, all));
}

}  // namespace fxhost::cli
