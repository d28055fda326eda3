/*
 * Draws dialogs and message boxes as plain text and turns typed lines into queued actions for the
 * host. NextAction draws both pictures once per call, then takes queued actions before it prompts
 * and reads another line; show and help are carried out here and never reach the host. Prompt
 * writes a picture only when it differs from the one last drawn, and drawn_dialog_ and drawn_box_
 * hold that state between calls. At a message box a single typed word is read as an answer before
 * the line parser is tried.
 */
#include "fxhost/dialogs/terminal_user.h"

#include <cctype>
#include <cstdio>
#include <istream>
#include <optional>
#include <ostream>
#include <utility>

namespace fxhost {

namespace {

std::string Id(short id) {
  char text[16];
  // Right-aligns the id in five columns followed by two spaces, e.g. 7 gives "    7  " and 20128
  // gives "20128  "; 16 bytes hold any short.
  std::snprintf(text, sizeof text, "%5d  ", id);
  return text;
}

std::string ControlLine(const ControlView& c) {
  std::string body;
  switch (c.kind) {
    case ControlKind::kButton: body = c.isDefault ? "<< " + c.label + " >>" : "< " + c.label + " >"; break;
    case ControlKind::kRadio: body = std::string(c.on ? "(*) " : "( ) ") + c.label; break;
    case ControlKind::kCheckBox: body = std::string(c.on ? "[x] " : "[ ] ") + c.label; break;
    case ControlKind::kNumber: body = "[" + c.text + "]  " + c.label; break;
    case ControlKind::kArrows:
      body = "[up/down]  steps field " + std::to_string(c.field) + " within " + std::to_string(c.min) + ".." +
             std::to_string(c.max);
      break;
    case ControlKind::kLabel: body = c.label; break;
  }
  return Id(c.id) + body;
}

}  // namespace

std::string DrawDialog(const DialogView& view) {
  const GlueFrame& f = view.frame;
  std::string text = "Dialog " + std::to_string(view.id) + " \"" + view.title + "\"  window at left " +
                     std::to_string(f.left) + ", top " + std::to_string(f.top) + ", " +
                     std::to_string(f.Width()) + " x " + std::to_string(f.Height()) + "\n";
  const std::string* group = nullptr;
  for (const ControlView& c : view.controls) {
    // A heading is written when a radio button follows a control that is not a radio of the same
    // group; any other control resets group, so a group split by another control is headed twice.
    if (c.kind == ControlKind::kRadio && (group == nullptr || *group != c.group)) {
      text += "       " + c.group + ":\n";
    }
    group = c.kind == ControlKind::kRadio ? &c.group : nullptr;
    text += ControlLine(c);
    if (view.focus == c.id) text += "   <- focus";
    if (!c.visible) text += "   (hidden)";
    if (!c.enabled) text += "   (disabled)";
    text += "\n";
  }
  return text;
}

std::string DrawMessageBox(const MessageBoxView& box) {
  std::string text = "+-- message ----------------------------------------\n";
  std::string::size_type start = 0;
  while (true) {
    const auto end = box.text.find('\n', start);
    // When no newline remains, end is npos and substr takes the rest; empty text still gives one
    // "| " line, and a trailing newline gives an empty last line.
    text += "| " + box.text.substr(start, end - start) + "\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  text += "+-- ";
  for (std::size_t i = 0; i < box.answers.size(); ++i)
    text += (i > 0 ? " | " : "") + ("answer " + AnswerWord(box.answers[i]));
  return text + "\n";
}

// The line's one word, lower case; empty when it holds none or more than one.
std::string BareWord(const std::string& line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = line.find_last_not_of(" \t\r");
  std::string word = line.substr(first, last - first + 1);
  // A quote, ';', '#' or an inner blank means more than a bare word, so the line is left to the
  // full parser.
  if (word.find_first_of(" \t;#\"") != std::string::npos) return {};
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word;
}

std::optional<short> OfferedAnswer(const MessageBoxView& box, const std::string& word) {
  for (short answer : box.answers) {
    if (AnswerWord(answer) == word) return answer;
  }
  return std::nullopt;
}

// "yes or no (type the word, or answer yes)".
std::string AnswerList(const MessageBoxView& box) {
  std::string list;
  for (std::size_t i = 0; i < box.answers.size(); ++i) {
    // Joins with commas and "or" before the last: yes, no, cancel gives "yes, no or cancel"; an
    // empty list names ok as the example.
    list += (i == 0 ? "" : i + 1 == box.answers.size() ? " or " : ", ") + AnswerWord(box.answers[i]);
  }
  return list + " (type the word, or answer " + (box.answers.empty() ? "ok" : AnswerWord(box.answers[0])) +
         ")";
}

std::string ActionHelp() {
  return "Actions (several on one line separated by ';'):\n"
         "  click ID        press a button, select a radio button, toggle a check box\n"
         "  set ID on|off   put a check box in that state\n"
         "  type ID TEXT    replace a number field's text (\"\" empties it)\n"
         "  up ID, down ID  press a field's arrows (ID: the arrows or the field)\n"
         "  answer WORD     answer a message box: ok, cancel, yes, no (at the answer> prompt\n"
         "                  the word alone does: yes)\n"
         "  move X Y        drag the window's top-left corner to X, Y (y downward)\n"
         "  show            draw the dialog again\n"
         "  help            this list\n"
         "The end of the input (Ctrl-D) cancels the dialog.\n";
}

TerminalUser::TerminalUser(std::istream& in, std::ostream& out, std::string name)
    : in_(in), out_(out), name_(std::move(name)) {}

std::optional<UserAction> TerminalUser::NextAction(const UserView& view) {
  const std::string dialog = view.dialog != nullptr ? DrawDialog(*view.dialog) : std::string();
  const std::string box = view.box != nullptr ? DrawMessageBox(*view.box) : std::string();
  while (true) {
    // Queued actions come first, so the rest of an earlier line is used up before the next prompt.
    if (std::optional<UserAction> action = TakeQueued(view, dialog, box)) return action;
    Prompt(view, dialog, box);
    std::string line;
    if (!std::getline(in_, line)) {
      out_ << "\n(end of input)\n";
      return std::nullopt;
    }
    // Counted before parsing so that error messages can name this line.
    ++line_;
    QueueLine(line, view);
  }
}

std::optional<UserAction> TerminalUser::TakeQueued(const UserView& view, const std::string& dialog,
                                                   const std::string& box) {
  while (!queued_.empty()) {
    UserAction action = std::move(queued_.front());
    queued_.pop_front();
    // show and help are the terminal's own; show draws the screen as the
    // actions before it on the line have left it.
    if (action.kind == ActionKind::kShow) {
      out_ << dialog << box;
      drawn_dialog_ = dialog;
      drawn_box_ = box;
      continue;
    }
    if (action.kind == ActionKind::kHelp) {
      out_ << ActionHelp();
      continue;
    }
    // When the box offers only OK, any non-answer action is reported as acknowledging it; the
    // action itself is still returned to the host.
    if (view.box != nullptr && action.kind != ActionKind::kAnswer &&
        view.box->answers == std::vector<short>{kAnswerOk}) {
      out_ << "(message acknowledged)\n";
    }
    return action;
  }
  return std::nullopt;
}

void TerminalUser::Prompt(const UserView& view, const std::string& dialog, const std::string& box) {
  // Only what has changed is drawn again: a message box over an unchanged
  // dialog is drawn alone.
  if (dialog != drawn_dialog_) out_ << dialog;
  if (box != drawn_box_) out_ << box;
  drawn_dialog_ = dialog;
  drawn_box_ = box;
  out_ << (view.box != nullptr ? "answer> " : "> ") << std::flush;
}

void TerminalUser::QueueLine(const std::string& line, const UserView& view) {
  if (view.box != nullptr) {
    // At the answer> prompt a bare word is the answer it names, if the box
    // offers it; any other bare word gets the box's answers named.
    const std::string word = BareWord(line);
    // show and help are left to the parser so they keep their terminal meaning at the answer>
    // prompt.
    if (!word.empty() && word != "show" && word != "help") {
      const std::optional<short> answer = OfferedAnswer(*view.box, word);
      if (!answer) {
        out_ << "error: '" << word << "' does not answer this message box; it takes " << AnswerList(*view.box)
             << "\n";
        // Nothing is queued, so NextAction prompts again; the box is not redrawn because its
        // picture has not changed.
        return;
      }
      UserAction action;
      action.kind = ActionKind::kAnswer;
      action.answer = *answer;
      queued_.push_back(action);
      return;
    }
  }
  const Result<std::vector<UserAction>> parsed = ParseTerminalLine(line, name_, line_);
  if (!parsed) {
    out_ << "error: " << parsed.error() << " (help lists the actions)\n";
    return;
  }
  queued_.insert(queued_.end(), parsed->begin(), parsed->end());
}

// Always reports the refusal as handled; the rest of the line is dropped because it was written
// for the dialog as it stood before the refusal.
bool TerminalUser::Refused(const UserAction&, const std::string& reason) {
  out_ << "error: " << reason << "\n";
  if (!queued_.empty()) {
    out_ << "(the rest of the line was not carried out)\n";
    queued_.clear();
  }
  return true;
}

std::vector<UserAction> TerminalUser::Unused() const {
  std::vector<UserAction> unused;
  for (const UserAction& action : queued_) {
    // show and help are left out because only actions meant for the dialog count as unused.
    if (action.kind != ActionKind::kShow && action.kind != ActionKind::kHelp) unused.push_back(action);
  }
  return unused;
}

}  // namespace fxhost
