// fxhost's dialog manager: the host side of a plug-in's dialogs and message
// boxes, played out with a user (a script, or a person at the terminal).
//
// A plug-in runs a dialog with FX_Dialog(id, procedure, ...). The host looks
// the layout up by id (fxhost/dialog_layout.h; an unknown id returns 0 and
// runs nothing), opens a window of the layout's size where the host places
// dialogs (fxhost/window_system.h: HostDialogFrame), sends the procedure the
// initialisation message 0x110, shows the window, and then runs the modal
// loop: it asks the user for an action, changes the control as a real dialog
// would, and sends the command message 0x111 with the control's id as the
// first parameter (the second is 0). The loop ends when the procedure calls
// FX_EndDialog for the dialog.
//
//   click   a button: no change of its own; a radio button: selected, the
//           others of its group deselected; a check box: toggled
//   set     a check box: as a click when its state differs, else nothing
//   type    a number field: its text replaced, the focus moved to it
//   up/down the field of the arrows: its integer (see below) plus or minus
//           the step, kept within the arrows' range; the command carries the
//           arrows' id
//   move    the window's top-left corner moved (no command); refused when the
//           corner would lie on no screen, as a window cannot be dragged there
//   answer  only while a message box waits
//
// Hidden controls, controls the layout does not have, and actions that do
// not fit the control are refused with a message naming the action, where it
// was written and why.
//
// FX_Dialog's result is the id of the command during which the procedure
// ended the dialog (1 for OK, 2 for Cancel in the usual layouts); 0 when the
// procedure ended it while it was being initialised, and 0 when nothing ran.
//
// Values: kinds 1 and 2 read and write check boxes and radio buttons (1 on,
// 0 off; any nonzero value written turns one on); kind 3 reads and writes the
// integer a number field shows. The integer of a field's text is its leading
// number, as C's atoi reads it: blanks skipped, an optional sign, then
// digits, ignoring whatever follows; no digits reads as 0; numbers beyond
// the int range read as its nearest end. A kind that does not fit the
// control reads 0 and writes nothing. FX_GetDlgItemUser and FX_SetDlgItemUser
// read and write a number field's value as a floating-point number (the
// leading decimal number of its text); the host's fields have one unit, so
// the mode is not used to convert. Calls for a window that is not an open
// dialog, or for a control that the dialog does not have, do nothing (a read
// gives 0).
//
// Message boxes (FX_AlertMessage) ask the same user. A box with a single OK
// button (style & 0xF == 0) is acknowledged automatically when the user's
// next action is not an answer; that action then goes to the dialog. Any
// other box needs an answer that it has a button for.
//
// A person at the terminal whose action is refused is told why and tries
// again (DialogUser::Refused). When the user cannot go on - the actions have
// run out while a dialog is open, a box that needs an answer does not get
// one, a script's action is refused - the session fails: each open dialog is
// cancelled as the Escape key would (the command 2 is sent), and closed by
// the host if the procedure does not end it (FX_Dialog then returns 2 as
// well); message boxes still to come are answered by the host (Cancel when
// the box has it, else No, else its first button) without asking. The
// plug-in may have changed the document before that (a Remove, say): a
// caller must not save the document of a failed session.
//
// One session at a time, on the thread that runs the plug-in.
#ifndef FXHOST_DIALOG_MANAGER_H
#define FXHOST_DIALOG_MANAGER_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/host/fx_types.h"
#include "fxhost/dialog_user.h"
#include "fxhost/fxhost_export.h"
#include "fxhost/window_system.h"

namespace fxhost {

enum class SessionOutcome {
  kCompleted,      // every dialog was ended by the plug-in as the user asked
  kScriptEnded,    // the user had no more actions while a dialog or a box waited
  kInvalidAction,  // an action of a script was refused
};
// "completed", "script ended", "invalid action".
FXHOST_API const char* SessionOutcomeName(SessionOutcome outcome);

struct DialogReport {
  short dialogId = 0;
  bool ran = false;              // false: the host has no such layout (or no procedure came)
  short result = 0;              // what FX_Dialog returned
  bool cancelledByHost = false;  // the host sent Cancel because the session failed
  bool closedByHost = false;     // ... and the procedure did not end the dialog
  std::string title;             // the window's title when it closed
  GlueFrame frame;               // the window when it closed
  short focus = 0;               // the control that had the keyboard focus then, 0 for none
  std::string note;              // why a dialog did not run
};

enum class AnswerSource {
  kUser,       // the user answered
  kAutomatic,  // a box with only OK, acknowledged as the user went on
  kHost,       // the session had failed; the host answered without asking
};

struct MessageBoxReport {
  std::string text;  // UTF-8
  unsigned short style = 0;
  short answer = 0;
  AnswerSource source = AnswerSource::kUser;
};

struct SessionReport {
  SessionOutcome outcome = SessionOutcome::kCompleted;
  std::string error;                           // why the session failed, with where the action was written
  std::vector<DialogReport> dialogs;           // in the order they ended
  std::vector<MessageBoxReport> messageBoxes;  // in the order they were shown
  std::vector<UserAction> unusedActions;       // actions the user had left when the report was taken
};

// One plug-in call (or several) played with one user. While it lives, the
// host's dialog functions ask this user; without a session FX_Dialog runs
// nothing (0) and FX_AlertMessage answers 0, as there is nobody to ask.
class FXHOST_API DialogSession {
 public:
  // Throws std::logic_error when another session is active.
  explicit DialogSession(DialogUser& user);
  ~DialogSession();
  DialogSession(const DialogSession&) = delete;
  DialogSession& operator=(const DialogSession&) = delete;

  SessionReport Report() const;
  bool Failed() const { return report_.outcome != SessionOutcome::kCompleted; }

 private:
  friend class DialogManager;
  DialogUser& user_;
  SessionReport report_;
  std::optional<UserAction> held_;  // an action that acknowledged an OK box, still to be carried out
};

// The host functions' way into the manager (fxhost/dialog_host_functions.cpp).
// Each does what its host function does; note receives, for the trace, why a
// call did nothing (empty when it did what was asked).
class DialogManager {
 public:
  static short RunDialog(short id, FF_DialogHandlerProc procedure, void* data, std::string* note);
  static void EndDialog(OpaqueCocoaWindow* dialog, std::string* note);
  static int GetItemValue(OpaqueCocoaWindow* dialog, short item, short kind, std::string* note);
  static void SetItemValue(OpaqueCocoaWindow* dialog, short item, short kind, int value, std::string* note);
  static void SetFocus(OpaqueCocoaWindow* dialog, short item, std::string* note);
  static void ShowItem(OpaqueCocoaWindow* dialog, short item, bool show, std::string* note);
  static void SetItemText(OpaqueCocoaWindow* dialog, short item, const std::string& text, std::string* note);
  static double GetItemNumber(OpaqueCocoaWindow* dialog, short item, std::string* note);
  static void SetItemNumber(OpaqueCocoaWindow* dialog, short item, double value, std::string* note);
  // text is UTF-8.
  static short MessageBox(const std::string& text, unsigned short style, std::string* note);
  // How traces name a window: "dialog 20128" for an open dialog, else "null" or "unknown window".
  static std::string WindowName(OpaqueCocoaWindow* window);
};

// The integer that a number field showing this text holds (see above).
FXHOST_API int FieldInteger(std::string_view text);
// The floating-point value of the same: blanks, an optional sign, digits with
// an optional fraction; no digits reads as 0.
FXHOST_API double FieldNumber(std::string_view text);

}  // namespace fxhost

#endif  // FXHOST_DIALOG_MANAGER_H
