// The control stand-ins: values as text, button states, pop-up menus, sliders
// and steppers, table selections, tab views and the font metric.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/appkit_button.h"
#include "platform/appkit_exception.h"
#include "platform/appkit_font.h"
#include "platform/appkit_popup_button.h"
#include "platform/appkit_range_controls.h"
#include "platform/appkit_tab_view.h"
#include "platform/appkit_table_view.h"
#include "platform/appkit_text_field.h"

namespace {

using appkit::MakeRect;

// The exception a call raised, as "name reason"; "" when it raised none.
template <class F>
std::string Raised(F&& call) {
  // Raised runs the call once and catches only appkit::Exception, so an empty result means the
  // call returned normally; any other exception type leaves this function and is reported by the
  // test framework as a failure.
  try {
    call();
  } catch (const appkit::Exception& e) {
    // Name and reason are joined by a single space, so each expected string below is the exception
    // name, one space, then the full reason text.
    return e.Name() + " " + e.Reason();
  }
  return "";
}

// --- Values as text -------------------------------------------------------------

TEST(ControlText, IntegerIsTheLeadingNumber) {
  // Each case pairs a text with the integer LeadingInteger must read from it. "  42abc" skips
  // leading blanks, reads 42 and stops at the first non-digit. "- 5" gives 0 because the sign must
  // touch its digits. Values past the int range clamp, so "99999999999" reads as INT_MAX and its
  // negative as INT_MIN.
  struct Case {
    const char16_t* text;
    int value;
  };
  for (const Case& c : std::vector<Case>{{u"120", 120},
                                         {u"  42abc", 42},
                                         {u"\t-5", -5},
                                         {u"+7", 7},
                                         {u"abc", 0},
                                         {u"", 0},
                                         {u"- 5", 0},
                                         {u"12 34", 12},
                                         {u"99999999999", INT_MAX},
                                         {u"-99999999999", INT_MIN},
                                         {u"1.9", 1}}) {
    EXPECT_EQ(appkit::LeadingInteger(c.text), c.value) << std::string(c.text, c.text + 3);
  }
}

// LeadingNumber reads an optional sign, digits and a fractional part, but no exponent: "1e3" stops
// at 'e' and gives 1.0. " -12.5mm" gives -12.5 after the blank is skipped. NumberText writes whole
// values without a decimal point, so -3 becomes "-3".
TEST(ControlText, NumberIsTheLeadingDecimal) {
  EXPECT_EQ(appkit::LeadingNumber(u" -12.5mm"), -12.5);
  EXPECT_EQ(appkit::LeadingNumber(u"7."), 7.0);  // a point without digits is not part of it
  EXPECT_EQ(appkit::LeadingNumber(u".5"), 0.5);
  EXPECT_EQ(appkit::LeadingNumber(u"1e3"), 1.0);  // no exponent
  EXPECT_EQ(appkit::LeadingNumber(u"x1"), 0.0);
  EXPECT_EQ(appkit::NumberText(12.25), u"12.25");
  EXPECT_EQ(appkit::NumberText(-3), u"-3");
}

// The field keeps a single string as its value, and IntValue parses that string's leading integer
// on every read. " 77 bpm" therefore yields 77. After SetDoubleValue(0.5) the text is "0.5", whose
// leading integer is 0. The last checks show the defaults: enabled, with the "System" font at 13
// points.
TEST(ControlText, PlainControlsAndFieldsHoldTheirValueAsText) {
  appkit::TextField field(MakeRect(0, 0, 60, 22), u" 77 bpm", /*editable=*/true);
  EXPECT_EQ(field.ClassName(), "NSTextField");
  EXPECT_EQ(field.IntValue(), 77);
  field.SetIntValue(-250);
  EXPECT_EQ(field.StringValue(), u"-250");
  field.SetDoubleValue(0.5);
  EXPECT_EQ(field.StringValue(), u"0.5");
  EXPECT_EQ(field.IntValue(), 0);
  EXPECT_TRUE(field.IsEnabled());
  EXPECT_EQ(field.GetFont().Name(), "System");
  EXPECT_EQ(field.GetFont().PointSize(), 13);
}

// --- Buttons ------------------------------------------------------------------

struct StateCase {
  // name labels the case in test output, through PrintTo and the instantiation's name generator.
  // allowsMixed is the mixed-state setting, set is the value passed to SetIntValue, and state is
  // the state expected back.
  const char* name;
  bool allowsMixed;
  int set;
  int state;
  friend void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }
};

// Parameterized fixture: ValueSetsTheState runs once for each StateCase listed in the
// instantiation.
class ButtonState : public ::testing::TestWithParam<StateCase> {};

// A switch maps its int value to a state: 0 stays off and 1 turns on. -1 means mixed only when
// mixed state is allowed, and otherwise turns the box on. Other values such as 2 and -5 also turn
// it on. IntValue then reads the state back.
TEST_P(ButtonState, ValueSetsTheState) {
  const StateCase& c = GetParam();
  appkit::Button box(MakeRect(0, 0, 100, 18), u"Dotted", appkit::ButtonType::kSwitch);
  box.SetAllowsMixedState(c.allowsMixed);
  box.SetIntValue(c.set);
  EXPECT_EQ(box.State(), c.state);
  EXPECT_EQ(box.IntValue(), c.state);
}

// The lambda makes each case's name the final part of its test name, e.g.
// "MixedNotAllowedTurnsOn", so the names must be unique and contain only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonState,
                         ::testing::Values(StateCase{"Off", true, 0, 0}, StateCase{"On", true, 1, 1},
                                           StateCase{"MixedWhereAllowed", true, -1, -1},
                                           StateCase{"MixedNotAllowedTurnsOn", false, -1, 1},
                                           StateCase{"AnyOtherValueTurnsOn", true, 2, 1},
                                           StateCase{"NegativeOtherThanMixedTurnsOn", true, -5, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Clicks act by button type. A push button built without a type stays off. A radio button is still
// on after two clicks. A switch toggles through 1, 0, 1.
TEST(ButtonClick, EachKindChangesItsOwnWay) {
  appkit::Button push(MakeRect(0, 0, 80, 24), u"OK");
  push.Click();
  EXPECT_EQ(push.State(), appkit::kOffState);
  appkit::Button radio(MakeRect(0, 0, 80, 18), u"Quarter", appkit::ButtonType::kRadio);
  radio.Click();
  radio.Click();
  EXPECT_EQ(radio.State(), appkit::kOnState);
  appkit::Button box(MakeRect(0, 0, 80, 18), u"Dotted", appkit::ButtonType::kSwitch);
  std::vector<int> states;
  for (int i = 0; i < 3; ++i) {
    box.Click();
    states.push_back(box.State());
  }
  EXPECT_EQ(states, (std::vector<int>{1, 0, 1}));
  // The box is on after the third click above. Once mixed state is allowed, the next click goes to
  // mixed before off, so the three clicks record -1, 0, 1.
  box.SetAllowsMixedState(true);
  states.clear();
  for (int i = 0; i < 3; ++i) {
    box.Click();
    states.push_back(box.State());
  }
  EXPECT_EQ(states, (std::vector<int>{-1, 0, 1}));  // on, then mixed, off, on
}

// --- Pop-up buttons -------------------------------------------------------------

TEST(PopUp, SelectedItemIsTheOneThatIsOn) {
  // A pop-up's IntValue is its selected index, which is -1 while the menu has no items.
  appkit::PopUpButton popup(MakeRect(0, 0, 120, 22));
  EXPECT_EQ(popup.IntValue(), -1);
  popup.AddItemWithTitle(u"Quarter");
  popup.AddItemWithTitle(u"Half");
  popup.SynchronizeTitleAndSelectedItem();  // nothing selected: the first item is
  EXPECT_EQ(popup.IndexOfSelectedItem(), 0);
  // SetIntValue selects by index, so 1 selects the second item, "Half".
  popup.SetIntValue(1);
  EXPECT_EQ(popup.TitleOfSelectedItem(), u"Half");
  popup.GetMenu().InsertItem(u"Eighth", u"", 0);  // the selection moves with its item
  // Inserting at 0 moved "Half" from index 1 to 2, and the selected index followed it.
  EXPECT_EQ(popup.IndexOfSelectedItem(), 2);
  // Removing the selected item leaves nothing selected instead of passing the selection to a
  // neighbour, so the title reads as empty.
  popup.RemoveItemAtIndex(2);
  EXPECT_EQ(popup.IndexOfSelectedItem(), -1);
  EXPECT_EQ(popup.TitleOfSelectedItem(), u"");
  popup.SetIntValue(7);  // outside the menu: nothing selected
  EXPECT_EQ(popup.IntValue(), -1);
  popup.RemoveAllItems();
  EXPECT_EQ(popup.NumberOfItems(), 0);
  // With the menu empty there is no first item to fall back on, so synchronizing leaves the index
  // at -1.
  popup.SynchronizeTitleAndSelectedItem();
  EXPECT_EQ(popup.IndexOfSelectedItem(), -1);
}

// Range errors name the menu method and the valid bounds [0 .. count - 1]; with two items, both 2
// and -1 fall outside.
TEST(PopUp, IndexesOutsideTheMenuRaiseRangeExceptions) {
  appkit::PopUpButton popup(MakeRect(0, 0, 120, 22));
  popup.AddItemWithTitle(u"A");
  popup.AddItemWithTitle(u"B");
  EXPECT_EQ(Raised([&] { popup.ItemTitleAtIndex(2); }),
            "NSRangeException -[NSMenu itemAtIndex:]: index 2 beyond bounds [0 .. 1]");
  EXPECT_EQ(Raised([&] { popup.ItemAtIndex(-1); }),
            "NSRangeException -[NSMenu itemAtIndex:]: index -1 beyond bounds [0 .. 1]");
  EXPECT_EQ(Raised([&] { popup.RemoveItemAtIndex(5); }),
            "NSRangeException -[NSMenu removeItemAtIndex:]: index 5 beyond bounds [0 .. 1]");
  // Inserting may append (index 2) but not go beyond.
  EXPECT_EQ(Raised([&] { popup.GetMenu().InsertItem(u"C", u"", 2); }), "");
  // After "C" was appended there are three items, and insertion accepts indexes up to the count.
  // The message therefore shows [0 .. 3], and 4 is beyond it.
  EXPECT_EQ(Raised([&] { popup.GetMenu().InsertItem(u"D", u"", 4); }),
            "NSRangeException -[NSMenu insertItemWithTitle:action:keyEquivalent:atIndex:]: index 4 beyond "
            "bounds [0 .. 3]");
  popup.RemoveAllItems();
  // An empty menu gives a differently worded reason that has no bounds.
  EXPECT_EQ(Raised([&] { popup.ItemTitleAtIndex(0); }),
            "NSRangeException -[NSMenu itemAtIndex:]: index 0 beyond bounds for an empty list");
}

// SetFault installs a callable that each item operation listed here runs before it takes effect,
// so the same exception comes out of counting, reading a title, getting the menu, removing and
// synchronizing.
TEST(PopUp, FaultRaisesFromEveryItemOperation) {
  appkit::PopUpButton popup(MakeRect(0, 0, 120, 22));
  popup.AddItemWithTitle(u"A");
  popup.SetFault([] { throw appkit::Exception("NSInternalInconsistencyException", "menu busy"); });
  const std::string busy = "NSInternalInconsistencyException menu busy";
  EXPECT_EQ(Raised([&] { popup.NumberOfItems(); }), busy);
  EXPECT_EQ(Raised([&] { popup.ItemTitleAtIndex(0); }), busy);
  EXPECT_EQ(Raised([&] { popup.GetMenu(); }), busy);
  EXPECT_EQ(Raised([&] { popup.RemoveAllItems(); }), busy);
  EXPECT_EQ(Raised([&] { popup.SynchronizeTitleAndSelectedItem(); }), busy);
  // Passing nullptr removes the fault. A count of 1 shows that the faulted RemoveAllItems removed
  // nothing.
  popup.SetFault(nullptr);
  EXPECT_EQ(popup.NumberOfItems(), 1);  // nothing changed
}

// --- Sliders and steppers ---------------------------------------------------------

TEST(RangeControls, ValueStaysWithinTheRange) {
  // The slider is built with the range 0 to 10 and clamps every value it is given into that range.
  appkit::Slider slider(MakeRect(0, 0, 100, 20), 0, 10);
  EXPECT_EQ(slider.ClassName(), "NSSlider");
  slider.SetIntValue(2);
  EXPECT_EQ(slider.IntValue(), 2);
  slider.SetIntValue(-1);  // no mixed state here: -1 is below the range
  EXPECT_EQ(slider.IntValue(), 0);
  // 7.9 lies within the range, and IntValue truncates it to 7.
  slider.SetDoubleValue(7.9);
  EXPECT_EQ(slider.IntValue(), 7);  // truncated
  // Narrowing the range to 0..5 pulls the current value of 7.9 down to the new maximum, 5,
  // straight away.
  slider.SetRange(0, 5);
  EXPECT_EQ(slider.DoubleValue(), 5);

  // The stepper is built with the range 20 to 600 and starts at 20. Stepping down cannot go below
  // 20, and stepping up from 595 stops at 600, the top of the range.
  appkit::Stepper stepper(MakeRect(0, 0, 15, 22), 20, 600, 10);
  stepper.Step(false);
  EXPECT_EQ(stepper.IntValue(), 20);
  stepper.SetIntValue(595);
  stepper.Step(true);
  EXPECT_EQ(stepper.IntValue(), 600);
}

// --- Tables ---------------------------------------------------------------------

struct Rows : appkit::TableDataSource {
  // count is the row count the table reads; changing it has no effect until the table reloads.
  long count = 0;
  long NumberOfRowsInTableView(const appkit::TableView&) const override { return count; }
};

// The table asks its data source for the row count and caches the answer until ReloadData is
// called.
TEST(Table, RowCountIsReadOnReload) {
  appkit::TableView table(MakeRect(0, 0, 200, 100));
  EXPECT_EQ(table.NumberOfRows(), 0);  // no data source, no rows
  Rows rows;
  rows.count = 3;
  table.SetDataSource(&rows);
  EXPECT_EQ(table.NumberOfRows(), 3);
  table.SelectRowIndexes({1, 2}, false);
  rows.count = 2;
  EXPECT_EQ(table.NumberOfRows(), 3);  // cached until reloaded
  table.ReloadData();
  // After the reload only rows 0 and 1 exist, so row 2 drops out of the selection and {1} remains.
  EXPECT_EQ(table.NumberOfRows(), 2);
  EXPECT_EQ(table.SelectedRowIndexes(), (appkit::IndexSet{1}));  // row 2 is gone
}

TEST(Table, SelectionOfExistingRows) {
  Rows rows;
  rows.count = 5;
  appkit::TableView table(MakeRect(0, 0, 200, 100));
  table.SetDataSource(&rows);
  // With nothing selected, SelectedRow is -1 and the index set's FirstIndex is kNotFound.
  EXPECT_EQ(table.SelectedRow(), -1);
  EXPECT_EQ(table.SelectedRowIndexes().FirstIndex(), appkit::kNotFound);
  table.SelectRowIndexes({3}, false);
  // The second argument true extends the existing selection. Of 1, 9 and -2 only row 1 lies in
  // 0..4, so {3} grows to {1, 3}.
  table.SelectRowIndexes({1, 9, -2}, true);  // rows that do not exist are left out
  EXPECT_EQ(table.SelectedRowIndexes(), (appkit::IndexSet{1, 3}));
  EXPECT_EQ(table.SelectedRow(), 1);  // the row selected last
  EXPECT_EQ(table.SelectedRowIndexes().FirstIndex(), 1);
  // Deselecting row 1 leaves row 3 as the only selected row. Deselecting row 42, which does not
  // exist, changes nothing.
  table.DeselectRow(1);
  table.DeselectRow(42);
  EXPECT_EQ(table.SelectedRow(), 3);
  EXPECT_TRUE(table.IsRowSelected(3));
  EXPECT_FALSE(table.IsRowSelected(1));
  // SelectAll selects all five rows. Selecting {2} without extending then replaces that selection.
  table.SelectAll();
  EXPECT_EQ(table.NumberOfSelectedRows(), 5);
  table.SelectRowIndexes({2}, false);
  EXPECT_EQ(table.NumberOfSelectedRows(), 1);
  table.DeselectAll();
  EXPECT_EQ(table.NumberOfSelectedRows(), 0);
  // The scroll request is recorded and read back, in order, through ScrollRequests.
  table.ScrollRowToVisible(4);
  EXPECT_EQ(table.ScrollRequests(), std::vector<long>{4});
}

// --- Tabs -----------------------------------------------------------------------

TEST(Tabs, SelectionAndIndexes) {
  // An empty tab view has no selected item, and asking for the index of a null item gives
  // kNotFound.
  appkit::TabView tabs(MakeRect(0, 0, 300, 200));
  EXPECT_EQ(tabs.SelectedTabViewItem(), nullptr);
  EXPECT_EQ(tabs.IndexOfTabViewItem(tabs.SelectedTabViewItem()), appkit::kNotFound);
  tabs.AddTabViewItem(u"Start");
  // Adding a second tab leaves the selection on the first one.
  tabs.AddTabViewItem(u"Stop");
  EXPECT_EQ(tabs.IndexOfTabViewItem(tabs.SelectedTabViewItem()), 0);  // the first tab is selected
  tabs.SelectTabViewItemAtIndex(1);
  EXPECT_EQ(tabs.SelectedTabViewItem()->Label(), u"Stop");
  // Index 2 is out of range for two tabs. The check after it shows the failed call left the
  // selection on index 1.
  EXPECT_EQ(Raised([&] { tabs.SelectTabViewItemAtIndex(2); }),
            "NSRangeException -[NSTabView selectTabViewItemAtIndex:]: index 2 beyond bounds [0 .. 1]");
  EXPECT_EQ(tabs.IndexOfTabViewItem(tabs.SelectedTabViewItem()), 1);
  // The item sits at index 0 of tabs, yet this other tab view reports it as not found.
  appkit::TabView other(MakeRect(0, 0, 1, 1));
  EXPECT_EQ(other.IndexOfTabViewItem(tabs.TabViewItemAtIndex(0)), appkit::kNotFound);
}

// --- Fonts ----------------------------------------------------------------------

TEST(FontMetric, EveryCharacterAdvancesSixTenthsOfTheSize) {
  // Width depends only on the number of characters and the point size, and SystemFont is 13
  // points, so the empty string measures 0.
  const appkit::Font system = appkit::Font::SystemFont();
  EXPECT_DOUBLE_EQ(system.WidthOfText(u"OK"), 15.6);  // 2 x 0.6 x 13
  EXPECT_DOUBLE_EQ(system.WidthOfText(u""), 0);
  // A surrogate pair is one character, a lone surrogate one too: 3 x 0.6 x 10.
  const char16_t text[] = {u'a', 0xD834, 0xDD1E, 0xDC00, 0};
  // The zero at the end of the array ends the text, so only the four code units before it are
  // measured.
  EXPECT_DOUBLE_EQ(appkit::Font("Mono", 10).WidthOfText(text), 18);
}

}  // namespace
