// The items of a pop-up button's menu.
//
// Each operation catches a platform exception raised inside it (an index the
// menu does not have, a view that is not a pop-up button, a platform fault),
// writes its name and reason to the system log as "name reason" and returns
// normally: the count is then 0 and a text buffer has no defined contents.
// Other exceptions pass through. A null pop-up does nothing, counts 0 items
// and has empty item texts.
#ifndef GLUE_POPUP_GLUE_H
#define GLUE_POPUP_GLUE_H

#include "platform/appkit_view.h"

int CocoaGlue_PopupItemCount(appkit::View* popup);
// The title of the item at index, copied as UTF-16 (at most capacity - 1
// units and a terminator; capacity 0 writes nothing).
void CocoaGlue_PopopItemText(appkit::View* popup, int index, unsigned short* buffer, unsigned long capacity);
// Retitles the item at index with the zero-terminated UTF-16 text; a null text changes nothing.
void CocoaGlue_PopopItemSetText(appkit::View* popup, int index, const unsigned short* text);
// Inserts an item at index (0 .. count) with no action and no key
// equivalent, then brings the button's title up to date; a null text inserts nothing.
void CocoaGlue_PopopItemInsert(appkit::View* popup, int index, const unsigned short* text);
void CocoaGlue_PopopItemDelete(appkit::View* popup, int index);
void CocoaGlue_PopopItemEnable(appkit::View* popup, int index, bool enable);
void CocoaGlue_PopupItemClear(appkit::View* popup);

#endif  // GLUE_POPUP_GLUE_H
