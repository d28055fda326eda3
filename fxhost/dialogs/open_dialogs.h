// The dialogs that run: each dialog's window and views, the plug-in's
// procedure that handles its messages, and where the dialog stands in its
// modal loop. A procedure may run a dialog of its own, so several can be open
// at once, the innermost last.
#ifndef FXHOST_DIALOGS_OPEN_DIALOGS_H
#define FXHOST_DIALOGS_OPEN_DIALOGS_H

#include <string>
#include <vector>

#include "frame/host/fx_types.h"
#include "fxhost/dialogs/dialog_window.h"

namespace fxhost {

struct OpenDialog {
  explicit OpenDialog(const DialogLayout& layout) : window(layout) {}

  DialogWindow window;
  FF_DialogHandlerProc procedure = nullptr;
  void* data = nullptr;
  long command = 0;  // the command being handled; 0 while initialising
  bool ended = false;
  short result = 0;
  bool cancelledByHost = false;
  bool closedByHost = false;
  std::string picture;  // as the user last saw it, when the run keeps pictures

  OpaqueCocoaWindow* Handle() { return window.Window().Handle(); }
  // Sends the procedure a message (the second parameter is 0), noting the
  // command being handled while it runs.
  void Send(unsigned int message, long param1);
};

// The open dialogs, outermost first.
std::vector<OpenDialog*>& OpenDialogs();
// The open dialog of this window, or null.
OpenDialog* FindOpenDialog(OpaqueCocoaWindow* window);
// How traces name a window: "dialog 20128" for an open dialog, else "null" or "unknown window".
std::string WindowName(OpaqueCocoaWindow* window);

}  // namespace fxhost

#endif  // FXHOST_DIALOGS_OPEN_DIALOGS_H
