#include "glue/control_geometry.h"

#include "platform/appkit_window.h"

namespace {

// The view's bounds in window coordinates; empty for a null view.
appkit::Rect RectInWindow(const appkit::View* view) {
  return view != nullptr ? view->ConvertRectToWindow(view->Bounds()) : appkit::Rect{};
}

// H: the height of the content area of the view's window.
double ContentHeight(const appkit::View* view) {
  const appkit::Window* window = view != nullptr ? view->GetWindow() : nullptr;
  return window != nullptr ? appkit::Window::ContentRectForFrameRect(window->Frame()).size.height : 0.0;
}

}  // namespace

void CocoaGlue_GetCtrlRect(appkit::View* view, GlueRect* rect) {
  if (rect == nullptr) return;
  const appkit::Rect r = RectInWindow(view);
  rect->left = appkit::TruncToInt32(r.MinX());
  rect->right = appkit::TruncToInt32(r.MinX() + r.size.width);
  rect->bottom = appkit::TruncToInt32(ContentHeight(view) - r.MinY());
  // Measured up from the already truncated bottom edge.
  rect->top = appkit::TruncToInt32(rect->bottom - r.size.height);
}

void CocoaGlue_SetCtrlSize(appkit::View* view, int height, int width) {
  if (view == nullptr) return;
  const appkit::Rect frame = view->Frame();
  // The origin is the bottom-left corner: moving it by the change of height
  // keeps the top edge where it was.
  view->SetFrame(appkit::MakeRect(frame.MinX(), frame.MinY() + frame.size.height - height, width, height));
}

void CocoaGlue_SetCtrlPos(appkit::View* view, int top, int left, bool keepRight) {
  if (view == nullptr) return;
  const appkit::Rect frame = view->Frame();
  if (keepRight)
    view->SetFrameSize(appkit::Size{frame.size.width - (left - frame.MinX()), frame.size.height});
  const appkit::Point corner{static_cast<double>(left), ContentHeight(view) - top - frame.size.height};
  const appkit::View* superview = view->Superview();
  view->SetFrameOrigin(superview != nullptr ? superview->ConvertPointFromWindow(corner) : corner);
}

int CocoaGlue_GetDistanceToTopOfWindow(appkit::View* view) {
  const appkit::Window* window = view != nullptr ? view->GetWindow() : nullptr;
  const double frame_height = window != nullptr ? window->Frame().size.height : 0.0;
  const appkit::Rect r = RectInWindow(view);
  return appkit::TruncToInt32(frame_height - r.size.height - r.MinY());
}
