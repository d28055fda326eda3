// What a user's action does to an open dialog: it changes the control's view
// as a real dialog would, then sends the procedure the command message 0x111
// with the control's id.
//
//   click   a button: no change of its own; a radio button: selected, the
//           others of its group deselected; a check box: toggled
//   set     a check box: as a click when its state differs, else nothing
//   type    a number field: its text replaced, the focus moved to it
//   up/down the field of the arrows: its integer plus or minus the arrows'
//           step, kept within the arrows' range; the command carries the
//           arrows' id
//   move    the window's top-left corner moved (no command); refused when the
//           corner would lie on no screen, as a window cannot be dragged there
//
// Hidden or disabled controls, controls the layout does not have, actions
// that do not fit the control, and answers while no message box waits are
// refused: nothing changes and no message is sent.
#ifndef FXHOST_DIALOGS_DIALOG_ACTIONS_H
#define FXHOST_DIALOGS_DIALOG_ACTIONS_H

#include <string>

#include "fxhost/dialogs/dialog_user.h"
#include "fxhost/dialogs/open_dialogs.h"

namespace fxhost {

// Carries out the action; why it cannot, or empty when it was carried out.
std::string ApplyAction(OpenDialog& dialog, const UserAction& action);

}  // namespace fxhost

#endif  // FXHOST_DIALOGS_DIALOG_ACTIONS_H
