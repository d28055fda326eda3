// Lists: the platform's table views, and the host's list control (the class
// "FXList", frame/host/fx_list.h), whose rows are texts.
//
// Row counts, selection and scrolling work on any table view; on a view that
// is not one they count 0, select nothing and find no selected row. Changing
// the rows' texts needs the host's list: on any other view (a plain table
// view, or every view when the host has no list class) those operations do
// nothing, and ListItemAdd returns -1. So do indexes outside the rows.
// Indexes are row numbers from 0.
#ifndef GLUE_LIST_GLUE_H
#define GLUE_LIST_GLUE_H

#include "platform/appkit_view.h"

// True when the view is of the host's list class (or below it).
bool IsFXList(appkit::View* view);

int CocoaGlue_ListItemCount(appkit::View* list);
int CocoaGlue_ListItemCountSelected(appkit::View* list);
// Adds the row to the selection, or takes it out of it.
void CocoaGlue_ListItemSelect(appkit::View* list, int index, bool select);
// Nonzero selects every row, zero none.
void CocoaGlue_ListSelectAll(appkit::View* list, int all);
bool CocoaGlue_ListItemIsSelected(appkit::View* list, int index);
// The first selected row; the platform's not-found marker when none is,
// which in 32 bits is -1.
int CocoaGlue_ListItemFirstSelected(appkit::View* list);
// Needs the host's list: replaces the row's text and shows it.
void CocoaGlue_ListItemSetText(appkit::View* list, int index, const unsigned short* text);
// Needs the host's list: adds a row with the text at the end; its index, or
// -1 when nothing was added.
int CocoaGlue_ListItemAdd(appkit::View* list, const unsigned short* text);
// Needs the host's list: removes the row.
void CocoaGlue_ListItemDelete(appkit::View* list, int index);
// Needs the host's list: removes every row.
void CocoaGlue_ListClear(appkit::View* list);
// Scrolls the last selected row into view, then the first selected row,
// each only when there is one (a row index that is not negative in 32 bits).
void CocoaGlue_ListAutoscroll(appkit::View* list);

#endif  // GLUE_LIST_GLUE_H
