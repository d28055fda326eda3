/*
 * Collects warning lines, keeping each distinct line once with a count of its repeats and holding
 * at most kShown distinct lines; Lines renders them with their counts and a final count of those
 * dropped.
 */
#include "fxhost/formats/musicxml/warning_list.h"

namespace fxhost::musicxml {

void WarningList::Add(std::string line) {
  if (const auto found = index_.find(line); found != index_.end()) {
    ++counts_[found->second];
    return;
  }
  // Repeats of kept lines are counted before this cap, so only new lines are dropped.
  if (lines_.size() >= kShown) {
    ++more_;
    return;
  }
  index_.emplace(line, lines_.size());
  lines_.push_back(std::move(line));
  counts_.push_back(1);
}

std::vector<std::string> WarningList::Lines() const {
  std::vector<std::string> out;
  out.reserve(lines_.size() + 1);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // A line seen 3 times gets " (3 times)" appended.
    out.push_back(counts_[i] > 1 ? lines_[i] + " (" + std::to_string(counts_[i]) + " times)" : lines_[i]);
  }
  if (more_ > 0) out.push_back("... and " + std::to_string(more_) + " more warnings");
  return out;
}

}  // namespace fxhost::musicxml
