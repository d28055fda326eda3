/*
 * Runs a plug-in's dialogs and message boxes against the user of the one active DialogSession.
 * RunDialog builds an OpenDialog from a layout, pushes it onto a stack of open dialogs and sends
 * the init message. It then loops: it asks the user for an action, applies it to the control
 * state, and sends the command to the procedure until EndDialog marks the dialog ended. The item
 * functions find a dialog in that stack by window handle and read or write its Control state.
 * MessageBox asks the same user while showing the innermost dialog. Only the first failure is
 * recorded in the session's report; after it, dialogs are cancelled by the host and boxes are
 * answered without asking.
 */
#include "fxhost/dialog_manager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

#include "fxhost/dialog_layout.h"
#include "fxhost/dialog_text.h"
#include "fxhost/window_system.h"
#include "platform/appkit_exception.h"
#include "platform/appkit_window.h"

namespace fxhost {

namespace {

// The changeable state of one control. spec points into the layout's controls, so that vector must
// not change while the dialog runs. Controls start with the spec's label and text, off and
// visible.
struct Control {
  const ControlSpec* spec;
  std::string label;  // buttons, radio buttons, check boxes, labels: the text shown
  std::string text;   // number fields
  bool on = false;
  bool visible = true;
};

// Everything about one running dialog. It lives on RunDialog's stack and is reachable from the
// host functions through OpenDialogs only while RunDialog runs.
struct OpenDialog {
  const DialogLayout* layout = nullptr;
  FF_DialogHandlerProc procedure = nullptr;
  void* data = nullptr;
  std::unique_ptr<appkit::Window> window;
  std::vector<Control> controls;  // in the layout's order
  short focus = 0;
  long command = 0;  // the command being handled; 0 while initialising
  bool ended = false;
  // Set by EndDialog from command, or to 2 by CancelByHost.
  short result = 0;
  bool cancelledByHost = false;
  bool closedByHost = false;

  // Linear search that returns the first control with this id, so a later control with the same id
  // is never found.
  Control* Find(short id) {
    for (Control& control : controls) {
      if (control.spec->id == id) return &control;
    }
    return nullptr;
  }
};

// The one active session, set by DialogSession's constructor and cleared by its destructor. The
// modal loop reads it again on each pass.
DialogSession* gSession = nullptr;
// The dialogs that run, outermost first: a procedure may run a dialog of its own.
std::vector<OpenDialog*>& OpenDialogs() {
  // The vector is allocated once and never freed, so it is never destroyed during static
  // destruction.
  static auto* open = new std::vector<OpenDialog*>;
  return *open;
}

// Matches by window handle over every open dialog; a null handle matches nothing.
OpenDialog* FindOpen(OpaqueCocoaWindow* handle) {
  if (handle == nullptr) return nullptr;
  for (OpenDialog* dialog : OpenDialogs()) {
    if (dialog->window->Handle() == handle) return dialog;
  }
  return nullptr;
}

// For trace messages: control 3 labelled OK gives "3 (OK)".
std::string Name(const Control& control) {
  return std::to_string(control.spec->id) + " (" + control.label + ")";
}

std::string WindowTitle(const appkit::Window& window) {
  try {
    return Utf16ToUtf8(window.Title());
  } catch (const appkit::Exception&) {
    return {};  // a title the window system cannot give is shown as none
  }
}

// A snapshot for the user: the control's current label, text, on and visible state, together with
// the fixed fields of its spec.
DialogView MakeView(const OpenDialog& dialog) {
  DialogView view;
  view.id = dialog.layout->id;
  view.title = WindowTitle(*dialog.window);
  view.frame = MeasureWindow(dialog.window->Frame());
  view.focus = dialog.focus;
  for (const Control& control : dialog.controls) {
    ControlView c;
    c.id = control.spec->id;
    c.kind = control.spec->kind;
    c.label = control.label;
    c.text = control.text;
    c.on = control.on;
    c.visible = control.visible;
    c.isDefault = control.spec->isDefault;
    c.group = control.spec->group;
    c.field = control.spec->field;
    c.min = control.spec->min;
    c.max = control.spec->max;
    view.controls.push_back(std::move(c));
  }
  return view;
}

// The action held back when it acknowledged a message box comes first.
std::optional<UserAction> NextAction(DialogUser& user, std::optional<UserAction>& held,
                                     const UserView& view) {
  if (held) {
    std::optional<UserAction> action = std::move(held);
    held.reset();
    return action;
  }
  return user.NextAction(view);
}

// Joins with commas and a final "or". For three answers it reads "answer X, answer Y or answer Z",
// using AnswerWord's words.
std::string AnswerList(const std::vector<short>& answers) {
  std::string list;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    if (i > 0) list += i + 1 == answers.size() ? " or " : ", ";
    list += "answer " + AnswerWord(answers[i]);
  }
  return list;
}

// What the host answers for a box nobody can be asked about: the way out that
// changes least.
short HostAnswer(const std::vector<short>& answers) {
  // Prefers Cancel, then No, and otherwise the first button. The list must hold at least one
  // answer, because front() is read.
  for (short preferred : {kAnswerCancel, kAnswerNo}) {
    if (std::find(answers.begin(), answers.end(), preferred) != answers.end()) return preferred;
  }
  return answers.front();
}

std::string Shorten(const std::string& text) {
  constexpr std::size_t kMax = 60;
  if (text.size() <= kMax) return text;
  std::size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters only
  return text.substr(0, cut) + "...";
}

long long Clamp(long long value, long long low, long long high) {
  return std::max(low, std::min(high, value));
}

}  // namespace

// ---- the session ------------------------------------------------------------

const char* SessionOutcomeName(SessionOutcome outcome) {
  // The final return covers values outside the listed enumerators.
  switch (outcome) {
    case SessionOutcome::kCompleted: return "completed";
    case SessionOutcome::kScriptEnded: return "script ended";
    case SessionOutcome::kInvalidAction: return "invalid action";
  }
  return "unknown";
}

DialogSession::DialogSession(DialogUser& user) : user_(user) {
  // Registers itself globally; there is at most one session at a time.
  if (gSession != nullptr) throw std::logic_error("a dialog session is already active");
  gSession = this;
}

DialogSession::~DialogSession() {
  // Clears the global only if this session is the one registered.
  if (gSession == this) gSession = nullptr;
}

SessionReport DialogSession::Report() const {
  // Unused actions list the held action first, then whatever the user still has.
  SessionReport report = report_;
  if (held_) report.unusedActions.push_back(*held_);
  for (UserAction& action : user_.Unused()) report.unusedActions.push_back(std::move(action));
  return report;
}

// ---- values -------------------------------------------------------------------

int FieldInteger(std::string_view text) {
  // Works like atoi. Accumulation is capped at INT_MAX + 1 so the long long never overflows; after
  // negation, the clamp maps "-2147483648" to INT_MIN and "99999999999" to INT_MAX. " -12abc"
  // gives -12.
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
  }
  if (negative) value = -value;
  return static_cast<int>(Clamp(value, INT_MIN, INT_MAX));
}

// Only sign, digits, point and fraction are scanned, and the parsed span starts after the sign
// because from_chars does not accept '+'. Examples: "3." parses "3", ".5" gives 0.5, "." and "-"
// give 0.0, and "1e5" stops at 'e' and gives 1.
double FieldNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t start = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  std::size_t digits = i - start;
  if (i < text.size() && text[i] == '.') {
    const std::size_t point = i++;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    digits += i - point - 1;
    if (i - point == 1) i = point;  // a point without digits after it is not part of the number
  }
  if (digits == 0) return 0.0;
  double value = 0.0;
  std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::fixed);
  return negative ? -value : value;
}

// ---- the modal loop -------------------------------------------------------------

namespace {

void Fail(SessionReport& report, SessionOutcome outcome, const std::string& message) {
  if (report.outcome != SessionOutcome::kCompleted) return;  // the first failure is the one to report
  report.outcome = outcome;
  report.error = message;
}

// While a command is handled, command holds its id; for any other message it holds 0, so EndDialog
// during init yields 0. The outer value is restored afterwards, so EndDialog after a nested send
// still reads the command being handled.
void Send(OpenDialog& dialog, unsigned int message, long param1) {
  const long outer = dialog.command;
  dialog.command = message == DLGMSG_COMMAND ? param1 : 0;
  dialog.procedure(dialog.window->Handle(), message, param1, 0, dialog.data);
  dialog.command = outer;
}

// What the host does when the session cannot go on: the Escape key's Cancel,
// then the window closed if the procedure kept it open.
void CancelByHost(OpenDialog& dialog) {
  // Sending command 2 lets the procedure's own Cancel handling run and end the dialog, giving
  // result 2 through EndDialog. If it does not end the dialog, the host ends it with the same
  // result.
  dialog.cancelledByHost = true;
  Send(dialog, DLGMSG_COMMAND, 2);
  if (!dialog.ended) {
    dialog.ended = true;
    dialog.closedByHost = true;
    dialog.result = 2;
  }
}

// Returns why the control cannot be clicked, or empty. A radio button clears every radio of its
// group, itself included, before turning on. Only buttons, radios and check boxes reach the
// command.
std::string Click(OpenDialog& dialog, Control& control) {
  switch (control.spec->kind) {
    case ControlKind::kButton: break;
    case ControlKind::kRadio:
      for (Control& other : dialog.controls) {
        if (other.spec->kind == ControlKind::kRadio && other.spec->group == control.spec->group)
          other.on = false;
      }
      control.on = true;
      break;
    case ControlKind::kCheckBox: control.on = !control.on; break;
    case ControlKind::kNumber:
      return "control " + Name(control) + " is a number field: type " + std::to_string(control.spec->id) +
             " TEXT";
    case ControlKind::kArrows:
      return "control " + Name(control) + " is a pair of arrows: up " + std::to_string(control.spec->id) +
             " or down " + std::to_string(control.spec->id);
    case ControlKind::kLabel: return "control " + Name(control) + " is a label, which cannot be clicked";
  }
  Send(dialog, DLGMSG_COMMAND, control.spec->id);
  return {};
}

// Accepts either a number field, whose arrows the layout names, or the arrows themselves. The sum
// is computed in long long before clamping: field "9", step 5 and max 10 going up gives 14, stored
// as "10". The command carries the arrows' id even when the action named the field.
std::string Step(OpenDialog& dialog, Control& control, int direction) {
  Control* arrows = &control;
  if (control.spec->kind == ControlKind::kNumber) {
    const ControlSpec* spec = dialog.layout->ArrowsOf(control.spec->id);
    if (spec == nullptr) return "number field " + Name(control) + " has no arrows";
    arrows = dialog.Find(spec->id);
  } else if (control.spec->kind != ControlKind::kArrows) {
    return "control " + Name(control) + " is a " + ControlKindName(control.spec->kind) +
           ", not a pair of arrows";
  }
  Control* field = dialog.Find(arrows->spec->field);
  if (!arrows->visible) return "the arrows " + Name(*arrows) + " are hidden";
  if (!field->visible) return "the field " + Name(*field) + " is hidden";
  const long long value = static_cast<long long>(FieldInteger(field->text)) +
                          static_cast<long long>(direction) * arrows->spec->step;
  field->text = std::to_string(Clamp(value, arrows->spec->min, arrows->spec->max));
  Send(dialog, DLGMSG_COMMAND, arrows->spec->id);
  return {};
}

// Carries out one action on the dialog; the reason it cannot, or empty.
std::string Apply(OpenDialog& dialog, const UserAction& action) {
  switch (action.kind) {
    case ActionKind::kAnswer: return "no message box is waiting for an answer";
    case ActionKind::kShow:
    case ActionKind::kHelp: return {};  // the terminal draws and explains; nothing happens to the dialog
    case ActionKind::kMove: {
      const appkit::Point corner = GlueToPlatform(action.x, action.y);
      // A move is refused when no screen contains the corner in platform coordinates; no command
      // is sent for a move.
      if (ScreenWithPoint(corner.x, corner.y) == nullptr) {
        return "the window's corner would lie on no screen at " + std::to_string(action.x) + ", " +
               std::to_string(action.y);
      }
      dialog.window->SetFrameTopLeftPoint(corner);
      return {};
    }
    default: break;
  }
  Control* control = dialog.Find(action.control);
  if (control == nullptr) {
    return "dialog " + std::to_string(dialog.layout->id) + " has no control " +
           std::to_string(action.control);
  }
  if (!control->visible) return "control " + Name(*control) + " is hidden";
  switch (action.kind) {
    case ActionKind::kClick: return Click(dialog, *control);
    case ActionKind::kSet:
      if (control->spec->kind != ControlKind::kCheckBox) {
        return "control " + Name(*control) + " is a " + ControlKindName(control->spec->kind) +
               "; set works on check boxes (click " + std::to_string(control->spec->id) + ")";
      }
      // Does nothing when the box is already in the requested state; otherwise it toggles through
      // Click, which also sends the command.
      return control->on == action.on ? std::string() : Click(dialog, *control);
    case ActionKind::kType:
      if (control->spec->kind != ControlKind::kNumber) {
        return "control " + Name(*control) + " is a " + ControlKindName(control->spec->kind) +
               ", not a field to type into";
      }
      // The text is stored as typed, without checking it is a number, and the focus moves to the
      // field.
      control->text = action.text;
      dialog.focus = control->spec->id;
      Send(dialog, DLGMSG_COMMAND, control->spec->id);
      return {};
    case ActionKind::kUp: return Step(dialog, *control, +1);
    case ActionKind::kDown: return Step(dialog, *control, -1);
    // Kinds with no case here are accepted without effect.
    default: return {};
  }
}

}  // namespace

// Without a session, returns 0 and records nothing. An unknown layout or a null procedure is
// recorded as a report that did not run and returns 0.
short DialogManager::RunDialog(short id, FF_DialogHandlerProc procedure, void* data, std::string* note) {
  DialogSession* session = gSession;
  if (session == nullptr) {
    *note = "no user to show it to";
    return 0;
  }
  const DialogLayout* layout = FindDialogLayout(id);
  if (layout == nullptr || procedure == nullptr) {
    DialogReport report;
    report.dialogId = id;
    report.note = layout == nullptr ? "the host has no dialog " + std::to_string(id) : "no dialog procedure";
    *note = report.note;
    session->report_.dialogs.push_back(std::move(report));
    return 0;
  }

  OpenDialog dialog;
  dialog.layout = layout;
  dialog.procedure = procedure;
  dialog.data = data;
  dialog.window = std::make_unique<appkit::Window>(HostDialogFrame(layout->width, layout->height),
                                                   Utf8ToUtf16(layout->title));
  for (const ControlSpec& spec : layout->controls) {
    dialog.controls.push_back(Control{&spec, spec.label, spec.text});
  }

  std::vector<OpenDialog*>& open = OpenDialogs();
  // The stack holds a pointer to this local. Closer hides the window and removes the pointer on
  // every exit, including an exception from the procedure or the user, so no dangling pointer
  // stays in OpenDialogs.
  open.push_back(&dialog);
  struct Closer {
    std::vector<OpenDialog*>& open;
    OpenDialog& dialog;
    ~Closer() {
      dialog.window->OrderOut();
      open.erase(std::remove(open.begin(), open.end(), &dialog), open.end());
    }
  } closer{open, dialog};

  // Init is sent before the window is shown. A procedure that ends the dialog here leaves the
  // window unshown, and the result is 0.
  Send(dialog, DLGMSG_INIT, 0);
  if (!dialog.ended) dialog.window->MakeKeyAndOrderFront();
  while (!dialog.ended) {
    // The session is read anew: a procedure could have ended it.
    DialogSession* current = gSession;
    // A destroyed or failed session ends the dialog through the host's Cancel.
    if (current == nullptr || current->Failed()) {
      CancelByHost(dialog);
      break;
    }
    // Rebuilt on each pass, because the procedure may have changed controls during the last
    // command.
    const DialogView view = MakeView(dialog);
    const std::optional<UserAction> action =
        NextAction(current->user_, current->held_, UserView{&view, nullptr});
    // Running out of actions fails the session; the next pass then sees Failed and cancels.
    if (!action) {
      Fail(current->report_, SessionOutcome::kScriptEnded,
           "no more actions while dialog " + std::to_string(id) + " was still open");
      continue;
    }
    const std::string reason = Apply(dialog, *action);
    if (!reason.empty()) {
      const std::string message =
          (action->where.empty() ? "" : action->where + ": ") + action->Text() + ": " + reason;
      // When Refused returns false, the session fails and the next pass cancels the dialog. When
      // it returns true, the loop asks again.
      if (!current->user_.Refused(*action, message)) {
        Fail(current->report_, SessionOutcome::kInvalidAction, message);
      }
    }
  }

  // A report is added only while a session still exists; the result is returned either way.
  if (DialogSession* current = gSession) {
    DialogReport report;
    report.dialogId = id;
    report.ran = true;
    report.result = dialog.result;
    report.cancelledByHost = dialog.cancelledByHost;
    report.closedByHost = dialog.closedByHost;
    report.title = WindowTitle(*dialog.window);
    report.frame = MeasureWindow(dialog.window->Frame());
    report.focus = dialog.focus;
    current->report_.dialogs.push_back(std::move(report));
  }
  return dialog.result;
}

// Only marks the dialog ended; RunDialog's loop stops after the procedure returns. A second call
// keeps the first result and sets a note.
void DialogManager::EndDialog(OpaqueCocoaWindow* handle, std::string* note) {
  OpenDialog* dialog = FindOpen(handle);
  if (dialog == nullptr) {
    *note = "not an open dialog";
    return;
  }
  if (dialog->ended) {
    *note = "already ended";
    return;
  }
  dialog->ended = true;
  // Ending while command 1 is handled gives 1; ending during init gives 0.
  dialog->result = static_cast<short>(dialog->command);
}

namespace {

// The dialog's control, or null with the reason in note.
Control* FindControl(OpaqueCocoaWindow* handle, short item, std::string* note) {
  OpenDialog* dialog = FindOpen(handle);
  if (dialog == nullptr) {
    *note = "not an open dialog";
    return nullptr;
  }
  Control* control = dialog->Find(item);
  if (control == nullptr)
    *note = "dialog " + std::to_string(dialog->layout->id) + " has no control " + std::to_string(item);
  return control;
}

// Check boxes and radio buttons only; plain buttons hold no value.
bool IsButtonLike(const Control& control) {
  return control.spec->kind == ControlKind::kCheckBox || control.spec->kind == ControlKind::kRadio;
}

std::string KindMismatch(const Control& control, short kind) {
  return "value kind " + std::to_string(kind) + " does not fit control " + std::to_string(control.spec->id) +
         ", a " + ControlKindName(control.spec->kind);
}

}  // namespace

// Kinds 1 and 2 read on as 1 and off as 0; kind 3 reads a number field's integer. Any other
// pairing leaves a note and reads 0. Reads and writes here send no command.
int DialogManager::GetItemValue(OpaqueCocoaWindow* handle, short item, short kind, std::string* note) {
  const Control* control = FindControl(handle, item, note);
  if (control == nullptr) return 0;
  if ((kind == 1 || kind == 2) && IsButtonLike(*control)) return control->on ? 1 : 0;
  if (kind == 3 && control->spec->kind == ControlKind::kNumber) return FieldInteger(control->text);
  *note = KindMismatch(*control, kind);
  return 0;
}

void DialogManager::SetItemValue(OpaqueCocoaWindow* handle, short item, short kind, int value,
                                 std::string* note) {
  Control* control = FindControl(handle, item, note);
  if (control == nullptr) return;
  // Turning a radio on here leaves the other radios of its group as they are, unlike a click.
  if ((kind == 1 || kind == 2) && IsButtonLike(*control)) {
    control->on = value != 0;
  } else if (kind == 3 && control->spec->kind == ControlKind::kNumber) {
    control->text = std::to_string(value);
  } else {
    *note = KindMismatch(*control, kind);
  }
}

void DialogManager::SetFocus(OpaqueCocoaWindow* handle, short item, std::string* note) {
  // Any visible control can take the focus, labels included.
  Control* control = FindControl(handle, item, note);
  if (control == nullptr) return;
  if (!control->visible) {
    *note = "control " + std::to_string(item) + " is hidden";
    return;
  }
  // FindOpen cannot be null here, since FindControl has just found the dialog.
  FindOpen(handle)->focus = item;
}

void DialogManager::ShowItem(OpaqueCocoaWindow* handle, short item, bool show, std::string* note) {
  Control* control = FindControl(handle, item, note);
  if (control == nullptr) return;
  control->visible = show;
  OpenDialog* dialog = FindOpen(handle);
  // Showing never restores the focus that hiding took.
  if (!show && dialog->focus == item) dialog->focus = 0;  // a hidden control cannot keep the keyboard
}

void DialogManager::SetItemText(OpaqueCocoaWindow* handle, short item, const std::string& text,
                                std::string* note) {
  Control* control = FindControl(handle, item, note);
  if (control == nullptr) return;
  (control->spec->kind == ControlKind::kNumber ? control->text : control->label) = text;
}

double DialogManager::GetItemNumber(OpaqueCocoaWindow* handle, short item, std::string* note) {
  const Control* control = FindControl(handle, item, note);
  if (control == nullptr) return 0.0;
  if (control->spec->kind != ControlKind::kNumber) {
    *note = "control " + std::to_string(item) + " is a " + ControlKindName(control->spec->kind) +
            ", not a number field";
    return 0.0;
  }
  return FieldNumber(control->text);
}

// Non-finite values are refused. to_chars writes the shortest text that reads back the same value,
// for example 2.5 becomes "2.5", and 64 bytes holds any double.
void DialogManager::SetItemNumber(OpaqueCocoaWindow* handle, short item, double value, std::string* note) {
  Control* control = FindControl(handle, item, note);
  if (control == nullptr) return;
  if (control->spec->kind != ControlKind::kNumber) {
    *note = "control " + std::to_string(item) + " is a " + ControlKindName(control->spec->kind) +
            ", not a number field";
    return;
  }
  if (!std::isfinite(value)) {
    *note = "a field cannot show a value that is not finite";
    return;
  }
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  control->text.assign(text, result.ptr);
}

short DialogManager::MessageBox(const std::string& text, unsigned short style, std::string* note) {
  DialogSession* session = gSession;
  if (session == nullptr) {
    *note = "no user to show it to";
    return 0;
  }
  MessageBoxView box{text, style, MessageBoxAnswers(style)};
  MessageBoxReport record{text, style, 0, AnswerSource::kUser};
  // Low four bits of zero mean the box has only an OK button.
  const bool ok_only = (style & 0xF) == 0;
  while (true) {
    // After a failure, the host picks the answer and the user is not asked.
    if (session->Failed()) {
      record.answer = HostAnswer(box.answers);
      record.source = AnswerSource::kHost;
      break;
    }
    std::optional<DialogView> dialog;
    // The user sees the innermost open dialog behind the box, or none.
    if (!OpenDialogs().empty()) dialog = MakeView(*OpenDialogs().back());
    const std::optional<UserAction> action =
        NextAction(session->user_, session->held_, UserView{dialog ? &*dialog : nullptr, &box});
    if (!action) {
      // An OK-only box is acknowledged automatically when actions run out. Any other box fails the
      // session, and the next pass has the host answer.
      if (ok_only) {
        record.answer = kAnswerOk;
        record.source = AnswerSource::kAutomatic;
        break;
      }
      Fail(session->report_, SessionOutcome::kScriptEnded,
           "no more actions while the message box \"" + Shorten(text) + "\" waited for " +
               AnswerList(box.answers));
      continue;
    }
    // Show and help change nothing, so the user is asked again.
    if (action->kind == ActionKind::kShow || action->kind == ActionKind::kHelp) continue;
    std::string reason;
    if (action->kind == ActionKind::kAnswer) {
      if (std::find(box.answers.begin(), box.answers.end(), action->answer) != box.answers.end()) {
        record.answer = action->answer;
        record.source = AnswerSource::kUser;
        break;
      }
      reason = "the message box has no " + AnswerWord(action->answer) + " button (" +
               AnswerList(box.answers) + ")";
    } else if (ok_only) {
      // Going on acknowledges a box that only informs; the action is for the dialog.
      session->held_ = *action;
      // Acknowledged automatically; the held action is returned first by the next NextAction call.
      record.answer = kAnswerOk;
      record.source = AnswerSource::kAutomatic;
      break;
    } else {
      reason = "the message box \"" + Shorten(text) + "\" waits for " + AnswerList(box.answers);
    }
    const std::string message =
        (action->where.empty() ? "" : action->where + ": ") + action->Text() + ": " + reason;
    // As in the dialog loop, a refusal the user does not take fails the session and the next pass
    // answers as the host.
    if (!session->user_.Refused(*action, message)) {
      Fail(session->report_, SessionOutcome::kInvalidAction, message);
    }
  }
  // Recorded only once an answer exists, whoever gave it.
  session->report_.messageBoxes.push_back(record);
  return record.answer;
}

std::string DialogManager::WindowName(OpaqueCocoaWindow* window) {
  // A handle that is not an open dialog reads "unknown window".
  if (window == nullptr) return "null";
  const OpenDialog* dialog = FindOpen(window);
  return dialog != nullptr ? "dialog " + std::to_string(dialog->layout->id) : "unknown window";
}

}  // namespace fxhost
