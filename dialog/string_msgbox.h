// A generic dialog procedure for a dialog that shows one text: it puts the
// text into its control when the dialog opens and ends the dialog on OK or
// Cancel. Whoever runs such a dialog sets the two globals first; one such
// dialog runs at a time.
#ifndef DIALOG_STRING_MSGBOX_H
#define DIALOG_STRING_MSGBOX_H

#include "frame/host/fx_types.h"

extern "C" {
// The id of the control that shows the text; 0 at start.
extern short STRINGMSGBOX_dlgID;
// The text, zero-terminated 8-bit; null at start, which shows the empty text.
extern const char* STRINGMSGBOX_MsgBoxString;
}

// Initialisation fills the text control and answers true. A command from
// control 1 (OK) or 2 (Cancel) ends the dialog; every command and any other
// message answers false, leaving it to the host's default handling.
bool QKFXMAC_StringMsgBoxsDlgProc(OpaqueCocoaWindow* dialog, unsigned int message, long param1, long param2,
                                  void* data);

#endif  // DIALOG_STRING_MSGBOX_H
