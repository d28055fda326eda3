// Our stand-in's windows: a frame in the global screen space (bottom-left
// corner and size, title bar included), a title bar of a fixed height above
// the content area, a content view that fills the content area and holds
// the window's views (appkit_view.h), the view with the keyboard focus, a
// UTF-16 title, and the key/front state that making a window key changes.
//
// Host programs create and destroy windows (fxhost's dialog manager, tests).
// The host hands a window to a plug-in as an OpaqueCocoaWindow*, which is the
// window object itself: Window::FromHandle and Handle convert between the two.
//
// Title operations can be made to fail (SetTitleFault), so that host programs
// and tests can see how callers cope with a platform exception.
#ifndef PLATFORM_APPKIT_WINDOW_H
#define PLATFORM_APPKIT_WINDOW_H

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/appkit_base.h"
#include "platform/appkit_view.h"

// The host interface's window handle (declared in frame/host/fx_types.h); the
// platform library only converts it and never looks inside.
struct OpaqueCocoaWindow;

namespace appkit {

// The height of a window's title bar in points.
constexpr double kTitleBarHeight = 22;

class APPKIT_API Window {
 public:
  // A titled window; its content view is a plain view of the content area.
  explicit Window(const Rect& frame, std::u16string title = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  static Window* FromHandle(OpaqueCocoaWindow* handle) { return reinterpret_cast<Window*>(handle); }
  OpaqueCocoaWindow* Handle() { return reinterpret_cast<OpaqueCocoaWindow*>(this); }

  const Rect& Frame() const { return frame_; }
  // The content area of a window with this frame, in the same coordinates:
  // the frame less the title bar at its top (never less than no height).
  static Rect ContentRectForFrameRect(const Rect& frame);
  // The view that fills the content area; its frame is the content area in
  // window base coordinates, origin (0, 0). It follows the window's size.
  View& ContentView() { return *content_view_; }
  const View& ContentView() const { return *content_view_; }

  // The view that has the keyboard focus, null when the window itself has
  // it. MakeFirstResponder takes a view of this window that is not hidden
  // (or null) and is refused, changing nothing, for any other.
  View* FirstResponder() const { return first_responder_; }
  bool MakeFirstResponder(View* view);

  // Sets the whole frame. display asks for a redraw, animate for an animated
  // change; neither changes the result here, but both are recorded.
  void SetFrame(const Rect& frame, bool display, bool animate);
  // Moves the window so that its top-left corner lies at point, keeping its
  // size. The frame is taken as given: it is not constrained to any screen.
  void SetFrameTopLeftPoint(const Point& point);

  // How the frame was last changed, for those who check that a caller moved
  // (or did not move) a window, and how.
  struct FrameChanges {
    long count = 0;        // SetFrame and SetFrameTopLeftPoint calls so far
    bool display = false;  // the flags of the last SetFrame; false after a move
    bool animate = false;
  };
  const FrameChanges& FrameChangeRecord() const { return frame_changes_; }

  // The title in UTF-16 units. Both raise through the title fault, if one is set.
  std::u16string Title() const;
  void SetTitle(std::u16string_view title);

  // Makes this the key window (the one that takes keyboard input) and puts
  // it in front of all other windows, showing it if it was hidden.
  void MakeKeyAndOrderFront();
  // Hides the window; a hidden key window stops being key.
  void OrderOut();
  bool IsVisible() const;
  bool IsKeyWindow() const;

  // The key window, or null.
  static Window* KeyWindow();
  // The visible windows, front to back.
  static std::vector<Window*> OrderedWindows();

  // Installs fault as the start of every title operation: whatever it throws
  // (normally an appkit::Exception) the operation raises, with the title
  // unchanged. An empty function removes the fault.
  void SetTitleFault(std::function<void()> fault);

 private:
  friend class View;
  Rect frame_;
  std::unique_ptr<View> content_view_;
  View* first_responder_ = nullptr;
  std::u16string title_;
  FrameChanges frame_changes_;
  std::function<void()> title_fault_;
};

}  // namespace appkit

#endif  // PLATFORM_APPKIT_WINDOW_H
