/*
 * Keeps the shared list of running dialogs and finds a dialog by its window handle; Send brackets
 * each procedure call with the command it handles.
 */
#include "fxhost/dialogs/open_dialogs.h"

namespace fxhost {

void OpenDialog::Send(unsigned int message, long param1) {
  // Saved and restored so that a message sent while another is handled leaves the outer command in
  // place afterward.
  const long outer = command;
  command = message == DLGMSG_COMMAND ? param1 : 0;
  procedure(Handle(), message, param1, 0, data);
  command = outer;
}

std::vector<OpenDialog*>& OpenDialogs() {
  static auto* open = new std::vector<OpenDialog*>;
  return *open;
}

OpenDialog* FindOpenDialog(OpaqueCocoaWindow* window) {
  if (window == nullptr) return nullptr;
  for (OpenDialog* dialog : OpenDialogs()) {
    if (dialog->Handle() == window) return dialog;
  }
  return nullptr;
}

std::string WindowName(OpaqueCocoaWindow* window) {
  if (window == nullptr) return "null";
  const OpenDialog* dialog = FindOpenDialog(window);
  return dialog != nullptr ? "dialog " + std::to_string(dialog->window.Layout().id) : "unknown window";
}

}  // namespace fxhost
