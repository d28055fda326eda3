// The layouts of fxhost's dialogs: read from their JSON, and refused with
// the place and the reason.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "fxhost/dialogs/dialog_layout.h"

namespace {

// ---- Layouts ---------------------------------------------------------------------

TEST(DialogLayout, ReadsAllKeysOfAControl) {
  // The layout mixes fractional points (width 100.5, top 8.5, left 0.5) with a negative minimum
  // and an explicit step. The checks below show that the parser keeps such values as written
  // instead of rounding them or falling back to defaults.
  const auto result =
      fxhost::ParseDialogLayout(R"({"dialog": 7, "title": "T", "size": {"width": 100.5, "height": 80},
    "controls": [{"id": 2, "kind": "number", "label": "N", "text": "5", "frame": [10, 8.5, 40, 22]},
                 {"id": 3, "kind": "arrows", "label": "A", "field": 2, "min": -4, "max": 9, "step": 3,
                  "frame": [50, 8.5, 15, 22]},
                 {"id": 1, "kind": "button", "label": "OK", "default": true, "frame": [0.5, 34, 100, 24]}]})",
                                "t.json");
  // ASSERT rather than EXPECT, because the next line dereferences the result. Streaming error()
  // puts the parser's own message, with its place, into the failure output.
  ASSERT_TRUE(result.ok()) << result.error();
  const fxhost::DialogLayout& layout = *result;
  EXPECT_EQ(layout.id, 7);
  EXPECT_EQ(layout.width, 100.5);
  EXPECT_EQ(layout.Find(2)->text, "5");
  // ArrowsOf is looked up by the number field's id, 2. It must return the very control that
  // Find(3) returns, because those arrows name that field with "field": 2.
  EXPECT_EQ(layout.ArrowsOf(2), layout.Find(3));
  EXPECT_EQ(layout.Find(3)->min, -4);
  EXPECT_EQ(layout.Find(3)->step, 3);
  // The JSON key is "default"; its value arrives in the field isDefault.
  EXPECT_TRUE(layout.Find(1)->isDefault);
  // The ids were written as 2, 3, 1, so a parser that sorted the controls by id would put control
  // 1 first and fail here.
  EXPECT_EQ(layout.controls[0].id, 2);  // the order shown is the order written
  // Touching edges (the field's right edge at 50 is the arrows' left edge)
  // and a control that reaches the content's bottom (34 + 24 = 80 - 22) are fine.
  EXPECT_EQ(layout.Find(3)->frame, (fxhost::LayoutFrame{50, 8.5, 15, 22}));
  // The button's left 0.5 plus its width 100 ends at 100.5, exactly the window's width. A control
  // may therefore also touch the content's right edge, not only its bottom.
  EXPECT_EQ(layout.Find(1)->frame, (fxhost::LayoutFrame{0.5, 34, 100, 24}));
}

// One refusal case: a name used both as the test's name and for printing, the JSON to parse, and
// the message expected after the file name.
struct LayoutRefusal {
  const char* name;
  const char* controls;  // the "controls" array ("[...]"), or a whole layout ("{...}")
  const char* error;     // the whole message after "t.json: "
  // gtest calls this PrintTo when it reports a parameter, so a failure names the case instead of
  // dumping the struct's bytes.
  friend void PrintTo(const LayoutRefusal& c, std::ostream* os) { *os << c.name; }
};

// An empty fixture; it exists only to give TEST_P its parameter type.
class DialogLayoutRefusal : public ::testing::TestWithParam<LayoutRefusal> {};

// Unless a case gives a whole layout, its controls lie in a window of 200 x
// 122 points, whose content area is 200 x 100 under the 22-point title bar.
TEST_P(DialogLayoutRefusal, NamesPlaceAndReason) {
  const LayoutRefusal& c = GetParam();
  // The first character decides the case's form. A '{' means a complete layout, used verbatim.
  // Anything else is an array spliced in as the value of "controls" of a fixed dialog 7 of 200 x
  // 122 points, with the closing brace appended after it.
  const std::string text =
      c.controls[0] == '{'
          ? std::string(c.controls)
          : R"({"dialog": 7, "title": "T", "size": {"width": 200, "height": 122}, "controls": )" +
                std::string(c.controls) + "}";
  // "t.json" is the name the parser puts in front of every message it returns.
  const auto result = fxhost::ParseDialogLayout(text, "t.json");
  ASSERT_FALSE(result.ok());
  // The whole message is compared, so any change of wording in the parser breaks the matching
  // cases. The place after the file name is a path such as /controls/1/frame, or "top level".
  EXPECT_EQ(result.error(), std::string("t.json: ") + c.error);
}

// Each case breaks one rule, and the last argument turns the case's name into the test's name, so
// names must stay unique and made of letters and digits. NoRoomBelowTheTitleBar shows that a
// height equal to 22 is refused, so the height must exceed it. RepeatedKey expects "top level" as
// the place even though the repeat sits inside a control. Overlapping overlaps by one point both
// ways: 69 < 10 + 60 across and 29 < 10 + 20 down.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogLayoutRefusal,
    ::testing::Values(
        LayoutRefusal{
            "UnknownTopKey",
            R"!({"dialog": 7, "title": "T", "size": {"width": 1, "height": 1}, "controls": [], "x": 1})!",
            "/x: unknown key \"x\" for a dialog layout (expected one of: dialog, title, size, controls)"},
        LayoutRefusal{"MissingControls",
                      R"!({"dialog": 7, "title": "T", "size": {"width": 1, "height": 30}})!",
                      "top level: missing key \"controls\""},
        LayoutRefusal{"NoArea",
                      R"!({"dialog": 7, "title": "T", "size": {"width": 0, "height": 1}, "controls": []})!",
                      "/size/width: expected a positive number of points, found 0"},
        LayoutRefusal{"NoRoomBelowTheTitleBar",
                      R"!({"dialog": 7, "title": "T", "size": {"width": 10, "height": 22}, "controls": []})!",
                      "/size/height: the window needs more height than its 22-point title bar, found 22"},
        LayoutRefusal{"DialogIdZero",
                      R"!({"dialog": 0, "title": "T", "size": {"width": 1, "height": 1}, "controls": []})!",
                      "/dialog: expected an integer from 1 to 32767, found 0"},
        LayoutRefusal{"RepeatedKey", R"([{"id": 1, "kind": "button", "label": "A", "label": "B"}])",
                      "top level: key \"label\" appears twice in one object"},
        LayoutRefusal{"RepeatedId",
                      R"([{"id": 1, "kind": "button", "label": "A", "frame": [0, 0, 10, 10]},
                          {"id": 1, "kind": "label", "label": "B", "frame": [20, 0, 10, 10]}])",
                      "/controls/1/id: control id 1 is taken by /controls/0"},
        LayoutRefusal{
            "UnknownKind", R"([{"id": 1, "kind": "slider", "label": "A"}])",
            "/controls/0/kind: unknown control kind \"slider\" (expected one of: button, radio, checkbox, "
            "number, arrows, label)"},
        LayoutRefusal{
            "KeyOfAnotherKind", R"([{"id": 1, "kind": "button", "label": "A", "group": "g"}])",
            "/controls/0/group: unknown key \"group\" for a control of kind \"button\" (expected one of: "
            "id, kind, label, frame, default)"},
        LayoutRefusal{"RadioWithoutGroup",
                      R"([{"id": 1, "kind": "radio", "label": "A", "frame": [0, 0, 9, 9]}])",
                      "/controls/0: missing key \"group\""},
        LayoutRefusal{"MissingLabel", R"([{"id": 1, "kind": "checkbox"}])",
                      "/controls/0: missing key \"label\""},
        LayoutRefusal{"MissingFrame", R"([{"id": 1, "kind": "checkbox", "label": "A"}])",
                      "/controls/0: missing key \"frame\""},
        LayoutRefusal{"FrameOfThreeNumbers",
                      R"([{"id": 1, "kind": "label", "label": "A", "frame": [0, 0, 9]}])",
                      "/controls/0/frame: expected [left, top, width, height] in points, found an array"},
        LayoutRefusal{"FrameWithAText",
                      R"([{"id": 1, "kind": "label", "label": "A", "frame": [0, "0", 9, 9]}])",
                      "/controls/0/frame/1: expected [left, top, width, height] in points, found the string "
                      "\"0\""},
        LayoutRefusal{"FrameWithoutArea",
                      R"([{"id": 1, "kind": "label", "label": "A", "frame": [0, 0, 9, 0]}])",
                      "/controls/0/frame: a control needs a positive width and height, found 9 x 0"},
        // 150 + 60 = 210 reaches past the content's right edge at 200.
        LayoutRefusal{"PastTheRightEdge",
                      R"([{"id": 4, "kind": "button", "label": "A", "frame": [150, 10, 60, 20]}])",
                      "/controls/0/frame: control 4 at [150, 10, 60, 20] lies outside the content area of "
                      "200 x 100 points"},
        // 90 + 20 = 110 reaches below the content's bottom at 100 (the title bar takes 22 of 122).
        LayoutRefusal{"BelowTheContent",
                      R"([{"id": 4, "kind": "button", "label": "A", "frame": [10, 90, 60, 20]}])",
                      "/controls/0/frame: control 4 at [10, 90, 60, 20] lies outside the content area of "
                      "200 x 100 points"},
        LayoutRefusal{"LeftOfTheWindow",
                      R"([{"id": 4, "kind": "label", "label": "A", "frame": [-0.5, 10, 60, 20]}])",
                      "/controls/0/frame: control 4 at [-0.5, 10, 60, 20] lies outside the content area of "
                      "200 x 100 points"},
        // The second's left edge at 69 lies inside the first, which reaches 70.
        LayoutRefusal{
            "Overlapping",
            R"([{"id": 1, "kind": "button", "label": "A", "frame": [10, 10, 60, 20]},
                          {"id": 2, "kind": "button", "label": "B", "frame": [69, 29, 60, 20]}])",
            "/controls/1/frame: control 2 at [69, 29, 60, 20] overlaps control 1 at [10, 10, 60, 20] "
            "(/controls/0)"},
        LayoutRefusal{
            "ArrowsOfALabel",
            R"([{"id": 1, "kind": "label", "label": "A", "frame": [0, 0, 9, 9]},
                {"id": 2, "kind": "arrows", "label": "B", "field": 1, "min": 0, "max": 1, "frame": [10, 0, 9, 9]}])",
            "/controls/1/field: arrows 2 step control 1, which is not a number field of this dialog"},
        LayoutRefusal{"RangeUpsideDown",
                      R"([{"id": 1, "kind": "number", "label": "A", "frame": [0, 0, 9, 9]},
                          {"id": 2, "kind": "arrows", "label": "B", "field": 1, "min": 5, "max": 4,
                           "frame": [10, 0, 9, 9]}])",
                      "/controls/1/max: the range's maximum 4 lies below its minimum 5"},
        LayoutRefusal{"TwoPairsOfArrows",
                      R"([{"id": 1, "kind": "number", "label": "A", "frame": [0, 0, 9, 9]},
                          {"id": 2, "kind": "arrows", "label": "B", "field": 1, "min": 0, "max": 4,
                           "frame": [10, 0, 9, 9]},
                          {"id": 3, "kind": "arrows", "label": "C", "field": 1, "min": 0, "max": 4,
                           "frame": [20, 0, 9, 9]}])",
                      "/controls/2/field: number field 1 already has the arrows 2"}),
    [](const auto& info) { return std::string(info.param.name); });

// The broken-JSON case has no fixed message; it names a line and column.
TEST(DialogLayout, BrokenJsonNamesLineAndColumn) {
  const auto result = fxhost::ParseDialogLayout("{\n  \"dialog\": ,\n}", "t.json");
  ASSERT_FALSE(result.ok());
  // rfind with a start of 0 can only match at position 0. This makes it a prefix check that leaves
  // the column number and the rest of the parser's wording free.
  EXPECT_EQ(result.error().rfind("t.json: line 2, column ", 0), 0u) << result.error();
}

}  // namespace
