// Dialog layouts: the host's description of a dialog, which a plug-in asks
// for by id when it runs a dialog. A layout is data: a JSON resource of
// fxhost (fxhost/dialogs/resources/dialog_<id>.json), built into the library.
//
//   {"dialog": 20128, "title": "Accel/Rit", "size": {"width": 440, "height": 330},
//    "controls": [
//      {"id": 9,  "kind": "label",    "label": "Start tempo:", "frame": [20, 14, 190, 17]},
//      {"id": 10, "kind": "number",   "label": "Start tempo", "text": "", "frame": [20, 36, 70, 22]},
//      {"id": 11, "kind": "arrows",   "label": "...", "field": 10, "min": 20, "max": 600, "step": 1,
//       "frame": [92, 36, 15, 22]},
//      {"id": 3,  "kind": "radio",    "label": "Sixteenth", "group": "start unit", "frame": [...]},
//      {"id": 8,  "kind": "checkbox", "label": "Dotted", "frame": [...]},
//      {"id": 1,  "kind": "button",   "label": "OK", "default": true, "frame": [...]}, ...]}
//
// The size is the window's, its title bar included; the controls lie in the
// content area below the title bar (appkit::kTitleBarHeight, 22 points), so
// the window must be taller than that. Each control's "frame" is [left, top,
// width, height] in points, measured from the content area's top-left corner
// with y growing downward, as a layout is drawn. Controls must lie wholly
// inside the content area and must not overlap one another (touching edges
// are fine).
//
// Controls are listed in the order in which the dialog shows them. Ids are
// 1..32767 and unique. A radio button names its group (the buttons of which
// at most one is selected); arrows name the number field they step and the
// range they keep it in ("step" is 1 when left out); a number field may start
// with a "text" (empty when left out). Unknown keys, and keys that do not
// belong to the control's kind, are refused, so that a misspelt key cannot
// go unnoticed.
#ifndef FXHOST_DIALOGS_DIALOG_LAYOUT_H
#define FXHOST_DIALOGS_DIALOG_LAYOUT_H

#include <string>
#include <string_view>
#include <vector>

#include "fxhost/base/export.h"
#include "fxhost/base/result.h"

namespace fxhost {

enum class ControlKind { kButton, kRadio, kCheckBox, kNumber, kArrows, kLabel };

// "button", "radio", "checkbox", "number", "arrows", "label".
FXHOST_API const char* ControlKindName(ControlKind kind);

// Where a control lies: left, top, width, height in points, y downward from
// the top-left corner of the window's content area.
struct LayoutFrame {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const LayoutFrame&, const LayoutFrame&) = default;
};

struct ControlSpec {
  short id = 0;
  ControlKind kind = ControlKind::kLabel;
  std::string label;
  std::string group;  // radio buttons: the group's name
  std::string text;   // number fields: the text shown at the start
  short field = 0;    // arrows: the number field they step
  int min = 0;        // arrows: the range they keep their field in
  int max = 0;
  int step = 1;            // arrows: how far one press moves the field
  bool isDefault = false;  // buttons: the default button (drawn as such)
  LayoutFrame frame;
};

struct FXHOST_API DialogLayout {
  short id = 0;
  std::string title;  // the window's title until the plug-in sets its own
  double width = 0;   // the window's size in points, title bar included
  double height = 0;
  std::vector<ControlSpec> controls;  // in the order the dialog shows them

  // The control with this id, or null.
  const ControlSpec* Find(short id) const;
  // The arrows that step this number field, or null.
  const ControlSpec* ArrowsOf(short field) const;
};

// Checks layout text; name is what messages call it. A refusal reads
// "<name>: <place>: <what is wrong>", the place being a JSON pointer
// ("/controls/3/group") or, for broken JSON, a line and column.
FXHOST_API Result<DialogLayout> ParseDialogLayout(std::string_view text, const std::string& name);

// The layout that the host holds for this dialog id, or null when it has
// none. Built-in layouts are read once, on first use; a built-in layout that
// does not read is a defect of the build and is reported (once) by
// BuiltInLayoutErrors instead of being served.
FXHOST_API const DialogLayout* FindDialogLayout(short id);
// The messages of built-in layouts that were refused (empty when all read).
FXHOST_API std::vector<std::string> BuiltInLayoutErrors();

}  // namespace fxhost

#endif  // FXHOST_DIALOGS_DIALOG_LAYOUT_H
