// The score's states around the runs that changed it, so that undo and redo
// give each state back exactly: the state before a run is kept when the run
// changed the score; undo puts it back and keeps the state it replaced for
// redo; a new run forgets what could be redone. Only the last kDepth states
// are kept, the oldest going first, so that a long session's memory stays
// bounded.
#ifndef FXHOST_CLI_COMMANDS_RUN_HISTORY_H
#define FXHOST_CLI_COMMANDS_RUN_HISTORY_H

#include <cstddef>
#include <deque>
#include <utility>

namespace fxhost::cli {

template <class State>
class RunHistory {
 public:
  static constexpr std::size_t kDepth = 100;

  explicit RunHistory(std::size_t depth = kDepth) : depth_(depth) {}

  // A run changed the score from before.
  void Record(State before) {
    redo_.clear();
    if (depth_ == 0) return;
    undo_.push_back(std::move(before));
    while (undo_.size() > depth_) undo_.pop_front();
  }
  // Puts the state before the last run into current; false, and current
  // untouched, when there is nothing to undo.
  bool Undo(State& current) { return Step(undo_, redo_, current); }
  bool Redo(State& current) { return Step(redo_, undo_, current); }
  // Another score was opened: its states have no history.
  void Clear() {
    undo_.clear();
    redo_.clear();
  }
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }

 private:
  static bool Step(std::deque<State>& from, std::deque<State>& to, State& current) {
    if (from.empty()) return false;
    to.push_back(std::move(current));
    current = std::move(from.back());
    from.pop_back();
    return true;
  }

  std::size_t depth_;
  std::deque<State> undo_;
  std::deque<State> redo_;
};

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_COMMANDS_RUN_HISTORY_H
