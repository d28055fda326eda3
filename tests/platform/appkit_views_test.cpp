// The view stand-in: classes by name, the view tree, coordinates between views
// and their window, and the keyboard focus.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/appkit_button.h"
#include "platform/appkit_class.h"
#include "platform/appkit_popup_button.h"
#include "platform/appkit_text_field.h"
#include "platform/appkit_view.h"
#include "platform/appkit_window.h"

namespace appkit {
// These PrintTo overloads sit in appkit's namespace so the test framework finds them through
// argument-dependent lookup and prints Rect and Point values in failure messages.
void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height << ")";
}
void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace appkit

namespace {

using appkit::MakeRect;

// --- Classes ------------------------------------------------------------------

TEST(ViewClass, FrameworkClassesFormTheirHierarchy) {
  struct Case {
    const char* name;
    const char* superclass;  // "" for the root
  };
  // Each framework class must be found by its exact name and report the expected direct
  // superclass; NSView is the root.
  for (const Case& c : std::vector<Case>{{"NSView", ""},
                                         {"NSControl", "NSView"},
                                         {"NSButton", "NSControl"},
                                         {"NSPopUpButton", "NSButton"},
                                         {"NSSlider", "NSControl"},
                                         {"NSStepper", "NSControl"},
                                         {"NSTextField", "NSControl"},
                                         {"NSTableView", "NSControl"},
                                         {"NSTabView", "NSView"}}) {
    const appkit::Class* cls = appkit::ClassFromString(c.name);
    ASSERT_NE(cls, nullptr) << c.name;
    EXPECT_EQ(cls->Name(), c.name);
    // A null superclass is compared as "", which is how the root case is checked.
    EXPECT_EQ(cls->Superclass() != nullptr ? cls->Superclass()->Name() : "", c.superclass) << c.name;
  }
  EXPECT_EQ(appkit::ClassFromString("nsview"), nullptr);  // names are case sensitive
  EXPECT_EQ(appkit::ClassFromString(""), nullptr);
}

// IsKindOfClass follows the superclass chain by name. A pop-up button matches itself and its three
// ancestors, but not NSSlider or NSTabView, an unknown name or "". A null class pointer is not a
// kind either.
TEST(ViewClass, KindOfClassFollowsSuperclassesByName) {
  appkit::PopUpButton popup(MakeRect(0, 0, 100, 20));
  EXPECT_EQ(popup.ClassName(), "NSPopUpButton");
  for (const char* kind : {"NSPopUpButton", "NSButton", "NSControl", "NSView"}) {
    EXPECT_TRUE(popup.IsKindOfClass(kind)) << kind;
  }
  for (const char* other : {"NSSlider", "NSTabView", "NoSuchClass", ""}) {
    EXPECT_FALSE(popup.IsKindOfClass(other)) << other;
  }
  EXPECT_FALSE(popup.IsKindOfClass(static_cast<const appkit::Class*>(nullptr)));
}

TEST(ViewClass, HostClassesAreRegisteredOnce) {
  EXPECT_EQ(appkit::ClassFromString("TestList"), nullptr);  // unknown until registered
  // RegisterClass adds a class under a new name with the given superclass. TestList becomes a
  // subclass of NSTableView and, through it, of NSControl, while NSTableView does not become a
  // subclass of TestList.
  const appkit::Class* list = appkit::RegisterClass("TestList", appkit::classes::TableView());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(appkit::ClassFromString("TestList"), list);
  EXPECT_TRUE(list->IsSubclassOf(appkit::classes::Control()));
  EXPECT_FALSE(appkit::classes::TableView().IsSubclassOf(*list));
  // Again with the same superclass: the same class; with another: refused.
  EXPECT_EQ(appkit::RegisterClass("TestList", appkit::classes::TableView()), list);
  // Registering a known name with a different superclass gives nullptr, both for TestList and for
  // the framework's NSButton, whose superclass is NSControl. An empty name is refused too.
  EXPECT_EQ(appkit::RegisterClass("TestList", appkit::classes::View()), nullptr);
  EXPECT_EQ(appkit::RegisterClass("NSButton", appkit::classes::View()), nullptr);
  EXPECT_EQ(appkit::RegisterClass("", appkit::classes::View()), nullptr);
}

// --- The tree -----------------------------------------------------------------

TEST(ViewTree, SubviewsInOrderAndTagsDepthFirst) {
  appkit::View root(MakeRect(0, 0, 200, 200));
  // AddSubview takes ownership of the view and returns a plain pointer to it; passing a null
  // pointer adds nothing and returns nullptr.
  auto* first = root.AddSubview(std::make_unique<appkit::View>(MakeRect(0, 0, 50, 50)));
  auto* grandchild = first->AddSubview(std::make_unique<appkit::View>(MakeRect(0, 0, 10, 10)));
  auto* second = root.AddSubview(std::make_unique<appkit::View>(MakeRect(60, 0, 50, 50)));
  EXPECT_EQ(root.AddSubview(std::unique_ptr<appkit::View>()), nullptr);
  EXPECT_EQ(root.Subviews(), (std::vector<appkit::View*>{first, second}));
  EXPECT_EQ(grandchild->Superview(), first);
  EXPECT_EQ(root.Superview(), nullptr);

  // Two views now share tag 7, so the search order decides which one ViewWithTag returns.
  grandchild->SetTag(7);
  second->SetTag(7);
  EXPECT_EQ(root.ViewWithTag(7), grandchild);  // the first subview's tree is searched first
  root.SetTag(7);
  EXPECT_EQ(root.ViewWithTag(7), &root);  // the view itself comes first of all
  EXPECT_EQ(root.ViewWithTag(8), nullptr);

  // RemoveFromSuperview unlinks the view and hands its ownership back to the caller. A view that
  // has no superview returns nullptr.
  std::unique_ptr<appkit::View> taken = first->RemoveFromSuperview();
  EXPECT_EQ(taken.get(), first);
  EXPECT_EQ(first->Superview(), nullptr);
  EXPECT_EQ(root.Subviews(), std::vector<appkit::View*>{second});
  EXPECT_EQ(root.RemoveFromSuperview(), nullptr);
}

TEST(ViewTree, ContentViewFillsTheContentAreaAndFollowsTheWindow) {
  appkit::Window window(MakeRect(100, 500, 400, 300));
  // The content area is the frame less the 22-point title bar.
  EXPECT_EQ(appkit::Window::ContentRectForFrameRect(window.Frame()), MakeRect(100, 500, 400, 278));
  // The content view's frame is in content-area coordinates, so its origin is (0, 0) and its
  // height is 300 - 22 = 278.
  EXPECT_EQ(window.ContentView().Frame(), MakeRect(0, 0, 400, 278));
  EXPECT_EQ(window.ContentView().GetWindow(), &window);
  auto* child = window.ContentView().AddSubview(std::make_unique<appkit::View>(MakeRect(1, 2, 3, 4)));
  // A view added under the content view reports that view's window as its own.
  EXPECT_EQ(child->GetWindow(), &window);

  // Resizing the window to 300 by 200 resizes the content view to 300 by 200 - 22 = 178.
  window.SetFrame(MakeRect(0, 0, 300, 200), true, false);
  EXPECT_EQ(window.ContentView().Frame(), MakeRect(0, 0, 300, 178));
  window.SetFrameTopLeftPoint({5, 900});  // a move keeps the content area
  EXPECT_EQ(window.ContentView().Frame(), MakeRect(0, 0, 300, 178));
  // A window lower than its title bar has a content area of no height.
  EXPECT_EQ(appkit::Window::ContentRectForFrameRect(MakeRect(0, 0, 10, 5)), MakeRect(0, 0, 10, 0));

  // A view outside any window reports no window.
  appkit::View loose(MakeRect(0, 0, 1, 1));
  EXPECT_EQ(loose.GetWindow(), nullptr);
}

TEST(ViewTree, ConversionsAddEachFrameOriginUpToTheWindow) {
  appkit::Window window(MakeRect(100, 500, 400, 300));
  auto* box = window.ContentView().AddSubview(std::make_unique<appkit::View>(MakeRect(20, 30, 200, 100)));
  auto* inner = box->AddSubview(std::make_unique<appkit::View>(MakeRect(5, 6, 50, 40)));
  // Bounds (0, 0, 50, 40) of inner: 5 + 20 across, 6 + 30 up.
  EXPECT_EQ(inner->ConvertRectToWindow(inner->Bounds()), MakeRect(25, 36, 50, 40));
  // The point (1, 2) in inner becomes (1 + 5 + 20, 2 + 6 + 30) = (26, 38). The reverse conversion
  // subtracts the same origins.
  EXPECT_EQ(inner->ConvertPointToWindow({1, 2}), (appkit::Point{26, 38}));
  EXPECT_EQ(inner->ConvertPointFromWindow({26, 38}), (appkit::Point{1, 2}));
  // Converting from the window subtracts box's origin, so the window's origin lies at (-20, -30)
  // in box.
  EXPECT_EQ(box->ConvertPointFromWindow({0, 0}), (appkit::Point{-20, -30}));

  // Outside a window the top of the tree stands in for the window.
  appkit::View top(MakeRect(10, 10, 100, 100));
  auto* child = top.AddSubview(std::make_unique<appkit::View>(MakeRect(1, 1, 5, 5)));
  // The child's origin (1, 1) plus top's origin (10, 10) gives (11, 11).
  EXPECT_EQ(child->ConvertRectToWindow(child->Bounds()), MakeRect(11, 11, 5, 5));

  // After the move and resize, the frame takes the new origin and size, and the bounds keep origin
  // (0, 0) with the new size.
  inner->SetFrameOrigin({0, 0});
  inner->SetFrameSize({7, 8});
  EXPECT_EQ(inner->Frame(), MakeRect(0, 0, 7, 8));
  EXPECT_EQ(inner->Bounds(), MakeRect(0, 0, 7, 8));
}

TEST(ViewTree, FocusStaysWithShownViewsOfItsWindow) {
  appkit::Window window(MakeRect(0, 0, 400, 300));
  auto* group = window.ContentView().AddSubview(std::make_unique<appkit::View>(MakeRect(0, 0, 200, 100)));
  auto* field = group->AddSubview(
      std::make_unique<appkit::TextField>(MakeRect(10, 10, 60, 22), u"100", /*editable=*/true));
  auto* other = window.ContentView().AddSubview(
      std::make_unique<appkit::TextField>(MakeRect(10, 40, 60, 22), u"", /*editable=*/true));
  appkit::Window elsewhere(MakeRect(0, 0, 10, 10));
  auto* foreign = elsewhere.ContentView().AddSubview(std::make_unique<appkit::View>(MakeRect(0, 0, 1, 1)));

  // A new window has no first responder. A view from another window is refused, and the current
  // focus stays where it was.
  EXPECT_EQ(window.FirstResponder(), nullptr);
  EXPECT_TRUE(window.MakeFirstResponder(field));
  EXPECT_FALSE(window.MakeFirstResponder(foreign));  // refused: the focus stays
  EXPECT_EQ(window.FirstResponder(), field);

  group->SetHidden(true);  // hiding an ancestor takes the focus
  EXPECT_EQ(window.FirstResponder(), nullptr);
  // The hidden flag belongs to group: field reports a hidden ancestor without being hidden itself.
  EXPECT_TRUE(field->IsHiddenOrHasHiddenAncestor());
  EXPECT_FALSE(field->IsHidden());
  EXPECT_FALSE(window.MakeFirstResponder(field));  // a hidden view cannot take it
  group->SetHidden(false);
  EXPECT_TRUE(window.MakeFirstResponder(field));

  other->SetHidden(true);  // hiding another view leaves the focus
  EXPECT_EQ(window.FirstResponder(), field);
  // Taking the focused view's ancestor out of the window clears the focus; passing nullptr as the
  // responder is accepted.
  const std::unique_ptr<appkit::View> removed = group->RemoveFromSuperview();
  EXPECT_EQ(window.FirstResponder(), nullptr);
  EXPECT_TRUE(window.MakeFirstResponder(nullptr));
}

}  // namespace
