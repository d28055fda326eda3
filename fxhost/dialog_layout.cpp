/*
 * Turns the JSON text of a dialog layout into a DialogLayout, refusing unknown or repeated keys,
 * wrong types, out-of-range numbers, duplicate ids and arrows without a number field.
 * ParseDialogLayout parses with a repeated-key callback, then ReadLayout checks the top level,
 * reads each control through ReadControl and cross-checks arrows against fields in a second pass.
 * Every check throws a Refusal carrying a JSON pointer or a line and column; ParseDialogLayout
 * alone catches it and turns it into "name: place: reason". Built-in layouts come from the
 * embedded resources, loaded once on first use into a map keyed by dialog id, with the refusals
 * kept for BuiltInLayoutErrors.
 */
#include "fxhost/dialog_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "fxhost/dialog_resources.h"

namespace fxhost {

namespace {

using nlohmann::json;

// Thrown by the readers below and caught only in ParseDialogLayout, so a check can stop parsing
// from any depth.
struct Refusal {
  std::string place;  // a JSON pointer, "line L, column C", or "" for the top level
  std::string what;
};

// JSON pointer escaping: '~' becomes "~0" and '/' becomes "~1", so key "a/b" under "/controls/0"
// gives "/controls/0/a~1b".
std::string Child(const std::string& pointer, std::string_view key) {
  std::string escaped;
  for (char c : key) escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  return pointer + "/" + escaped;
}
std::string Child(const std::string& pointer, std::size_t index) { return pointer + "/" + std::to_string(index); }

// Strings are quoted and marked as strings; numbers, booleans and null appear as their JSON text,
// for example 3.5 or null.
std::string Describe(const json& value) {
  switch (value.type()) {
    case json::value_t::string:
      return "the string " + value.dump();
    case json::value_t::object:
      return "an object";
    case json::value_t::array:
      return "an array";
    default:
      return value.dump();
  }
}

// The one table behind kind lookup, allowed keys and ControlKindName. A new kind needs a row here
// and, for its own keys, a case in ReadControl.
struct KindInfo {
  ControlKind kind;
  const char* name;
  std::vector<std::string_view> keys;  // every key a control of this kind may carry
};
const KindInfo kKinds[] = {
    {ControlKind::kButton, "button", {"id", "kind", "label", "default"}},
    {ControlKind::kRadio, "radio", {"id", "kind", "label", "group"}},
    {ControlKind::kCheckBox, "checkbox", {"id", "kind", "label"}},
    {ControlKind::kNumber, "number", {"id", "kind", "label", "text"}},
    {ControlKind::kArrows, "arrows", {"id", "kind", "label", "field", "min", "max", "step"}},
    {ControlKind::kLabel, "label", {"id", "kind", "label"}},
};

// {"id", "kind"} gives "id, kind".
std::string KeyList(const std::vector<std::string_view>& keys) {
  std::string list;
  for (std::string_view key : keys) list += (list.empty() ? "" : ", ") + std::string(key);
  return list;
}

// Refuses the first unknown key in the object's iteration order (sorted by key for
// nlohmann::json's default map); the place points at that key.
void CheckKeys(const json& object, const std::string& at, const std::vector<std::string_view>& known,
               const std::string& what) {
  for (const auto& item : object.items()) {
    if (std::find(known.begin(), known.end(), item.key()) != known.end()) continue;
    throw Refusal{Child(at, item.key()),
                  "unknown key " + json(item.key()).dump() + " for " + what + " (expected one of: " + KeyList(known) + ")"};
  }
}

// A missing key is reported at the enclosing object's pointer, since the key itself has no place.
const json& Required(const json& object, const std::string& at, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) throw Refusal{at, std::string("missing key \"") + key + "\""};
  return *it;
}

// Floats such as 1.0 are refused because they are not integers. Unsigned values are checked first:
// 18446744073709551615 read as int64 would become -1 and could pass a range that includes -1.
std::int64_t Integer(const json& value, const std::string& at, std::int64_t low, std::int64_t high) {
  const std::string expected = "expected an integer from " + std::to_string(low) + " to " + std::to_string(high);
  if (!value.is_number_integer()) throw Refusal{at, expected + ", found " + Describe(value)};
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
    throw Refusal{at, expected + ", found " + value.dump()};
  }
  const auto number = value.get<std::int64_t>();
  if (number < low || number > high) throw Refusal{at, expected + ", found " + value.dump()};
  return number;
}

std::string Text(const json& value, const std::string& at) {
  if (!value.is_string()) throw Refusal{at, "expected a string, found " + Describe(value)};
  return value.get<std::string>();
}

// Integers count as lengths too; zero and negatives are refused.
double Length(const json& value, const std::string& at) {
  if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() <= 0) {
    throw Refusal{at, "expected a positive number of points, found " + Describe(value)};
  }
  return value.get<double>();
}

// The kind is read first so that unknown keys can be judged against that kind's list, and keys are
// checked before values, so a stray key is reported before a missing required one.
ControlSpec ReadControl(const json& item, const std::string& at) {
  if (!item.is_object()) throw Refusal{at, "expected a control {\"id\", \"kind\", \"label\", ...}, found " + Describe(item)};
  const std::string kindName = Text(Required(item, at, "kind"), Child(at, "kind"));
  const auto info = std::find_if(std::begin(kKinds), std::end(kKinds),
                                 [&](const KindInfo& k) { return kindName == k.name; });
  if (info == std::end(kKinds)) {
    std::string names;
    for (const KindInfo& k : kKinds) names += (names.empty() ? "" : ", ") + std::string(k.name);
    throw Refusal{Child(at, "kind"), "unknown control kind " + json(kindName).dump() + " (expected one of: " + names + ")"};
  }
  CheckKeys(item, at, info->keys, std::string("a control of kind \"") + info->name + "\"");

  ControlSpec control;
  control.kind = info->kind;
  // Ids from 1 to 32767 fit a short, so the cast loses nothing.
  control.id = static_cast<short>(Integer(Required(item, at, "id"), Child(at, "id"), 1, 32767));
  control.label = Text(Required(item, at, "label"), Child(at, "label"));
  switch (control.kind) {
    case ControlKind::kButton:
      if (item.contains("default")) {
        if (!item["default"].is_boolean()) {
          throw Refusal{Child(at, "default"), "expected true or false, found " + Describe(item["default"])};
        }
        control.isDefault = item["default"].get<bool>();
      }
      break;
    case ControlKind::kRadio:
      control.group = Text(Required(item, at, "group"), Child(at, "group"));
      if (control.group.empty()) throw Refusal{Child(at, "group"), "a radio button's group needs a name"};
      break;
    case ControlKind::kNumber:
      if (item.contains("text")) control.text = Text(item["text"], Child(at, "text"));
      break;
    case ControlKind::kArrows:
      control.field = static_cast<short>(Integer(Required(item, at, "field"), Child(at, "field"), 1, 32767));
      control.min = static_cast<int>(Integer(Required(item, at, "min"), Child(at, "min"), INT32_MIN, INT32_MAX));
      control.max = static_cast<int>(Integer(Required(item, at, "max"), Child(at, "max"), INT32_MIN, INT32_MAX));
      // Equal minimum and maximum are allowed.
      if (control.max < control.min) {
        throw Refusal{Child(at, "max"), "the range's maximum " + std::to_string(control.max) +
                                            " lies below its minimum " + std::to_string(control.min)};
      }
      if (item.contains("step")) {
        // The step must be at least 1 when given.
        control.step = static_cast<int>(Integer(item["step"], Child(at, "step"), 1, INT32_MAX));
      }
      break;
    case ControlKind::kCheckBox:
    case ControlKind::kLabel:
      break;
  }
  return control;
}

DialogLayout ReadLayout(const json& root) {
  if (!root.is_object()) {
    throw Refusal{"", "expected an object with \"dialog\", \"title\", \"size\" and \"controls\", found " + Describe(root)};
  }
  CheckKeys(root, "", {"dialog", "title", "size", "controls"}, "a dialog layout");
  DialogLayout layout;
  // Top-level places are written as literal pointers because the root's pointer is "".
  layout.id = static_cast<short>(Integer(Required(root, "", "dialog"), "/dialog", 1, 32767));
  layout.title = Text(Required(root, "", "title"), "/title");

  const json& size = Required(root, "", "size");
  if (!size.is_object()) throw Refusal{"/size", "expected {\"width\", \"height\"}, found " + Describe(size)};
  CheckKeys(size, "/size", {"width", "height"}, "the window size");
  layout.width = Length(Required(size, "/size", "width"), "/size/width");
  layout.height = Length(Required(size, "/size", "height"), "/size/height");

  const json& controls = Required(root, "", "controls");
  if (!controls.is_array()) throw Refusal{"/controls", "expected an array of controls, found " + Describe(controls)};
  // A duplicate id is reported at the later control and names the earlier one: id 5 at indexes 1
  // and 3 gives "/controls/3/id: control id 5 is taken by /controls/1".
  std::map<short, std::size_t> index_of;  // id -> position in the list
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const std::string at = Child("/controls", i);
    ControlSpec control = ReadControl(controls[i], at);
    const auto [it, inserted] = index_of.emplace(control.id, i);
    if (!inserted) {
      throw Refusal{Child(at, "id"), "control id " + std::to_string(control.id) + " is taken by /controls/" +
                                         std::to_string(it->second)};
    }
    layout.controls.push_back(std::move(control));
  }

  // Arrows need their field; a field has at most one pair of arrows.
  std::map<short, short> arrows_of;
  // A second pass, because arrows may come before their number field in the list; by now ids are
  // unique, so Find returns the one field.
  for (std::size_t i = 0; i < layout.controls.size(); ++i) {
    const ControlSpec& control = layout.controls[i];
    if (control.kind != ControlKind::kArrows) continue;
    const std::string at = Child(Child("/controls", i), "field");
    const ControlSpec* field = layout.Find(control.field);
    if (field == nullptr || field->kind != ControlKind::kNumber) {
      throw Refusal{at, "arrows " + std::to_string(control.id) + " step control " + std::to_string(control.field) +
                            ", which is not a number field of this dialog"};
    }
    // Two arrow controls naming the same field are refused at the second one.
    const auto [it, inserted] = arrows_of.emplace(control.field, control.id);
    if (!inserted) {
      throw Refusal{at, "number field " + std::to_string(control.field) + " already has the arrows " +
                            std::to_string(it->second)};
    }
  }
  return layout;
}

// A key given twice in one object would silently lose one of its values.
class RepeatedKeyCheck {
 public:
  // One key set per open object, so the same key is allowed in sibling or nested objects but not
  // twice in one. The Refusal thrown here escapes json::parse and is reported at "top level".
  // Returning true keeps every value.
  bool operator()(int, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::object_start) {
      keys_.emplace_back();
    } else if (event == json::parse_event_t::object_end) {
      if (!keys_.empty()) keys_.pop_back();
    } else if (event == json::parse_event_t::key && !keys_.empty()) {
      const std::string key = parsed.get<std::string>();
      if (!keys_.back().insert(key).second) throw Refusal{"", "key " + json(key).dump() + " appears twice in one object"};
    }
    return true;
  }

 private:
  std::vector<std::set<std::string>> keys_;
};

// nlohmann reads "[json.exception.parse_error.101] parse error at line 3,
// column 14: syntax error ..."; the place and the reason are what matter.
Refusal SyntaxRefusal(const json::parse_error& error) {
  const std::string what = error.what();
  const auto line = what.find("line ");
  const auto colon = line == std::string::npos ? std::string::npos : what.find(": ", line);
  if (colon == std::string::npos) return Refusal{"byte " + std::to_string(error.byte), what};
  return Refusal{what.substr(line, colon - line), what.substr(colon + 2)};
}

struct BuiltIns {
  std::map<short, DialogLayout> layouts;
  std::vector<std::string> errors;
};

const BuiltIns& LoadBuiltIns() {
  // The lambda runs once, on the first call; later calls reuse the same map.
  static const BuiltIns* built_ins = [] {
    auto* loaded = new BuiltIns;  // never destroyed: layouts may be asked for during shutdown
    for (const EmbeddedResource& resource : DialogResources()) {
      LayoutParseResult result = ParseDialogLayout(resource.text, std::string(resource.name));
      // A bad resource is recorded and skipped; the other layouts still load.
      if (!result.layout) {
        loaded->errors.push_back(result.error);
        continue;
      }
      // The file name carries the id too; a copied file whose id was not
      // updated would otherwise replace another dialog.
      const std::string expected = "dialog_" + std::to_string(result.layout->id) + ".json";
      // For example, a layout with dialog 12 must come from "dialog_12.json".
      if (resource.name != expected) {
        loaded->errors.push_back(std::string(resource.name) + ": /dialog: the layout of dialog " +
                                 std::to_string(result.layout->id) + " belongs in " + expected);
        continue;
      }
      // emplace keeps the first layout stored for an id.
      loaded->layouts.emplace(result.layout->id, std::move(*result.layout));
    }
    return loaded;
  }();
  return *built_ins;
}

}  // namespace

// Kinds missing from kKinds are named "control".
const char* ControlKindName(ControlKind kind) {
  for (const KindInfo& info : kKinds) {
    if (info.kind == kind) return info.name;
  }
  return "control";
}

// A linear search returning the first control with the id; ReadLayout makes ids unique.
const ControlSpec* DialogLayout::Find(short id) const {
  for (const ControlSpec& control : controls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

// After ReadLayout, a field has at most one pair of arrows, so the first match is the only one.
const ControlSpec* DialogLayout::ArrowsOf(short field) const {
  for (const ControlSpec& control : controls) {
    if (control.kind == ControlKind::kArrows && control.field == field) return &control;
  }
  return nullptr;
}

// On success only the layout is set; a syntax or validation refusal fills error with "name: place:
// reason" and leaves the layout empty.
LayoutParseResult ParseDialogLayout(std::string_view text, const std::string& name) {
  LayoutParseResult result;
  try {
    RepeatedKeyCheck check;
    const json root = json::parse(text.begin(), text.end(), std::ref(check));
    result.layout = ReadLayout(root);
  } catch (const json::parse_error& error) {
    const Refusal refusal = SyntaxRefusal(error);
    result.error = name + ": " + refusal.place + ": " + refusal.what;
  } catch (const Refusal& refusal) {
    result.error = name + ": " + (refusal.place.empty() ? std::string("top level") : refusal.place) + ": " + refusal.what;
  }
  return result;
}

// The pointer refers into a map that is never destroyed, so it stays valid for the rest of the
// program.
const DialogLayout* FindDialogLayout(short id) {
  const BuiltIns& built_ins = LoadBuiltIns();
  const auto it = built_ins.layouts.find(id);
  return it != built_ins.layouts.end() ? &it->second : nullptr;
}

// Returns a copy of the messages for resources that failed to load.
std::vector<std::string> BuiltInLayoutErrors() { return LoadBuiltIns().errors; }

}  // namespace fxhost
