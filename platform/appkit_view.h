// Our stand-in's views: the rectangles a window's content is made of, in a
// tree. Every view has a frame in its superview's coordinates (y upward, as
// everywhere on the platform), bounds in its own (origin at its bottom-left
// corner, the frame's size), its subviews in order (back to front), and the
// class it was made as (appkit_class.h), which callers test by name.
//
// A view owns its subviews; a window owns its content view, whose frame is
// the window's content area in window base coordinates (origin at the
// window's bottom-left corner, y upward). "Window coordinates" below are
// those window base coordinates; a view outside any window converts to the
// coordinates of the top of its tree instead.
#ifndef PLATFORM_APPKIT_VIEW_H
#define PLATFORM_APPKIT_VIEW_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/appkit_base.h"
#include "platform/appkit_class.h"

namespace appkit {

class Window;

class APPKIT_API View {
 public:
  // A plain view (class NSView).
  explicit View(const Rect& frame);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  const Class& GetClass() const { return class_; }
  const std::string& ClassName() const { return class_.Name(); }
  // True when the view's class is cls or below it; false for null.
  bool IsKindOfClass(const Class* cls) const;
  // The same for the class of that name; false when no class has the name.
  bool IsKindOfClass(std::string_view className) const;

  // --- Geometry ---
  const Rect& Frame() const { return frame_; }
  // The view's own rectangle: origin (0, 0), the frame's size.
  Rect Bounds() const { return Rect{Point{}, frame_.size}; }
  void SetFrame(const Rect& frame) { frame_ = frame; }
  void SetFrameSize(const Size& size) { frame_.size = size; }
  void SetFrameOrigin(const Point& origin) { frame_.origin = origin; }
  // A rectangle (or point) in this view's bounds coordinates in window
  // coordinates, and a window point in this view's coordinates: the
  // platform's conversions with a null view.
  Rect ConvertRectToWindow(const Rect& rect) const;
  Point ConvertPointToWindow(const Point& point) const;
  Point ConvertPointFromWindow(const Point& point) const;

  // --- The tree ---
  View* Superview() const { return superview_; }
  // Back to front.
  std::vector<View*> Subviews() const;
  // Adds view in front of the other subviews and returns it; null adds nothing.
  View* AddSubview(std::unique_ptr<View> view);
  template <class T>
  T* AddSubview(std::unique_ptr<T> view) {
    T* added = view.get();
    AddSubview(std::unique_ptr<View>(std::move(view)));
    return added;
  }
  // Takes the view out of its superview and hands it to the caller (null
  // for a view without a superview). A view that had the keyboard focus in
  // its window gives it up.
  std::unique_ptr<View> RemoveFromSuperview();
  // The window whose content holds the view, or null.
  Window* GetWindow() const;
  // This view or the first of its descendants, depth first in subview
  // order, whose tag is tag; null when none.
  View* ViewWithTag(long tag);

  long Tag() const { return tag_; }
  void SetTag(long tag) { tag_ = tag; }
  bool IsHidden() const { return hidden_; }
  // Hiding a view that holds the keyboard focus (or whose descendant does)
  // takes the focus from it: the window then has no focused view.
  void SetHidden(bool hidden);
  // True when this view or one of its ancestors is hidden.
  bool IsHiddenOrHasHiddenAncestor() const;

 protected:
  // For subclasses: cls is the class the view is made as; it must be NSView
  // or a class below it.
  View(const Class& cls, const Rect& frame);

 private:
  friend class Window;
  // Gives up the focus of its window if this view or a descendant holds it.
  void ResignFocusWithin();
  bool Contains(const View* view) const;

  const Class& class_;
  Rect frame_;
  View* superview_ = nullptr;
  Window* window_ = nullptr;  // set on a window's content view only
  std::vector<std::unique_ptr<View>> subviews_;
  long tag_ = 0;
  bool hidden_ = false;
};

}  // namespace appkit

#endif  // PLATFORM_APPKIT_VIEW_H
