// Controls' values and texts: the integer a control holds, the width of a
// text in a control's font, and two conversions of platform strings.
//
// Buttons hold their mixed state as -1; the glue reads and writes it as 2, for
// buttons (and kinds of button) alone: any other control passes -1 and 2
// through as they are. A view that is not a control holds no value: it reads 0
// and setting it does nothing.
#ifndef GLUE_CONTROL_VALUES_H
#define GLUE_CONTROL_VALUES_H

#include "platform/appkit_view.h"
#include "platform/cf_string.h"

// The glue's code for a button's mixed state.
constexpr int kGlueMixedState = 2;

int CocoaGlue_GetCtrlValue(appkit::View* control);
void CocoaGlue_SetCtrlValue(appkit::View* control, int value);
// The width of the zero-terminated UTF-16 text drawn in the control's font,
// truncated; 0 for a null text or a view that is not a control.
int CocoaGlue_GetCtrlStringWidth(appkit::View* control, const unsigned short* text);
// The platform string "STR n". The caller does not own it: it lives until the
// innermost autorelease pool drains, and a caller that keeps it retains it.
CFStringRef CocoaGlue_StrIDFromInt(int n);
// Copies the string's UTF-16 units into buffer as the other copies do: at
// most capacity - 1 units and a terminator; capacity 0 writes nothing. A null
// string is the empty text. Returns buffer.
unsigned short* CocoaGlue_GetUTF16FromString(CFStringRef string, unsigned short* buffer,
                                             unsigned long capacity);

#endif  // GLUE_CONTROL_VALUES_H
