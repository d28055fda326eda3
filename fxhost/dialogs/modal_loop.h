// fxhost's modal dialog loop: the host side of FX_Dialog and FX_EndDialog.
//
// A plug-in runs a dialog with FX_Dialog(id, procedure, ...). The host looks
// the layout up by id (fxhost/dialogs/dialog_layout.h; an unknown id returns 0 and
// runs nothing), opens a window of the layout's size where the host places
// dialogs (fxhost/dialogs/window_system.h: HostDialogFrame) with the layout's
// controls as views (fxhost/dialogs/dialog_window.h), sends the procedure the
// initialisation message 0x110, shows the window, and then runs the modal
// loop: it shows the user the dialog, asks for an action, carries it out
// (fxhost/dialogs/dialog_actions.h) and goes on until the procedure calls
// FX_EndDialog for the dialog. Every action the host refuses is reported to
// the user with where it was written and why.
//
// FX_Dialog's result is the id of the command during which the procedure
// ended the dialog (1 for OK, 2 for Cancel in the usual layouts); 0 when the
// procedure ended it while it was being initialised, and 0 when nothing ran.
//
// When the run has failed (fxhost/dialogs/dialog_run.h) each open dialog is
// cancelled as the Escape key would (the command 2 is sent), and closed by
// the host if the procedure does not end it (FX_Dialog then returns 2 as
// well). The plug-in may have changed the document before that (a Remove,
// say): a caller must not save the document of a failed run.
#ifndef FXHOST_DIALOGS_MODAL_LOOP_H
#define FXHOST_DIALOGS_MODAL_LOOP_H

#include <string>

#include "frame/host/fx_types.h"
#include "fxhost/dialogs/open_dialogs.h"

namespace fxhost {

// FX_Dialog: note receives, for the trace, why nothing ran (empty when it ran).
short RunDialog(short id, FF_DialogHandlerProc procedure, void* data, std::string* note);
// FX_EndDialog: note receives why nothing happened (not an open dialog, already ended).
void EndDialog(OpaqueCocoaWindow* dialog, std::string* note);

// What the user sees of the dialog now; when the run keeps pictures the
// dialog's picture is drawn anew as well.
DialogView ShowToUser(OpenDialog& dialog);

}  // namespace fxhost

#endif  // FXHOST_DIALOGS_MODAL_LOOP_H
