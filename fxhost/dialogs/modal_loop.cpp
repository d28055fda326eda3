/*
 * Runs one modal dialog for the host. RunDialog looks up the layout, registers an OpenDialog in
 * OpenDialogs, sends the init message to the plug-in's procedure, then RunModalLoop asks the run's
 * user for actions and applies them until the dialog has ended. EndDialog, called by a procedure,
 * sets ended and the result, which is what stops the loop. When the run is gone or has failed, the
 * host cancels as Escape would. Afterwards a report of the window's final state is recorded with
 * the run.
 */
#include "fxhost/dialogs/modal_loop.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "fxhost/dialogs/dialog_actions.h"
#include "fxhost/dialogs/dialog_picture.h"
#include "fxhost/dialogs/dialog_run.h"

namespace fxhost {

namespace {

// What the host does when the run cannot go on: the Escape key's Cancel,
// then the window closed if the procedure kept it open.
void CancelByHost(OpenDialog& dialog) {
  dialog.cancelledByHost = true;
  dialog.Send(DLGMSG_COMMAND, 2);
  // The procedure sees the Cancel command first and may end the dialog itself; only when it did
  // not does the host close it with result 2.
  if (!dialog.ended) {
    dialog.ended = true;
    dialog.closedByHost = true;
    dialog.result = 2;
  }
}

void RunModalLoop(OpenDialog& dialog) {
  while (!dialog.ended) {
    // The run is read anew: a procedure could have ended it.
    DialogRun* run = DialogRun::Current();
    if (run == nullptr || run->Failed()) {
      CancelByHost(dialog);
      return;
    }
    // A fresh snapshot each round, so the user acts on what the procedure's last changes left.
    const DialogView view = ShowToUser(dialog);
    const std::optional<UserAction> action = run->NextAction(UserView{&view, nullptr});
    if (!action) {
      run->Fail(DialogOutcome::kScriptEnded,
                "no more actions while dialog " + std::to_string(view.id) + " was still open");
      // The next round finds the run failed and cancels the dialog through CancelByHost.
      continue;
    }
    const std::string reason = ApplyAction(dialog, *action);
    // A refused action leaves the dialog open; the loop asks again unless the refusal ended the
    // run.
    if (!reason.empty()) run->Refuse(*action, reason);
  }
}

DialogReport Report(OpenDialog& dialog) {
  DialogReport report;
  report.dialogId = dialog.window.Layout().id;
  report.ran = true;
  report.result = dialog.result;
  report.cancelledByHost = dialog.cancelledByHost;
  report.closedByHost = dialog.closedByHost;
  report.title = WindowTitle(dialog.window.Window());
  report.frame = MeasureWindow(dialog.window.Window().Frame());
  report.focus = dialog.window.Focus();
  report.controls = dialog.window.Snapshot().controls;
  // The picture is moved into the report; the dialog is not read again afterwards.
  report.picture = std::move(dialog.picture);
  return report;
}

}  // namespace

DialogView ShowToUser(OpenDialog& dialog) {
  const DialogRun* run = DialogRun::Current();
  // Without keepPictures the dialog's picture is left as it was.
  if (run != nullptr && run->Options().keepPictures)
    dialog.picture = DialogPictureSvg(dialog.window.Window());
  return dialog.window.Snapshot();
}

short RunDialog(short id, FF_DialogHandlerProc procedure, void* data, std::string* note) {
  DialogRun* run = DialogRun::Current();
  if (run == nullptr) {
    *note = "no user to show it to";
    return 0;
  }
  const DialogLayout* layout = FindDialogLayout(id);
  // Without a layout or procedure the dialog never opens, yet a report with the reason is still
  // recorded and 0 returned.
  if (layout == nullptr || procedure == nullptr) {
    DialogReport report;
    report.dialogId = id;
    report.note = layout == nullptr ? "the host has no dialog " + std::to_string(id) : "no dialog procedure";
    *note = report.note;
    run->Record(std::move(report));
    return 0;
  }

  OpenDialog dialog(*layout);
  dialog.procedure = procedure;
  dialog.data = data;
  std::vector<OpenDialog*>& open = OpenDialogs();
  open.push_back(&dialog);
  // The destructor hides the window and removes this stack object from the open list on every way
  // out of RunDialog, so the list keeps no pointer to it once it is gone.
  struct Closer {
    std::vector<OpenDialog*>& open;
    OpenDialog& dialog;
    ~Closer() {
      dialog.window.Window().OrderOut();
      open.erase(std::remove(open.begin(), open.end(), &dialog), open.end());
    }
  } closer{open, dialog};

  // Init comes before the window is shown; a procedure that ends the dialog during init leaves it
  // unshown, and the loop then runs no round.
  dialog.Send(DLGMSG_INIT, 0);
  if (!dialog.ended) dialog.window.Window().MakeKeyAndOrderFront();
  RunModalLoop(dialog);

  // The run is read anew because a procedure could have ended it; Report runs before Closer, while
  // the window is still there.
  if (DialogRun* current = DialogRun::Current()) current->Record(Report(dialog));
  return dialog.result;
}

void EndDialog(OpaqueCocoaWindow* handle, std::string* note) {
  OpenDialog* dialog = FindOpenDialog(handle);
  if (dialog == nullptr) {
    *note = "not an open dialog";
    return;
  }
  if (dialog->ended) {
    *note = "already ended";
    return;
  }
  dialog->ended = true;
  // Setting ended stops RunModalLoop once the current action returns; the result is the dialog's
  // command field narrowed to short.
  dialog->result = static_cast<short>(dialog->command);
}

}  // namespace fxhost
