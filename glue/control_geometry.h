// Where a dialog's controls lie, in the content coordinates of their window:
// integers, x from the window's left edge, y growing downward from the top of
// the content area (below the title bar). A window-base y (origin at the
// window's bottom-left corner, y upward) is the content y H - y, with H the
// height of the window's content area; H is 0 for a view outside any window.
//
// All truncations are toward zero. A null view has empty geometry.
#ifndef GLUE_CONTROL_GEOMETRY_H
#define GLUE_CONTROL_GEOMETRY_H

#include "glue/window_glue.h"
#include "platform/appkit_view.h"

// The view's bounds in content coordinates; all zero for a null view.
void CocoaGlue_GetCtrlRect(appkit::View* view, GlueRect* rect);
// Gives the view the size width x height, keeping its top edge in place.
void CocoaGlue_SetCtrlSize(appkit::View* view, int height, int width);
// Moves the view's top-left corner to (left, top) in content coordinates.
// With keepRight the view first narrows (or widens) by how far left lies right
// of its frame's x, which keeps its right edge where it was when the
// superview's coordinates are the window's. A view without a superview takes
// the window-base point as its origin.
void CocoaGlue_SetCtrlPos(appkit::View* view, int top, int left, bool keepRight);
// How far the view's top edge lies below the top of its window's whole frame,
// title bar included; 0 for a view outside any window.
int CocoaGlue_GetDistanceToTopOfWindow(appkit::View* view);

#endif  // GLUE_CONTROL_GEOMETRY_H
