// Tab views (class NSTabView): which tab is selected.
#ifndef GLUE_TAB_GLUE_H
#define GLUE_TAB_GLUE_H

#include "platform/appkit_view.h"

// The selected tab's index; -1 when the view is not a tab view or has no tab.
int CocoaGlue_TabGetCurrTab(appkit::View* view);
// Selects the tab at index; nothing for a negative index, an index past the
// last tab, or a view that is not a tab view.
void CocoaGlue_TabSetCurrTab(appkit::View* view, int index);

#endif  // GLUE_TAB_GLUE_H
