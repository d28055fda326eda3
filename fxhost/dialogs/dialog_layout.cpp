/*
 * Reads dialog layouts from JSON into DialogLayout values, refusing bad input with a Refusal that
 * names a JSON pointer and a reason. ReadLayout checks the top-level keys, reads the window, then
 * reads controls in order, checking each one's keys, unique id and place against those before it.
 * Arrows are checked only after the whole list is read, so an arrows control may name a field
 * listed later. ParseDialogLayout turns syntax errors and refusals into a failed Result carrying
 * the resource name. The built-in layouts are parsed once on first use; bad ones are kept as error
 * texts, and the rest are found by id.
 */
#include "fxhost/dialogs/dialog_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "fxhost/base/json_checks.h"
#include "fxhost/dialogs/dialog_resources.h"
#include "platform/appkit_window.h"

namespace fxhost {

namespace {

using nlohmann::json;

using json_checks::CheckKeys;
using json_checks::Child;
using json_checks::Describe;
using json_checks::IntegerIn;
using json_checks::Refusal;
using json_checks::Required;

// A row of the kind table. ReadControl finds a kind by its JSON name here, CheckKeys refuses keys
// outside the row's list, and ControlKindName maps back to the name.
struct KindInfo {
  ControlKind kind;
  const char* name;
  std::vector<std::string_view> keys;  // every key a control of this kind may carry
};
const KindInfo kKinds[] = {
    {ControlKind::kButton, "button", {"id", "kind", "label", "frame", "default"}},
    {ControlKind::kRadio, "radio", {"id", "kind", "label", "frame", "group"}},
    {ControlKind::kCheckBox, "checkbox", {"id", "kind", "label", "frame"}},
    {ControlKind::kNumber, "number", {"id", "kind", "label", "frame", "text"}},
    {ControlKind::kArrows, "arrows", {"id", "kind", "label", "frame", "field", "min", "max", "step"}},
    {ControlKind::kLabel, "label", {"id", "kind", "label", "frame"}},
};

std::string Text(const json& value, const std::string& at) {
  if (!value.is_string()) throw Refusal{at, "expected a string, found " + Describe(value)};
  return value.get<std::string>();
}

// Refuses non-numbers, infinities, zero and negative values, so a window size is always a positive
// finite number of points.
double Length(const json& value, const std::string& at) {
  if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() <= 0) {
    throw Refusal{at, "expected a positive number of points, found " + Describe(value)};
  }
  return value.get<double>();
}

// The JSON dump of 12.0 is "12.0", which becomes "12", while 12.5 stays "12.5". The size check
// keeps a bare ".0" from being cut.
std::string Points(double value) {
  std::string text = nlohmann::json(value).dump();
  if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
  return text;
}

LayoutFrame ReadFrame(const json& value, const std::string& at) {
  const char* expected = "expected [left, top, width, height] in points";
  if (!value.is_array() || value.size() != 4)
    throw Refusal{at, std::string(expected) + ", found " + Describe(value)};
  // Each element must be a finite number, and a bad one is refused at its own index under the
  // frame's pointer.
  double numbers[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const json& n = value[i];
    if (!n.is_number() || !std::isfinite(n.get<double>())) {
      throw Refusal{Child(at, i), std::string(expected) + ", found " + Describe(n)};
    }
    numbers[i] = n.get<double>();
  }
  const LayoutFrame frame{numbers[0], numbers[1], numbers[2], numbers[3]};
  // Left and top may be any finite number here; CheckPlace later refuses frames outside the
  // content area.
  if (frame.width <= 0 || frame.height <= 0) {
    throw Refusal{at, "a control needs a positive width and height, found " + Points(frame.width) + " x " +
                          Points(frame.height)};
  }
  return frame;
}

std::string FrameText(const LayoutFrame& f) {
  return "[" + Points(f.left) + ", " + Points(f.top) + ", " + Points(f.width) + ", " + Points(f.height) + "]";
}

// True when the two rectangles share an area (edges alone do not count).
bool Overlap(const LayoutFrame& a, const LayoutFrame& b) {
  // Example: a = [0, 0, 10, 10] and b = [10, 0, 5, 5] touch along x = 10, but 10 < 0 + 10 fails,
  // so they do not overlap.
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

ControlSpec ReadControl(const json& item, const std::string& at) {
  if (!item.is_object())
    throw Refusal{at, "expected a control {\"id\", \"kind\", \"label\", ...}, found " + Describe(item)};
  // The kind is read first because it decides which keys the control may carry. An unknown kind
  // lists every known kind name in the refusal.
  const std::string kindName = Text(Required(item, at, "kind"), Child(at, "kind"));
  const auto info = std::find_if(std::begin(kKinds), std::end(kKinds),
                                 [&](const KindInfo& k) { return kindName == k.name; });
  if (info == std::end(kKinds)) {
    std::string names;
    for (const KindInfo& k : kKinds) names += (names.empty() ? "" : ", ") + std::string(k.name);
    throw Refusal{Child(at, "kind"),
                  "unknown control kind " + json(kindName).dump() + " (expected one of: " + names + ")"};
  }
  CheckKeys(item, at, info->keys, std::string("a control of kind \"") + info->name + "\"");

  ControlSpec control;
  control.kind = info->kind;
  // Ids are limited to 1..32767 so the cast to short cannot wrap.
  control.id = static_cast<short>(IntegerIn(Required(item, at, "id"), Child(at, "id"), 1, 32767));
  control.label = Text(Required(item, at, "label"), Child(at, "label"));
  control.frame = ReadFrame(Required(item, at, "frame"), Child(at, "frame"));
  switch (control.kind) {
    case ControlKind::kButton:
      if (item.contains("default")) {
        if (!item["default"].is_boolean()) {
          throw Refusal{Child(at, "default"), "expected true or false, found " + Describe(item["default"])};
        }
        // Without a "default" key, isDefault keeps the value ControlSpec starts with.
        control.isDefault = item["default"].get<bool>();
      }
      break;
    case ControlKind::kRadio:
      control.group = Text(Required(item, at, "group"), Child(at, "group"));
      // An empty group name is refused, since grouping compares names and Click deselects by
      // group.
      if (control.group.empty()) throw Refusal{Child(at, "group"), "a radio button's group needs a name"};
      break;
    case ControlKind::kNumber:
      if (item.contains("text")) control.text = Text(item["text"], Child(at, "text"));
      break;
    case ControlKind::kArrows:
      control.field =
          static_cast<short>(IntegerIn(Required(item, at, "field"), Child(at, "field"), 1, 32767));
      control.min =
          static_cast<int>(IntegerIn(Required(item, at, "min"), Child(at, "min"), INT32_MIN, INT32_MAX));
      control.max =
          static_cast<int>(IntegerIn(Required(item, at, "max"), Child(at, "max"), INT32_MIN, INT32_MAX));
      // Equal minimum and maximum are accepted, which gives a range of a single value.
      if (control.max < control.min) {
        throw Refusal{Child(at, "max"), "the range's maximum " + std::to_string(control.max) +
                                            " lies below its minimum " + std::to_string(control.min)};
      }
      // The step is optional; when given it must be at least 1, so stepping always moves toward a
      // bound until clamped.
      if (item.contains("step")) {
        control.step = static_cast<int>(IntegerIn(item["step"], Child(at, "step"), 1, INT32_MAX));
      }
      break;
    case ControlKind::kCheckBox:
    case ControlKind::kLabel: break;
  }
  return control;
}

// The window: the dialog's id, its title and its size.
void ReadWindow(const json& root, DialogLayout& layout) {
  // The pointers are written out in full because these keys sit at the top level.
  layout.id = static_cast<short>(IntegerIn(Required(root, "", "dialog"), "/dialog", 1, 32767));
  layout.title = Text(Required(root, "", "title"), "/title");

  const json& size = Required(root, "", "size");
  if (!size.is_object()) throw Refusal{"/size", "expected {\"width\", \"height\"}, found " + Describe(size)};
  CheckKeys(size, "/size", {"width", "height"}, "the window size");
  layout.width = Length(Required(size, "/size", "width"), "/size/width");
  layout.height = Length(Required(size, "/size", "height"), "/size/height");
  // The content height is the window height minus the title bar, and CheckPlace measures controls
  // against it, so it must stay positive.
  if (layout.height <= appkit::kTitleBarHeight) {
    throw Refusal{"/size/height", "the window needs more height than its " + Points(appkit::kTitleBarHeight) +
                                      "-point title bar, found " + Points(layout.height)};
  }
}

// A control lies inside the content area and overlaps none placed before it.
void CheckPlace(const ControlSpec& control, const std::string& at, const DialogLayout& layout) {
  const double contentHeight = layout.height - appkit::kTitleBarHeight;
  const LayoutFrame& f = control.frame;
  // Example: in a window 200 points wide, a frame [150, 10, 60, 20] ends at 210 and is refused.
  if (f.left < 0 || f.top < 0 || f.left + f.width > layout.width || f.top + f.height > contentHeight) {
    throw Refusal{Child(at, "frame"), "control " + std::to_string(control.id) + " at " + FrameText(f) +
                                          " lies outside the content area of " + Points(layout.width) +
                                          " x " + Points(contentHeight) + " points"};
  }
  // Each control is compared only with those already placed, so each pair is checked once. The
  // refusal names the earlier control's list index.
  for (std::size_t j = 0; j < layout.controls.size(); ++j) {
    const ControlSpec& other = layout.controls[j];
    if (!Overlap(f, other.frame)) continue;
    throw Refusal{Child(at, "frame"), "control " + std::to_string(control.id) + " at " + FrameText(f) +
                                          " overlaps control " + std::to_string(other.id) + " at " +
                                          FrameText(other.frame) + " (/controls/" + std::to_string(j) + ")"};
  }
}

void ReadControls(const json& controls, DialogLayout& layout) {
  if (!controls.is_array())
    throw Refusal{"/controls", "expected an array of controls, found " + Describe(controls)};
  // The map keeps the first position of each id, so a duplicate is refused with the index of the
  // control that took it first.
  std::map<short, std::size_t> indexOf;  // id -> position in the list
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const std::string at = Child("/controls", i);
    ControlSpec control = ReadControl(controls[i], at);
    const auto [it, inserted] = indexOf.emplace(control.id, i);
    if (!inserted) {
      throw Refusal{Child(at, "id"), "control id " + std::to_string(control.id) + " is taken by /controls/" +
                                         std::to_string(it->second)};
    }
    // The place is checked before the push, so a control is never compared with itself.
    CheckPlace(control, at, layout);
    layout.controls.push_back(std::move(control));
  }
}

// Arrows need their field; a field has at most one pair of arrows.
void CheckArrows(const DialogLayout& layout) {
  // Maps each field to the first arrows that step it, so a second pair is refused with the first
  // pair's id.
  std::map<short, short> arrowsOf;
  for (std::size_t i = 0; i < layout.controls.size(); ++i) {
    const ControlSpec& control = layout.controls[i];
    if (control.kind != ControlKind::kArrows) continue;
    const std::string at = Child(Child("/controls", i), "field");
    // The lookup runs over the finished list, so an arrows control may precede its field.
    const ControlSpec* field = layout.Find(control.field);
    if (field == nullptr || field->kind != ControlKind::kNumber) {
      throw Refusal{at, "arrows " + std::to_string(control.id) + " step control " +
                            std::to_string(control.field) + ", which is not a number field of this dialog"};
    }
    const auto [it, inserted] = arrowsOf.emplace(control.field, control.id);
    if (!inserted) {
      throw Refusal{at, "number field " + std::to_string(control.field) + " already has the arrows " +
                            std::to_string(it->second)};
    }
  }
}

DialogLayout ReadLayout(const json& root) {
  if (!root.is_object()) {
    throw Refusal{"", "expected an object with \"dialog\", \"title\", \"size\" and \"controls\", found " +
                          Describe(root)};
  }
  // Keys are checked before anything is read, so an unexpected top-level key is refused before any
  // other error.
  CheckKeys(root, "", {"dialog", "title", "size", "controls"}, "a dialog layout");
  DialogLayout layout;
  ReadWindow(root, layout);
  ReadControls(Required(root, "", "controls"), layout);
  CheckArrows(layout);
  return layout;
}

// A layout's repeated key is reported for the whole text, not at its place.
Refusal RepeatedKey(const std::string& /*pointer*/, const std::string& key) {
  return Refusal{"", "key " + json(key).dump() + " appears twice in one object"};
}

struct BuiltIns {
  std::map<short, DialogLayout> layouts;
  std::vector<std::string> errors;
};

const BuiltIns& LoadBuiltIns() {
  // The function-local static runs the loader once, on the first call; C++ makes that
  // initialisation thread-safe.
  static const BuiltIns* builtIns = [] {
    auto* loaded = new BuiltIns;  // never destroyed: layouts may be asked for during shutdown
    for (const EmbeddedResource& resource : DialogResources()) {
      Result<DialogLayout> layout = ParseDialogLayout(resource.text, std::string(resource.name));
      if (!layout) {
        // A layout that fails to parse is recorded and skipped, and the remaining resources still
        // load.
        loaded->errors.push_back(layout.error());
        continue;
      }
      // The file name carries the id too; a copied file whose id was not
      // updated would otherwise replace another dialog.
      const std::string expected = "dialog_" + std::to_string(layout->id) + ".json";
      // Example: a layout with id 7 stored as dialog_8.json is refused, because the expected name
      // is dialog_7.json.
      if (resource.name != expected) {
        loaded->errors.push_back(std::string(resource.name) + ": /dialog: the layout of dialog " +
                                 std::to_string(layout->id) + " belongs in " + expected);
        continue;
      }
      const short id = layout->id;
      // emplace keeps a layout already stored under the same id rather than replacing it.
      loaded->layouts.emplace(id, std::move(layout).value());
    }
    return loaded;
  }();
  return *builtIns;
}

}  // namespace

// Searches the kind table. A kind missing from it is named "control".
const char* ControlKindName(ControlKind kind) {
  for (const KindInfo& info : kKinds) {
    if (info.kind == kind) return info.name;
  }
  return "control";
}

// Returns the first control with the id; ReadControls keeps ids unique, so there is at most one.
const ControlSpec* DialogLayout::Find(short id) const {
  for (const ControlSpec& control : controls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

// Returns the first arrows naming the field; CheckArrows allows at most one pair per field.
const ControlSpec* DialogLayout::ArrowsOf(short field) const {
  for (const ControlSpec& control : controls) {
    if (control.kind == ControlKind::kArrows && control.field == field) return &control;
  }
  return nullptr;
}

Result<DialogLayout> ParseDialogLayout(std::string_view text, const std::string& name) {
  try {
    // Duplicate keys are reported through RepeatedKey while parsing, before ReadLayout sees the
    // tree.
    const json root = json_checks::ParseChecked(text, &RepeatedKey);
    return ReadLayout(root);
  } catch (const json::parse_error& error) {
    // A syntax error's place (a line or a byte) is never empty, so never "top level".
    return Fail(json_checks::Message(name, json_checks::SyntaxRefusal(error)));
  } catch (const Refusal& refusal) {
    return Fail(json_checks::Message(name, refusal));
  }
}

const DialogLayout* FindDialogLayout(short id) {
  const BuiltIns& builtIns = LoadBuiltIns();
  const auto it = builtIns.layouts.find(id);
  // Returns a pointer into the never-destroyed built-ins, so it stays valid for the rest of the
  // program.
  return it != builtIns.layouts.end() ? &it->second : nullptr;
}

// Returns a copy of the errors collected when the built-ins were first loaded.
std::vector<std::string> BuiltInLayoutErrors() { return LoadBuiltIns().errors; }

}  // namespace fxhost
