#include "dialog/string_msgbox.h"

#include "frame/host/fx_functions.h"

short STRINGMSGBOX_dlgID = 0;
const char* STRINGMSGBOX_MsgBoxString = nullptr;

namespace {
constexpr long kOkButton = 1;
constexpr long kCancelButton = 2;
}  // namespace

bool QKFXMAC_StringMsgBoxsDlgProc(OpaqueCocoaWindow* dialog, unsigned int message, long param1, long, void*) {
  if (message == DLGMSG_INIT) {
    // The host copies the text into its control; a text not set yet is shown
    // as the empty text rather than handed over as null.
    const char* text = STRINGMSGBOX_MsgBoxString != nullptr ? STRINGMSGBOX_MsgBoxString : "";
    FX_SetDlgString(dialog, STRINGMSGBOX_dlgID, text, PDK_INTERFACE_VERSION);
    return true;
  }
  if (message == DLGMSG_COMMAND && (param1 == kOkButton || param1 == kCancelButton)) {
    FX_EndDialog(dialog, PDK_INTERFACE_VERSION);
  }
  return false;
}
