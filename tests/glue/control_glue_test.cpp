// The control glue over the window framework stand-in: geometry in content
// coordinates, searches of the view tree, values, pop-up menus, lists without
// the host's list class, tabs, and the process-wide services.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "glue/control_geometry.h"
#include "glue/control_values.h"
#include "glue/list_glue.h"
#include "glue/popup_glue.h"
#include "glue/process_services.h"
#include "glue/tab_glue.h"
#include "glue/utf16_buffers.h"
#include "glue/view_search.h"
#include "platform/appkit_button.h"
#include "platform/appkit_event.h"
#include "platform/appkit_exception.h"
#include "platform/appkit_log.h"
#include "platform/appkit_popup_button.h"
#include "platform/appkit_range_controls.h"
#include "platform/appkit_tab_view.h"
#include "platform/appkit_table_view.h"
#include "platform/appkit_text_field.h"
#include "platform/appkit_window.h"
#include "platform/appkit_workspace.h"
#include "platform/autorelease_pool.h"
#include "platform/system_values.h"

// GlueRect needs equality and printing for EXPECT_EQ; both are declared at global scope beside the
// type so argument-dependent lookup finds them.
bool operator==(const GlueRect& a, const GlueRect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}
void PrintTo(const GlueRect& r, std::ostream* os) {
  *os << "{top " << r.top << ", left " << r.left << ", bottom " << r.bottom << ", right " << r.right << "}";
}

namespace appkit {
// Declared inside appkit so gtest finds it for Rect by argument-dependent lookup.
void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height << ")";
}
}  // namespace appkit

namespace {

using appkit::MakeRect;

// The glue takes UTF-16 as unsigned short.
const unsigned short* U(const char16_t* text) { return reinterpret_cast<const unsigned short*>(text); }

GlueRect CtrlRect(appkit::View* view) {
  // Every field starts at -1, so a field the glue leaves unwritten stands out.
  GlueRect rect{-1, -1, -1, -1};
  CocoaGlue_GetCtrlRect(view, &rect);
  return rect;
}

// A window of 400 x 330 points: its content area is 308 high under the
// 22-point title bar, so a control whose top edge lies t below the content's
// top and which is h high has the window-base y 308 - t - h.
class ControlGeometry : public ::testing::Test {
 protected:
  // The frame sits at (100, 500); only its 400 x 330 size matters to the numbers below.
  appkit::Window window_{MakeRect(100, 500, 400, 330), u"Dialog"};
  appkit::View& content_ = window_.ContentView();
};

TEST_F(ControlGeometry, ControlTenPointsBelowTheContentTop) {
  // 308 - 10 - 24 = 274.
  auto* button = content_.AddSubview(std::make_unique<appkit::Button>(MakeRect(20, 274, 80, 24), u"OK"));
  // Top 10 and left 20 in content coordinates; bottom 10 + 24 and right 20 + 80.
  EXPECT_EQ(CtrlRect(button), (GlueRect{10, 20, 34, 100}));
  // 10 points of content and the 22-point title bar above them.
  EXPECT_EQ(CocoaGlue_GetDistanceToTopOfWindow(button), 32);
}

TEST_F(ControlGeometry, NestedControlsMeasureInTheWindow) {
  // A box at content top 50 (308 - 50 - 100 = 158), a field 5 below the box's top (100 - 5 - 22 = 73).
  auto* box = content_.AddSubview(std::make_unique<appkit::View>(MakeRect(30, 158, 200, 100)));
  auto* field = box->AddSubview(std::make_unique<appkit::TextField>(MakeRect(10, 73, 60, 22), u"", true));
  // The box's left 30 plus 10 gives 40, its top 50 plus 5 gives 55; bottom 55 + 22 = 77, right 40
  // + 60 = 100.
  EXPECT_EQ(CtrlRect(field), (GlueRect{55, 40, 77, 100}));
  // The field's top of 55 plus the 22-point title bar.
  EXPECT_EQ(CocoaGlue_GetDistanceToTopOfWindow(field), 77);
  // Fractions truncate toward zero: x 40.7 .. 100.7, and the bottom at
  // 308 - (158 + 72.6) = 77.4, from which the top is 77 - 22.
  field->SetFrame(MakeRect(10.7, 72.6, 60, 22));
  EXPECT_EQ(CtrlRect(field), (GlueRect{55, 40, 77, 100}));
}

TEST_F(ControlGeometry, NullAndWindowlessViews) {
  EXPECT_EQ(CtrlRect(nullptr), (GlueRect{0, 0, 0, 0}));
  EXPECT_EQ(CocoaGlue_GetDistanceToTopOfWindow(nullptr), 0);
  CocoaGlue_GetCtrlRect(nullptr, nullptr);  // no rectangle to write: nothing happens
  // Without a window H and F are 0: bottom = 0 - 5, top = -5 - 20.
  appkit::View loose(MakeRect(3, 5, 40, 20));
  // Left 3, right 3 + 40 = 43.
  EXPECT_EQ(CtrlRect(&loose), (GlueRect{-25, 3, -5, 43}));
  EXPECT_EQ(CocoaGlue_GetDistanceToTopOfWindow(&loose), -25);
  // Sizing and moving a null control return without effect.
  CocoaGlue_SetCtrlSize(nullptr, 1, 1);
  CocoaGlue_SetCtrlPos(nullptr, 1, 1, true);
}

TEST_F(ControlGeometry, ResizingKeepsTheTopEdge) {
  auto* button = content_.AddSubview(std::make_unique<appkit::Button>(MakeRect(20, 274, 80, 24), u"OK"));
  // Height 30 then width 100: the frame's y drops by the added 6 points so the top edge stays put.
  CocoaGlue_SetCtrlSize(button, 30, 100);
  EXPECT_EQ(button->Frame(), MakeRect(20, 268, 100, 30));  // 274 + 24 - 30
  // The top is still 10; the bottom and right follow the new size.
  EXPECT_EQ(CtrlRect(button), (GlueRect{10, 20, 40, 120}));
}

TEST_F(ControlGeometry, MovingPlacesTheTopLeftCorner) {
  auto* button = content_.AddSubview(std::make_unique<appkit::Button>(MakeRect(20, 274, 80, 24), u"OK"));
  // Top 50 and left 40 in content coordinates, without keeping the right edge.
  CocoaGlue_SetCtrlPos(button, 50, 40, false);
  EXPECT_EQ(button->Frame(), MakeRect(40, 234, 80, 24));  // 308 - 50 - 24
  EXPECT_EQ(CtrlRect(button), (GlueRect{50, 40, 74, 120}));
  // Keeping the right edge: 20 points further right, 20 points narrower.
  CocoaGlue_SetCtrlPos(button, 50, 60, true);
  EXPECT_EQ(CtrlRect(button), (GlueRect{50, 60, 74, 120}));

  // Inside a box the corner is converted into the box's coordinates.
  auto* box = content_.AddSubview(std::make_unique<appkit::View>(MakeRect(30, 158, 200, 100)));
  auto* field = box->AddSubview(std::make_unique<appkit::TextField>(MakeRect(0, 0, 60, 22), u"", true));
  // The corner becomes window coordinates and then the box's: content y 308 - 55 - 22 = 231, minus
  // the box's 158 gives 73; x 40 - 30 gives 10.
  CocoaGlue_SetCtrlPos(field, 55, 40, false);
  EXPECT_EQ(field->Frame(), MakeRect(10, 73, 60, 22));
  EXPECT_EQ(CtrlRect(field), (GlueRect{55, 40, 77, 100}));
}

// --- Searching the view tree ------------------------------------------------------

TEST(ViewSearch, GrandchildOfTheFirstSubviewBeforeTheSecondSubview) {
  appkit::Window window(MakeRect(0, 0, 400, 300));
  appkit::View& content = window.ContentView();
  auto* group = content.AddSubview(std::make_unique<appkit::View>(MakeRect(0, 0, 200, 100)));
  auto* inner = group->AddSubview(std::make_unique<appkit::View>(MakeRect(0, 0, 100, 50)));
  auto* deep = inner->AddSubview(std::make_unique<appkit::Button>(MakeRect(0, 0, 50, 20), u"Deep"));
  auto* second = content.AddSubview(std::make_unique<appkit::Button>(MakeRect(0, 0, 50, 20), u"Second"));
  // Class names are passed as CF strings; OwnedCFString releases each one at the end of the test.
  const OwnedCFString button_name(CFStringCreateWithCString(nullptr, "NSButton", kCFStringEncodingUTF8));
  const OwnedCFString control_name(CFStringCreateWithCString(nullptr, "NSControl", kCFStringEncodingUTF8));
  const OwnedCFString view_name(CFStringCreateWithCString(nullptr, "NSView", kCFStringEncodingUTF8));
  const OwnedCFString unknown(CFStringCreateWithCString(nullptr, "NSNothing", kCFStringEncodingUTF8));

  // The search goes depth-first, so the deep button under the first subview is found before the
  // second subview.
  EXPECT_EQ(CocoaGlue_FindControlByClassName(&content, 0, button_name.get()), deep);
  EXPECT_EQ(CocoaGlue_FindControlByClassName(&content, 99, control_name.get()),
            deep);                                                                   // the integer is unused
  EXPECT_EQ(CocoaGlue_FindControlByClassName(&content, 0, view_name.get()), group);  // never the view itself
  // The starting view is not a candidate, and deep has no subviews.
  EXPECT_EQ(CocoaGlue_FindControlByClassName(deep, 0, button_name.get()), nullptr);
  EXPECT_EQ(CocoaGlue_FindControlByClassName(&content, 0, unknown.get()), nullptr);
  EXPECT_EQ(CocoaGlue_FindControlByClassName(&content, 0, nullptr), nullptr);
  EXPECT_EQ(CocoaGlue_FindControlByClassName(nullptr, 0, button_name.get()), nullptr);
  // The search starts from the window's views and takes the class name as a C string.
  EXPECT_EQ(CocoaGlue_GetContainerCtrl(window.Handle(), 0, "NSButton"), deep);
  EXPECT_EQ(CocoaGlue_GetContainerCtrl(nullptr, 0, "NSButton"), nullptr);
  EXPECT_EQ(CocoaGlue_GetContainerCtrl(window.Handle(), 0, nullptr), nullptr);

  deep->RemoveFromSuperview();
  // With deep gone, the next match in search order is the second button.
  EXPECT_EQ(CocoaGlue_FindControlByClassName(&content, 0, button_name.get()), second);
}

TEST(ViewSearch, EnclosingControlIsTheViewOrItsNearestMatchingAncestor) {
  appkit::View root(MakeRect(0, 0, 100, 100));
  auto* tabs = root.AddSubview(std::make_unique<appkit::TabView>(MakeRect(0, 0, 100, 100)));
  auto* pane = tabs->AddSubview(std::make_unique<appkit::View>(MakeRect(0, 0, 100, 80)));
  auto* box = pane->AddSubview(std::make_unique<appkit::Button>(MakeRect(0, 0, 50, 20), u"Box"));
  // The view itself counts when it matches.
  EXPECT_EQ(CocoaGlue_GetEnclosingCtrl(box, "NSButton"), box);
  EXPECT_EQ(CocoaGlue_GetEnclosingCtrl(box, "NSTabView"), tabs);
  EXPECT_EQ(CocoaGlue_GetEnclosingCtrl(pane, "NSView"), pane);
  // Neither pane nor any view above it matches NSControl.
  EXPECT_EQ(CocoaGlue_GetEnclosingCtrl(pane, "NSControl"), nullptr);
  EXPECT_EQ(CocoaGlue_GetEnclosingCtrl(box, "NoSuchClass"), nullptr);
  EXPECT_EQ(CocoaGlue_GetEnclosingCtrl(box, nullptr), nullptr);
  EXPECT_EQ(CocoaGlue_GetEnclosingCtrl(nullptr, "NSView"), nullptr);
}

// --- Values -------------------------------------------------------------------

// The mixed state is 2 through the glue for buttons only.
struct ValueCase {
  const char* name;
  std::function<std::unique_ptr<appkit::View>()> make;
  // The value handed to the glue's setter.
  int set;
  int get;       // what the glue reads back
  int platform;  // what the control holds
  friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }
};

class GlueValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(GlueValue, ButtonsMapTheirMixedStateToTwo) {
  const ValueCase& c = GetParam();
  std::unique_ptr<appkit::View> view = c.make();
  CocoaGlue_SetCtrlValue(view.get(), c.set);
  EXPECT_EQ(CocoaGlue_GetCtrlValue(view.get()), c.get);
  // A plain view is not a control, so it has no platform value to compare.
  if (auto* control = dynamic_cast<appkit::Control*>(view.get())) {
    EXPECT_EQ(control->IntValue(), c.platform);
  }
}

std::unique_ptr<appkit::View> CheckBox() {
  // A switch-style button that allows the mixed state, which the platform holds as -1.
  auto box = std::make_unique<appkit::Button>(MakeRect(0, 0, 80, 18), u"Dotted", appkit::ButtonType::kSwitch);
  box->SetAllowsMixedState(true);
  return box;
}
std::unique_ptr<appkit::View> Slider() {
  // A range of -5 to 5, so -1 and 2 are both in range and read back unchanged.
  return std::make_unique<appkit::Slider>(MakeRect(0, 0, 100, 20), -5, 5);
}
std::unique_ptr<appkit::View> Field() {
  return std::make_unique<appkit::TextField>(MakeRect(0, 0, 60, 22), u"", true);
}
std::unique_ptr<appkit::View> PopUp() {
  return std::make_unique<appkit::PopUpButton>(MakeRect(0, 0, 100, 22));
}
std::unique_ptr<appkit::View> PlainView() { return std::make_unique<appkit::View>(MakeRect(0, 0, 10, 10)); }

INSTANTIATE_TEST_SUITE_P(
    Cases, GlueValue,
    ::testing::Values(ValueCase{"CheckBoxSetTwoIsMixed", &CheckBox, 2, 2, -1},
                      ValueCase{"CheckBoxSetMinusOneIsMixedToo", &CheckBox, -1, 2, -1},
                      ValueCase{"CheckBoxOn", &CheckBox, 1, 1, 1},
                      ValueCase{"SliderSetTwoIsTwo", &Slider, 2, 2, 2},
                      ValueCase{"SliderMinusOneStaysMinusOne", &Slider, -1, -1, -1},
                      ValueCase{"FieldTwo", &Field, 2, 2, 2},
                      // A pop-up button is a kind of button: with nothing selected it holds -1, read as 2.
                      ValueCase{"PopUpWithoutSelectionReadsTwo", &PopUp, -1, 2, -1},
                      ValueCase{"PlainViewHoldsNoValue", &PlainView, 5, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GlueValue, NullControlReadsZero) {
  // A null control reads 0, and setting its value does nothing.
  EXPECT_EQ(CocoaGlue_GetCtrlValue(nullptr), 0);
  CocoaGlue_SetCtrlValue(nullptr, 1);
}

TEST(GlueText, WidthInTheControlsFont) {
  appkit::Button button(MakeRect(0, 0, 80, 24), u"Remove");
  // 6 characters x 0.6 x 13 points = 46.8, truncated.
  EXPECT_EQ(CocoaGlue_GetCtrlStringWidth(&button, U(u"Remove")), 46);
  // A font of size 20 changes the width the glue computes for the same button.
  button.SetFont(appkit::Font("Big", 20));
  EXPECT_EQ(CocoaGlue_GetCtrlStringWidth(&button, U(u"OK")), 24);  // 2 x 0.6 x 20
  // An empty string, a null string, a null control and a plain view all measure 0.
  EXPECT_EQ(CocoaGlue_GetCtrlStringWidth(&button, U(u"")), 0);
  EXPECT_EQ(CocoaGlue_GetCtrlStringWidth(&button, nullptr), 0);
  EXPECT_EQ(CocoaGlue_GetCtrlStringWidth(nullptr, U(u"OK")), 0);
  appkit::View plain(MakeRect(0, 0, 1, 1));
  EXPECT_EQ(CocoaGlue_GetCtrlStringWidth(&plain, U(u"OK")), 0);
}

TEST(GlueText, StringsIntoBuffers) {
  // The id strings are autoreleased, so a pool has to be in place while they are used.
  const appkit::AutoreleasePool pool;
  // An integer id formats as "STR" followed by the number.
  CFStringRef const id = CocoaGlue_StrIDFromInt(-7);
  ASSERT_NE(id, nullptr);
  unsigned short buffer[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  // The glue returns the buffer it filled.
  EXPECT_EQ(CocoaGlue_GetUTF16FromString(id, buffer, 8), buffer);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buffer)), u"STR -7");
  CocoaGlue_GetUTF16FromString(id, buffer, 4);  // 3 units and the terminator
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buffer)), u"STR");
  // A capacity of 1 leaves room for the terminator only.
  CocoaGlue_GetUTF16FromString(id, buffer, 1);
  EXPECT_EQ(buffer[0], 0);
  buffer[0] = 9;
  CocoaGlue_GetUTF16FromString(id, buffer, 0);  // no room: nothing written
  EXPECT_EQ(buffer[0], 9);
  // A null string writes an empty text.
  CocoaGlue_GetUTF16FromString(nullptr, buffer, 8);
  EXPECT_EQ(buffer[0], 0);
  // A null buffer gets nothing written, and the call answers null.
  EXPECT_EQ(CocoaGlue_GetUTF16FromString(id, nullptr, 8), nullptr);
}

// The id string is the platform's formatted string, which the caller does
// not own: it lives until the pool drains, and a caller that keeps it
// retains it.
TEST(GlueText, StringIdLivesUntilThePoolDrains) {
  // A baseline, so the test counts only the objects it makes itself.
  const long live = FXPlatform_LiveObjectCount();
  CFStringRef kept = nullptr;
  {
    const appkit::AutoreleasePool pool;
    CFStringRef const id = CocoaGlue_StrIDFromInt(12);
    CFStringRef const looked_at = CocoaGlue_StrIDFromInt(13);
    // Each call makes one new string object.
    EXPECT_EQ(FXPlatform_LiveObjectCount(), live + 2);
    EXPECT_EQ(CFGetRetainCount(id), 1) << "the pool's reference alone";
    EXPECT_EQ(StringUnits(looked_at), u"STR 13");
    // The test's own retain, which keeps the string alive once the pool drains.
    kept = static_cast<CFStringRef>(CFRetain(id));
  }
  EXPECT_EQ(FXPlatform_LiveObjectCount(), live + 1)
      << "the string only looked at is gone, the kept one stays";
  EXPECT_EQ(CFGetRetainCount(kept), 1);
  EXPECT_EQ(StringUnits(kept), u"STR 12");
  CFRelease(kept);
  // Releasing the kept string brings the count back to the baseline.
  EXPECT_EQ(FXPlatform_LiveObjectCount(), live);
}

// --- Pop-up menus -----------------------------------------------------------------

class PopUpGlue : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three items in order: Quarter, Half, Whole.
    for (const char16_t* title : {u"Quarter", u"Half", u"Whole"}) popup_.AddItemWithTitle(title);
  }
  // The capacity counts the terminator, so 3 yields two units; the buffer starts zeroed, so an
  // unwritten text reads as empty.
  std::u16string Text(int index, unsigned long capacity = 32) {
    unsigned short buffer[32] = {};
    CocoaGlue_PopopItemText(&popup_, index, buffer, capacity);
    return std::u16string(reinterpret_cast<const char16_t*>(buffer));
  }
  appkit::PopUpButton popup_{MakeRect(0, 0, 120, 22)};
  // Collects the messages the glue logs while the fixture lives.
  appkit::LogCapture log_;
};

TEST_F(PopUpGlue, ItemsAreCountedReadAndChanged) {
  EXPECT_EQ(CocoaGlue_PopupItemCount(&popup_), 3);
  EXPECT_EQ(Text(1), u"Half");
  EXPECT_EQ(Text(1, 3), u"Ha");
  CocoaGlue_PopopItemSetText(&popup_, 1, U(u"Half note"));
  EXPECT_EQ(Text(1), u"Half note");
  // Inserting at index 0 pushes the others down one.
  CocoaGlue_PopopItemInsert(&popup_, 0, U(u"Eighth"));
  EXPECT_EQ(CocoaGlue_PopupItemCount(&popup_), 4);
  EXPECT_EQ(Text(0), u"Eighth");
  // The inserted item carries no key equivalent.
  EXPECT_EQ(popup_.GetMenu().ItemAtIndex(0).KeyEquivalent(), u"");
  EXPECT_EQ(popup_.IndexOfSelectedItem(), 0);         // the title was brought up to date: an item is selected
  CocoaGlue_PopopItemInsert(&popup_, 4, U(u"Last"));  // one past the end appends
  EXPECT_EQ(Text(4), u"Last");
  CocoaGlue_PopopItemEnable(&popup_, 2, false);
  EXPECT_FALSE(popup_.ItemAtIndex(2).IsEnabled());
  // Deleting the inserted item puts Quarter back at index 0.
  CocoaGlue_PopopItemDelete(&popup_, 0);
  EXPECT_EQ(Text(0), u"Quarter");
  CocoaGlue_PopupItemClear(&popup_);
  EXPECT_EQ(CocoaGlue_PopupItemCount(&popup_), 0);
  // None of the calls above raised, so nothing was logged.
  EXPECT_TRUE(log_.Messages().empty());
}

TEST_F(PopUpGlue, PlatformExceptionsAreLoggedAsNameAndReason) {
  // Each out-of-range call raises a platform range exception, which the glue catches and logs as
  // name and reason.
  CocoaGlue_PopopItemDelete(&popup_, 5);
  Text(-1);
  CocoaGlue_PopopItemInsert(&popup_, 9, U(u"Far"));
  CocoaGlue_PopopItemEnable(&popup_, 3, true);
  EXPECT_EQ(
      log_.Messages(),
      (std::vector<std::string>{
          "NSRangeException -[NSMenu removeItemAtIndex:]: index 5 beyond bounds [0 .. 2]",
          "NSRangeException -[NSMenu itemAtIndex:]: index -1 beyond bounds [0 .. 2]",
          "NSRangeException -[NSMenu insertItemWithTitle:action:keyEquivalent:atIndex:]: index 9 beyond "
          "bounds [0 .. 3]",
          "NSRangeException -[NSMenu itemAtIndex:]: index 3 beyond bounds [0 .. 2]"}));
  EXPECT_EQ(CocoaGlue_PopupItemCount(&popup_), 3);  // nothing changed

  // From here on every call on the pop-up throws the given exception first.
  popup_.SetFault([] { throw appkit::Exception("NSInternalInconsistencyException", "menu busy"); });
  // A caught platform exception leaves the count at 0.
  EXPECT_EQ(CocoaGlue_PopupItemCount(&popup_), 0);
  EXPECT_EQ(log_.Messages().back(), "NSInternalInconsistencyException menu busy");
  // Other exceptions are not the glue's to catch.
  popup_.SetFault([] { throw std::runtime_error("not a platform exception"); });
  EXPECT_THROW(CocoaGlue_PopupItemCount(&popup_), std::runtime_error);
}

TEST_F(PopUpGlue, OtherViewsAndNull) {
  appkit::Button button(MakeRect(0, 0, 80, 24), u"OK");
  // A button lacks the pop-up's messages; the glue logs the unrecognized selector and answers 0.
  EXPECT_EQ(CocoaGlue_PopupItemCount(&button), 0);
  CocoaGlue_PopupItemClear(&button);
  EXPECT_EQ(log_.Messages(),
            (std::vector<std::string>{
                "NSInvalidArgumentException -[NSButton numberOfItems]: unrecognized selector "
                "sent to instance",
                "NSInvalidArgumentException -[NSButton removeAllItems]: unrecognized selector "
                "sent to instance"}));
  // A null pop-up answers nothing: no items, empty texts, nothing logged.
  EXPECT_EQ(CocoaGlue_PopupItemCount(nullptr), 0);
  unsigned short buffer[4] = {9, 9, 9, 9};
  CocoaGlue_PopopItemText(nullptr, 0, buffer, 4);
  EXPECT_EQ(buffer[0], 0);
  CocoaGlue_PopopItemInsert(nullptr, 0, U(u"x"));
  // Still two messages: the null calls logged nothing.
  EXPECT_EQ(log_.Messages().size(), 2u);
}

// --- Lists without the host's list class -------------------------------------------

struct ThreeRows : appkit::TableDataSource {
  // A source of three rows and no texts.
  long NumberOfRowsInTableView(const appkit::TableView&) const override { return 3; }
};

TEST(ListGlue, PlainTableSelectsButTakesNoTexts) {
  ThreeRows rows;
  appkit::TableView table(MakeRect(0, 0, 200, 100));
  table.SetDataSource(&rows);
  EXPECT_EQ(appkit::ClassFromString("FXList"), nullptr);  // no host in this program
  EXPECT_FALSE(IsFXList(&table));
  // The count comes from the data source.
  EXPECT_EQ(CocoaGlue_ListItemCount(&table), 3);
  // A plain table takes no new rows; the add answers -1.
  EXPECT_EQ(CocoaGlue_ListItemAdd(&table, U(u"Fourth")), -1);
  CocoaGlue_ListItemSetText(&table, 0, U(u"First"));
  CocoaGlue_ListItemDelete(&table, 0);
  CocoaGlue_ListClear(&table);
  // Text changes, deletes and clears leave the three rows untouched.
  EXPECT_EQ(CocoaGlue_ListItemCount(&table), 3);

  EXPECT_EQ(CocoaGlue_ListItemFirstSelected(&table), -1);  // the not-found marker in 32 bits
  CocoaGlue_ListItemSelect(&table, 2, true);
  CocoaGlue_ListItemSelect(&table, 0, true);
  // Row -4 does not exist and is ignored, so two rows are selected.
  CocoaGlue_ListItemSelect(&table, -4, true);
  EXPECT_EQ(CocoaGlue_ListItemCountSelected(&table), 2);
  EXPECT_TRUE(CocoaGlue_ListItemIsSelected(&table, 2));
  EXPECT_EQ(CocoaGlue_ListItemFirstSelected(&table), 0);
  CocoaGlue_ListAutoscroll(&table);  // the row selected last, then the first
  // Row 0 was both the row selected last and the first selected, so both requests scroll to 0.
  EXPECT_EQ(table.ScrollRequests(), (std::vector<long>{0, 0}));
  CocoaGlue_ListItemSelect(&table, 0, false);
  CocoaGlue_ListAutoscroll(&table);
  // With row 0 deselected, only row 2 is left, and both requests scroll to it.
  EXPECT_EQ(table.ScrollRequests(), (std::vector<long>{0, 0, 2, 2}));
  // Any nonzero flag selects every row; 0 deselects them all.
  CocoaGlue_ListSelectAll(&table, 1);
  EXPECT_EQ(CocoaGlue_ListItemCountSelected(&table), 3);
  CocoaGlue_ListSelectAll(&table, 0);
  EXPECT_EQ(CocoaGlue_ListItemCountSelected(&table), 0);
  CocoaGlue_ListAutoscroll(&table);  // nothing selected: nothing scrolled
  EXPECT_EQ(table.ScrollRequests().size(), 4u);
}

TEST(ListGlue, ViewsThatAreNoTables) {
  appkit::Button button(MakeRect(0, 0, 80, 24), u"OK");
  // A button and a null view alike answer every list call with an empty list, no selection and -1.
  for (appkit::View* view : {static_cast<appkit::View*>(&button), static_cast<appkit::View*>(nullptr)}) {
    EXPECT_FALSE(IsFXList(view));
    EXPECT_EQ(CocoaGlue_ListItemCount(view), 0);
    EXPECT_EQ(CocoaGlue_ListItemCountSelected(view), 0);
    EXPECT_FALSE(CocoaGlue_ListItemIsSelected(view, 0));
    EXPECT_EQ(CocoaGlue_ListItemFirstSelected(view), -1);
    EXPECT_EQ(CocoaGlue_ListItemAdd(view, U(u"x")), -1);
    CocoaGlue_ListItemSelect(view, 0, true);
    CocoaGlue_ListSelectAll(view, 1);
    CocoaGlue_ListAutoscroll(view);
  }
}

// --- Tabs -----------------------------------------------------------------------

TEST(TabGlue, SelectsExistingTabsOnly) {
  appkit::TabView tabs(MakeRect(0, 0, 300, 200));
  EXPECT_EQ(CocoaGlue_TabGetCurrTab(&tabs), -1);  // no tab yet
  tabs.AddTabViewItem(u"Start");
  tabs.AddTabViewItem(u"Stop");
  // The first tab added becomes the current one.
  EXPECT_EQ(CocoaGlue_TabGetCurrTab(&tabs), 0);
  CocoaGlue_TabSetCurrTab(&tabs, 1);
  EXPECT_EQ(CocoaGlue_TabGetCurrTab(&tabs), 1);
  CocoaGlue_TabSetCurrTab(&tabs, -1);  // changes nothing
  CocoaGlue_TabSetCurrTab(&tabs, 2);   // past the last tab: nothing either
  EXPECT_EQ(CocoaGlue_TabGetCurrTab(&tabs), 1);
  appkit::View plain(MakeRect(0, 0, 1, 1));
  // A view that has no tabs answers -1, as null does.
  EXPECT_EQ(CocoaGlue_TabGetCurrTab(&plain), -1);
  EXPECT_EQ(CocoaGlue_TabGetCurrTab(nullptr), -1);
  CocoaGlue_TabSetCurrTab(&plain, 0);
  CocoaGlue_TabSetCurrTab(nullptr, 0);
}

// --- Process-wide services ---------------------------------------------------------

class ProcessServices : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pid and test name keep each test's directory apart from those of other runs.
    dir_ = std::filesystem::temp_directory_path() /
           ("control_glue_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    FXPlatform_SetFirmwareRoot(dir_.c_str());  // a machine without firmware tables
  }
  void TearDown() override {
    // Resets the opener, the event and the firmware root, so later tests see the defaults.
    appkit::SetURLOpener("");
    appkit::SetCurrentEvent(std::nullopt);
    FXPlatform_SetFirmwareRoot(nullptr);
    std::filesystem::remove_all(dir_);
  }
  // Creates any missing parent directories before writing the file.
  void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  std::filesystem::path dir_;
};

TEST_F(ProcessServices, LoadUrlOpensWebAndMailAddressesOnly) {
  const auto opened = dir_ / "opened";
  const auto opener = dir_ / "opener";
  // The opener script appends each argument it receives as one line, so the file shows which
  // addresses were passed on.
  Write(opener, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + opened.string() + "'\n");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  appkit::SetURLOpener(opener.string());
  // Only web and mail addresses are opened; the file and ssh addresses and null are refused
  // without reaching the opener.
  EXPECT_TRUE(CocoaGlue_LoadURL("https://example.org/help?topic=tempo"));
  EXPECT_TRUE(CocoaGlue_LoadURL("mailto:help@example.org"));
  EXPECT_FALSE(CocoaGlue_LoadURL("file:///etc/passwd"));
  EXPECT_FALSE(CocoaGlue_LoadURL("ssh://host"));
  EXPECT_FALSE(CocoaGlue_LoadURL(nullptr));
  std::ifstream in(opened);
  std::stringstream text;
  text << in.rdbuf();
  // Exactly the two accepted addresses, in the order they were opened.
  EXPECT_EQ(text.str(), "https://example.org/help?topic=tempo\nmailto:help@example.org\n");
}

TEST_F(ProcessServices, ModifierKeysOfTheCurrentEvent) {
  EXPECT_EQ(CocoaGlue_OptionState(), 0);  // no event: no key down
  EXPECT_EQ(CocoaGlue_ShiftState(), 0);
  // Each call reads the event set with SetCurrentEvent, so replacing it changes what the next call
  // answers.
  appkit::SetCurrentEvent(appkit::Event{0x80000});
  EXPECT_EQ(CocoaGlue_OptionState(), 1);
  EXPECT_EQ(CocoaGlue_ShiftState(), 0);
  appkit::SetCurrentEvent(appkit::Event{0x20000 | appkit::kEventModifierFlagCommand});
  EXPECT_EQ(CocoaGlue_OptionState(), 0);
  EXPECT_EQ(CocoaGlue_ShiftState(), 1);
}

TEST_F(ProcessServices, ModelIdentifierFallsBackToUnknownMac) {
  char buffer[32];
  // The glue returns the buffer it filled.
  EXPECT_EQ(CocoaGlue_GetModelIdentifier(buffer, sizeof buffer), buffer);
  // The fallback text, since the firmware root holds no product file yet.
  EXPECT_STREQ(buffer, "Unknown Mac");
  // The product name file under the firmware root is read with its newline dropped.
  Write(dir_ / "sys/class/dmi/id/product_name", "Precision 3660\n");
  CocoaGlue_GetModelIdentifier(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "Precision 3660");
  Write(dir_ / "sys/class/dmi/id/product_name", "Bad \xFF name\n");  // not UTF-8
  CocoaGlue_GetModelIdentifier(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "Unknown Mac");
  buffer[0] = 'x';
  CocoaGlue_GetModelIdentifier(buffer, 0);  // no room: nothing written
  EXPECT_EQ(buffer[0], 'x');
  // A null buffer gets nothing written, and the call answers null.
  EXPECT_EQ(CocoaGlue_GetModelIdentifier(nullptr, 8), nullptr);
}

TEST(LogMessage, WritesTheTextAsItIs) {
  appkit::LogCapture log;
  CocoaGlue_LogMessage("Tempo %@ 100%");  // the text is an object, not a format
  CocoaGlue_LogMessage("caf\xC3\xA9");
  // A null text and a text that is not UTF-8 both log "(null)".
  CocoaGlue_LogMessage(nullptr);
  CocoaGlue_LogMessage("caf\xE9");  // not UTF-8
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Tempo %@ 100%", "caf\xC3\xA9", "(null)", "(null)"}));
}

}  // namespace
