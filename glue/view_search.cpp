/*
 * Searches a dialog's view tree by runtime class, either upward through a view's superviews or
 * downward through its descendants. Platform-string names are converted to UTF-8 before the
 * registry lookup, so the UTF-8 entry point can reuse the descendant search.
 */
#include "glue/view_search.h"

#include <string>

#include "glue/utf16_buffers.h"
#include "glue/window_glue.h"
#include "platform/appkit_class.h"
#include "platform/appkit_window.h"

namespace {

// Preorder: a matching subview wins over its own descendants, and a whole subtree is searched
// before the next sibling.
appkit::View* FirstDescendantOf(const appkit::View& view, const appkit::Class& cls) {
  for (appkit::View* subview : view.Subviews()) {
    if (subview->IsKindOfClass(&cls)) return subview;
    if (appkit::View* found = FirstDescendantOf(*subview, cls)) return found;
  }
  return nullptr;
}

// The class named by a platform string; null when it is not valid text or names no class.
const appkit::Class* ClassNamed(CFStringRef name) {
  if (name == nullptr) return nullptr;
  // Four UTF-8 bytes at most per unit (three per lone unit), and the terminator.
  std::string utf8(static_cast<std::size_t>(CFStringGetLength(name)) * 4 + 1, '\0');
  // A failed conversion gives no class, so no lookup runs on partial text.
  if (!CFStringGetCString(name, utf8.data(), static_cast<CFIndex>(utf8.size()), kCFStringEncodingUTF8)) {
    return nullptr;
  }
  return appkit::ClassFromString(utf8.c_str());
}

}  // namespace

appkit::View* CocoaGlue_GetEnclosingCtrl(appkit::View* view, const char* className) {
  const appkit::Class* cls = className != nullptr ? appkit::ClassFromString(className) : nullptr;
  // The walk starts at view itself, so a view of the class is its own enclosing control.
  for (appkit::View* v = view; v != nullptr; v = v->Superview()) {
    if (v->IsKindOfClass(cls)) return v;
  }
  return nullptr;
}

appkit::View* CocoaGlue_FindControlByClassName(appkit::View* view, int /*unused*/, CFStringRef className) {
  const appkit::Class* cls = ClassNamed(className);
  if (view == nullptr || cls == nullptr) return nullptr;
  return FirstDescendantOf(*view, *cls);
}

appkit::View* CocoaGlue_GetContainerCtrl(OpaqueCocoaWindow* window, int unused, const char* className) {
  appkit::Window* w = CocoaGlue_GetNSWindowFromDlg(window);
  if (w == nullptr || className == nullptr) return nullptr;
  // A failed creation leaves the owner null, which ClassNamed turns into a null result; otherwise
  // the owner releases the name once the search returns.
  const OwnedCFString name(CFStringCreateWithCString(kCFAllocatorDefault, className, kCFStringEncodingUTF8));
  return CocoaGlue_FindControlByClassName(&w->ContentView(), unused, name.get());
}
