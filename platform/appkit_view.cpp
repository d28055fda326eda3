/*
 * Each view owns its subviews through unique pointers and keeps a raw pointer to its superview,
 * which the conversion, window and hidden walks follow upward. Removing or hiding a view first
 * clears its window's focus when that focus lies within the view's subtree.
 */
#include "platform/appkit_view.h"

#include <utility>

#include "platform/appkit_window.h"

namespace appkit {

View::View(const Rect& frame) : View(classes::View(), frame) {}

View::View(const Class& cls, const Rect& frame) : class_(cls), frame_(frame) {}

View::~View() = default;

bool View::IsKindOfClass(const Class* cls) const { return cls != nullptr && class_.IsSubclassOf(*cls); }

bool View::IsKindOfClass(std::string_view className) const {
  return IsKindOfClass(ClassFromString(className));
}

Point View::ConvertPointToWindow(const Point& point) const {
  // Bounds start at the origin, so each step up adds the frame's origin; the
  // content view's frame origin is the window's (0, 0).
  Point converted = point;
  // The loop includes this view's own origin. For example, (1, 1) in a view at (10, 5) inside a
  // content view at (0, 0) becomes (11, 6).
  for (const View* v = this; v != nullptr; v = v->superview_) {
    converted.x += v->frame_.origin.x;
    converted.y += v->frame_.origin.y;
  }
  return converted;
}

Rect View::ConvertRectToWindow(const Rect& rect) const {
  return Rect{ConvertPointToWindow(rect.origin), rect.size};
}

Point View::ConvertPointFromWindow(const Point& point) const {
  // The window position of this view's bounds origin; subtracting it undoes ConvertPointToWindow.
  const Point origin = ConvertPointToWindow(Point{});
  return Point{point.x - origin.x, point.y - origin.y};
}

std::vector<View*> View::Subviews() const {
  std::vector<View*> views;
  views.reserve(subviews_.size());
  for (const auto& view : subviews_) views.push_back(view.get());
  return views;
}

View* View::AddSubview(std::unique_ptr<View> view) {
  if (view == nullptr) return nullptr;
  view->superview_ = this;
  subviews_.push_back(std::move(view));
  return subviews_.back().get();
}

std::unique_ptr<View> View::RemoveFromSuperview() {
  if (superview_ == nullptr) return nullptr;
  // Focus is cleared while the view is still linked, since GetWindow walks up through superview_
  // and finds no window after the unlink.
  ResignFocusWithin();
  auto& siblings = superview_->subviews_;
  for (auto it = siblings.begin(); it != siblings.end(); ++it) {
    if (it->get() != this) continue;
    // The sibling entry owns this view, so it is moved out before the erase; erasing first would
    // destroy this object.
    std::unique_ptr<View> self = std::move(*it);
    siblings.erase(it);
    superview_ = nullptr;
    return self;
  }
  return nullptr;
}

Window* View::GetWindow() const {
  const View* top = this;
  while (top->superview_ != nullptr) top = top->superview_;
  // Only a content view has window_ set, so a tree with no window at its top yields null.
  return top->window_;
}

View* View::ViewWithTag(long tag) {
  if (tag_ == tag) return this;
  for (const auto& view : subviews_) {
    if (View* found = view->ViewWithTag(tag)) return found;
  }
  return nullptr;
}

void View::SetHidden(bool hidden) {
  // Showing a view again restores no focus.
  if (hidden) ResignFocusWithin();
  hidden_ = hidden;
}

bool View::IsHiddenOrHasHiddenAncestor() const {
  for (const View* v = this; v != nullptr; v = v->superview_) {
    if (v->hidden_) return true;
  }
  return false;
}

bool View::Contains(const View* view) const {
  for (const View* v = view; v != nullptr; v = v->superview_) {
    if (v == this) return true;
  }
  return false;
}

void View::ResignFocusWithin() {
  Window* window = GetWindow();
  if (window != nullptr && Contains(window->FirstResponder())) window->first_responder_ = nullptr;
}

}  // namespace appkit
