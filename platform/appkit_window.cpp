#include "platform/appkit_window.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace appkit {

namespace {

// The window list is process-wide, as on the real platform. Windows are
// owned by their creators; the list only refers to them while they live.
struct WindowList {
  std::mutex mutex;
  std::vector<Window*> front_to_back;  // visible windows only
  Window* key = nullptr;
};

WindowList& Windows() {
  static auto* list = new WindowList;  // never destroyed: windows may outlive static teardown
  return *list;
}

// The content view's frame: the content area, in window base coordinates.
Rect ContentArea(const Rect& frame) { return Rect{Point{}, Window::ContentRectForFrameRect(frame).size}; }

void RemoveFromOrder(WindowList& list, Window* window) {
  auto& order = list.front_to_back;
  order.erase(std::remove(order.begin(), order.end(), window), order.end());
  if (list.key == window) list.key = nullptr;
}

}  // namespace

Window::Window(const Rect& frame, std::u16string title)
    : frame_(frame), content_view_(std::make_unique<View>(ContentArea(frame))), title_(std::move(title)) {
  content_view_->window_ = this;
}

Window::~Window() {
  WindowList& list = Windows();
  std::lock_guard<std::mutex> lock(list.mutex);
  RemoveFromOrder(list, this);
}

Rect Window::ContentRectForFrameRect(const Rect& frame) {
  return MakeRect(frame.MinX(), frame.MinY(), frame.size.width,
                  std::max(0.0, frame.size.height - kTitleBarHeight));
}

bool Window::MakeFirstResponder(View* view) {
  if (view != nullptr && (view->GetWindow() != this || view->IsHiddenOrHasHiddenAncestor())) return false;
  first_responder_ = view;
  return true;
}

void Window::SetFrame(const Rect& frame, bool display, bool animate) {
  frame_ = frame;
  content_view_->SetFrame(ContentArea(frame));
  ++frame_changes_.count;
  frame_changes_.display = display;
  frame_changes_.animate = animate;
}

void Window::SetFrameTopLeftPoint(const Point& point) {
  // The frame's origin is its bottom-left corner: the top-left corner lies a
  // window height above it.
  frame_.origin = Point{point.x, point.y - frame_.size.height};
  ++frame_changes_.count;
  frame_changes_.display = false;
  frame_changes_.animate = false;
}

std::u16string Window::Title() const {
  if (title_fault_) title_fault_();
  return title_;
}

void Window::SetTitle(std::u16string_view title) {
  if (title_fault_) title_fault_();
  title_.assign(title);
}

void Window::MakeKeyAndOrderFront() {
  WindowList& list = Windows();
  std::lock_guard<std::mutex> lock(list.mutex);
  RemoveFromOrder(list, this);
  list.front_to_back.insert(list.front_to_back.begin(), this);
  list.key = this;
}

void Window::OrderOut() {
  WindowList& list = Windows();
  std::lock_guard<std::mutex> lock(list.mutex);
  RemoveFromOrder(list, this);
}

bool Window::IsVisible() const {
  WindowList& list = Windows();
  std::lock_guard<std::mutex> lock(list.mutex);
  const auto& order = list.front_to_back;
  return std::find(order.begin(), order.end(), this) != order.end();
}

bool Window::IsKeyWindow() const {
  WindowList& list = Windows();
  std::lock_guard<std::mutex> lock(list.mutex);
  return list.key == this;
}

Window* Window::KeyWindow() {
  WindowList& list = Windows();
  std::lock_guard<std::mutex> lock(list.mutex);
  return list.key;
}

std::vector<Window*> Window::OrderedWindows() {
  WindowList& list = Windows();
  std::lock_guard<std::mutex> lock(list.mutex);
  return list.front_to_back;
}

void Window::SetTitleFault(std::function<void()> fault) { title_fault_ = std::move(fault); }

}  // namespace appkit
