// The host's functions on the controls of an open dialog, acting on the
// controls' views (fxhost/dialogs/dialog_window.h).
//
// Values: kinds 1 and 2 read and write check boxes and radio buttons (1 on,
// 0 off; any nonzero value written turns one on); kind 3 reads and writes the
// integer a number field shows. The integer of a field's text is its leading
// number, as the platform's text fields read it (platform/appkit_control.h:
// "12abc" is 12, "abc" is 0). A kind that does not fit the control reads 0 and
// writes nothing. GetNumber and SetNumber read and write a number field's
// value as a floating-point number (the leading decimal number of its text);
// the host's fields have one unit, so the mode is not used to convert.
//
// Calls for a window that is not an open dialog, or for a control that the
// dialog does not have, do nothing (a read gives 0, a view null). Each
// function's note receives, for the trace, why it did nothing (empty when it
// did what was asked).
#ifndef FXHOST_DIALOGS_DIALOG_ITEMS_H
#define FXHOST_DIALOGS_DIALOG_ITEMS_H

#include <string>

#include "frame/host/fx_types.h"
#include "platform/appkit_control.h"

namespace fxhost::dialog_items {

int GetValue(OpaqueCocoaWindow* dialog, short item, short kind, std::string* note);
void SetValue(OpaqueCocoaWindow* dialog, short item, short kind, int value, std::string* note);
// A hidden control cannot take the focus.
void SetFocus(OpaqueCocoaWindow* dialog, short item, std::string* note);
// Hiding the control with the focus takes the focus from it.
void Show(OpaqueCocoaWindow* dialog, short item, bool show, std::string* note);
// A disabled control shows dimmed and does not take the user's actions.
void Enable(OpaqueCocoaWindow* dialog, short item, bool enable, std::string* note);
// A number field's text; any other control's label or title. text is UTF-8.
void SetText(OpaqueCocoaWindow* dialog, short item, const std::string& text, std::string* note);
double GetNumber(OpaqueCocoaWindow* dialog, short item, std::string* note);
void SetNumber(OpaqueCocoaWindow* dialog, short item, double value, std::string* note);
// The control's view, as plug-ins reach it with the window glue.
appkit::Control* View(OpaqueCocoaWindow* dialog, short item, std::string* note);

}  // namespace fxhost::dialog_items

#endif  // FXHOST_DIALOGS_DIALOG_ITEMS_H
