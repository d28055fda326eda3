// Finding views in a dialog's view tree by class, by the class's name as the
// platform looks classes up at run time. An unknown class name matches no view.
#ifndef GLUE_VIEW_SEARCH_H
#define GLUE_VIEW_SEARCH_H

#include "frame/host/fx_types.h"
#include "platform/appkit_view.h"
#include "platform/cf_string.h"

// The view itself or its nearest ancestor that is of the class named
// className (UTF-8) or below it; null for a null view or when none is.
appkit::View* CocoaGlue_GetEnclosingCtrl(appkit::View* view, const char* className);
// The first descendant of view (never view itself) of the class or below it,
// depth first: each subview in order is taken when it matches, else its own
// descendants are searched before its next sibling. Null when none matches.
// The integer takes no part in the search.
appkit::View* CocoaGlue_FindControlByClassName(appkit::View* view, int unused, CFStringRef className);
// The same search over the window's content view.
appkit::View* CocoaGlue_GetContainerCtrl(OpaqueCocoaWindow* window, int unused, const char* className);

#endif  // GLUE_VIEW_SEARCH_H
