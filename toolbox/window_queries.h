// The host's front document window, and whether and which page its page view
// shows, as FX_GetCurrentWindowInfo reports them.
#ifndef TOOLBOX_WINDOW_QUERIES_H
#define TOOLBOX_WINDOW_QUERIES_H

#include "frame/host/fx_types.h"

extern "C" {
// The front document window, or null when the host's call fails.
OpaqueCocoaWindow* FTX_GetDocumentWindow(void);
// Non-zero when the window shows the page view; 0 when the host's call fails.
short FTX_IsPageView(void);
// The page the page view shows; 0 for another view or when the call fails.
short FTX_GetCurrentPage(void);
}

#endif  // TOOLBOX_WINDOW_QUERIES_H
