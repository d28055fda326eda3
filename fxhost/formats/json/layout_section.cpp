/*
 * Reads and writes a score's "layout" section, turning a JSON object into a LayoutModel and back.
 * SectionReader reads the parts in a fixed order, because each check needs what came before it:
 * staves come before the instrument lists that name them, and systems come before the pages that
 * count them. The numeric fields of the host's system and page records are listed in RecordField
 * tables. The same tables drive key checking, range checks with defaults, and writing, so a field
 * added to a table is read and written with no other change. Writing emits every key, including
 * the optional ones.
 */
#include "fxhost/formats/json/layout_section.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace fxhost {

namespace {

using json_checks::CheckKeys;
using json_checks::Child;
using json_checks::Refusal;
using json_checks::Required;
using nlohmann::json;

// Array also refuses any list longer than this. nextFirstMeasure may reach one more than this, so
// that a system can end on measure 32767.
constexpr int kMaxNumbered = 32767;  // staves, systems, pages and measures are 16-bit numbers

// "measure 3" or "measures 3 to 5".
std::string Range(const char* what, int first, int last) {
  // The plural is made by appending "s" to what, so "staff system" becomes "staff systems".
  return first == last ? std::string(what) + " " + std::to_string(first)
                       : std::string(what) + "s " + std::to_string(first) + " to " + std::to_string(last);
}
// The verb that goes with a Range.
const char* Stand(int first, int last) { return first == last ? "stands" : "stand"; }

// A number field of a host record that the section names by key: where it
// lies in the record, how wide it is and whether it is signed.
struct RecordField {
  const char* key;
  // The byte offset is taken with offsetof, and the field is reached through byte copies at that
  // offset.
  std::size_t offset;
  int bytes;  // 2 or 4
  // This matters for the value only when bytes is 2. A 4-byte field is always read as a signed
  // 32-bit word; for such a field, isSigned only moves its lower bound to 0.
  bool isSigned;
};

// FIELD16 builds a signed 16-bit entry, FLAGS16 an unsigned 16-bit entry and FIELD32 a 32-bit
// entry. Each is a RecordField initializer, so the tables can be constexpr arrays.
#define FIELD16(Record, key, member) \
  { key, offsetof(Record, member), 2, true }
#define FLAGS16(Record, key, member) \
  { key, offsetof(Record, member), 2, false }
#define FIELD32(Record, key, member) \
  { key, offsetof(Record, member), 4, true }
// A staff system's fields besides its measures, in the order a file lists them.
constexpr RecordField kSystemFields[] = {
    FLAGS16(EDTStaffSystemSpec, "flags", flags),
    FIELD16(EDTStaffSystemSpec, "percent", percent),
    FIELD16(EDTStaffSystemSpec, "top", top),
    FIELD16(EDTStaffSystemSpec, "left", left),
    FIELD16(EDTStaffSystemSpec, "right", right),
    FIELD16(EDTStaffSystemSpec, "bottom", bottom),
    FIELD16(EDTStaffSystemSpec, "distance", distance),
    FIELD16(EDTStaffSystemSpec, "staffHeight", staffHeight),
    FIELD32(EDTStaffSystemSpec, "extra", extra),
    FIELD32(EDTStaffSystemSpec, "reserved", reserved),
};
// A page's fields besides its systems.
constexpr RecordField kPageFields[] = {
    FIELD32(EDTPageSpec, "height", height),     FIELD32(EDTPageSpec, "width", width),
    FLAGS16(EDTPageSpec, "flags", flags),       FIELD16(EDTPageSpec, "top", marginTop),
    FIELD16(EDTPageSpec, "left", marginLeft),   FIELD16(EDTPageSpec, "bottom", marginBottom),
    FIELD16(EDTPageSpec, "right", marginRight), FIELD16(EDTPageSpec, "percent", percent),
};
#undef FIELD16
#undef FLAGS16
#undef FIELD32

// Sets the range a file value must fall in. A signed 16-bit field allows -32768 to 32767, a 16-bit
// flags field 0 to 65535, and a signed 32-bit field the full int32 range.
std::int64_t Low(const RecordField& f) { return !f.isSigned ? 0 : f.bytes == 2 ? INT16_MIN : INT32_MIN; }
std::int64_t High(const RecordField& f) {
  return f.bytes == 2 ? (f.isSigned ? INT16_MAX : UINT16_MAX) : INT32_MAX;
}

// Copies the bytes out with memcpy instead of reading through a typed pointer. A 2-byte field
// whose bytes hold 0xFFFF reads as -1 when signed and as 65535 when it is flags.
std::int64_t GetField(const void* record, const RecordField& f) {
  const auto* at = static_cast<const unsigned char*>(record) + f.offset;
  if (f.bytes == 4) {
    std::int32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
  }
  std::uint16_t value;
  std::memcpy(&value, at, sizeof value);
  return f.isSigned ? static_cast<std::int16_t>(value) : value;
}

// Keeps only the field's width of value. Callers pass values already checked against Low and High,
// so nothing is lost in the cast.
void SetField(void* record, const RecordField& f, std::int64_t value) {
  auto* at = static_cast<unsigned char*>(record) + f.offset;
  if (f.bytes == 4) {
    const auto word = static_cast<std::int32_t>(value);
    std::memcpy(at, &word, sizeof word);
  } else {
    const auto half = static_cast<std::uint16_t>(value);
    std::memcpy(at, &half, sizeof half);
  }
}

// The keys an object may have: those given, then the fields'.
template <std::size_t N>
std::vector<std::string_view> Keys(std::vector<std::string_view> keys, const RecordField (&fields)[N]) {
  // The record's field keys follow the given keys, so CheckKeys accepts both.
  for (const RecordField& f : fields) keys.push_back(f.key);
  return keys;
}

// Does a single pass over one layout object. Read moves layout_ out at the end, which is why
// ReadLayoutSection builds a fresh reader for each call.
class SectionReader {
 public:
  // measures_ is the score's measure count. Systems, measure flags and the check that every
  // measure stands on a system are all measured against it.
  explicit SectionReader(int measureCount) : measures_(measureCount) {}

  // The order of the steps is required. ReadList checks staff numbers against the staves read
  // above it. A system with no "staves" copies the instrument list read above it. ReadPages counts
  // the systems, and ReadView bounds the page by the pages.
  LayoutModel Read(const json& value, const std::string& at) {
    Object(value, at, "a layout {\"staves\", \"systems\", \"pages\", ...}");
    CheckKeys(value, at,
              {"staves", "instruments", "systems", "pages", "measureFlags", "unitCode", "extractedPart",
               "avoidCollisions", "view"},
              "a layout");
    if (const auto it = value.find("staves"); it != value.end()) {
      ReadStaves(*it, Child(at, "staves"));
    } else {
      // With no "staves", the layout has exactly one staff, whose flags are 0.
      layout_.staffFlags = {0};
    }
    if (const auto it = value.find("instruments"); it != value.end()) {
      layout_.instruments = ReadList(*it, Child(at, "instruments"));
    } else {
      // The default instrument list has one entry per staff. Each entry is built from the staff
      // number and its zero-based position.
      for (int staff = 1; staff <= layout_.StaffCount(); ++staff) {
        layout_.instruments.push_back(LayoutModel::DefaultEntry(staff, staff - 1));
      }
    }
    // Required throws a Refusal when the key is absent, so "systems" and "pages" cannot be left
    // out.
    ReadSystems(Required(value, at, "systems"), Child(at, "systems"));
    ReadPages(Required(value, at, "pages"), Child(at, "pages"));
    if (const auto it = value.find("measureFlags"); it != value.end()) {
      ReadMeasureFlags(*it, Child(at, "measureFlags"));
    }
    if (const auto it = value.find("unitCode"); it != value.end()) {
      // The value has already been checked to the int16 range, so the narrowing keeps it exactly.
      layout_.unitCode = static_cast<std::int16_t>(Integer(*it, Child(at, "unitCode"), INT16_MIN, INT16_MAX));
    }
    if (const auto it = value.find("extractedPart"); it != value.end()) {
      layout_.extractedPart = Boolean(*it, Child(at, "extractedPart"));
    }
    if (const auto it = value.find("avoidCollisions"); it != value.end()) {
      layout_.avoidCollisions = Boolean(*it, Child(at, "avoidCollisions"));
    }
    if (const auto it = value.find("view"); it != value.end()) ReadView(*it, Child(at, "view"));
    return std::move(layout_);
  }

 private:
  std::int64_t Integer(const json& value, const std::string& at, std::int64_t low, std::int64_t high) const {
    return json_checks::IntegerIn(value, at, low, high);
  }
  // The integer at key of the object when it is there, else fallback.
  std::int64_t Optional(const json& object, const std::string& at, const char* key, std::int64_t low,
                        std::int64_t high, std::int64_t fallback) const {
    const auto it = object.find(key);
    return it == object.end() ? fallback : Integer(*it, Child(at, key), low, high);
  }
  std::int16_t Int16(const json& object, const std::string& at, const char* key,
                     std::int16_t fallback) const {
    return static_cast<std::int16_t>(Optional(object, at, key, INT16_MIN, INT16_MAX, fallback));
  }
  std::int32_t Int32(const json& object, const std::string& at, const char* key,
                     std::int32_t fallback) const {
    return static_cast<std::int32_t>(Optional(object, at, key, INT32_MIN, INT32_MAX, fallback));
  }
  std::uint16_t Flags16(const json& object, const std::string& at, const char* key) const {
    return static_cast<std::uint16_t>(Optional(object, at, key, 0, UINT16_MAX, 0));
  }
  bool Boolean(const json& value, const std::string& at) const {
    if (!value.is_boolean())
      throw Refusal{at, "expected true or false, found " + json_checks::Describe(value)};
    return value.get<bool>();
  }
  // The record's fields from the object; those it leaves out from defaults.
  template <typename Record, std::size_t N>
  void ReadFields(const json& object, const std::string& at, const RecordField (&fields)[N],
                  const Record& defaults, Record* record) const {
    *record = defaults;
    for (const RecordField& f : fields) {
      // A missing key takes the default record's own value for that field, read with the same
      // width and sign.
      SetField(record, f, Optional(object, at, f.key, Low(f), High(f), GetField(&defaults, f)));
    }
  }
  void Object(const json& value, const std::string& at, const std::string& expected) const {
    if (!value.is_object())
      throw Refusal{at, "expected " + expected + ", found " + json_checks::Describe(value)};
  }
  // least is 0 or 1. Every list, including instrument lists and measure flags, is capped at
  // kMaxNumbered items.
  void Array(const json& value, const std::string& at, const std::string& expected, std::size_t least) const {
    if (!value.is_array())
      throw Refusal{at, "expected an array of " + expected + ", found " + json_checks::Describe(value)};
    if (value.size() < least) throw Refusal{at, "expected at least one of " + expected + ", found none"};
    if (value.size() > static_cast<std::size_t>(kMaxNumbered)) {
      throw Refusal{at, std::to_string(value.size()) + " " + expected + ": a score has at most " +
                            std::to_string(kMaxNumbered)};
    }
  }

  void ReadStaves(const json& value, const std::string& at) {
    Array(value, at, "staves", 1);
    // Staves are numbered by their position, so item 0 is staff 1.
    for (std::size_t i = 0; i < value.size(); ++i) {
      const std::string itemAt = Child(at, i);
      Object(value[i], itemAt, "a staff {\"flags\"}");
      CheckKeys(value[i], itemAt, {"flags"}, "a staff");
      layout_.staffFlags.push_back(Flags16(value[i], itemAt, "flags"));
    }
  }

  // Serves both the score's instrument list and each system's own "staves".
  std::vector<EDTInstrumentUsed> ReadList(const json& value, const std::string& at) const {
    Array(value, at, "list entries", 0);
    std::vector<EDTInstrumentUsed> list;
    for (std::size_t i = 0; i < value.size(); ++i) {
      const json& item = value[i];
      const std::string itemAt = Child(at, i);
      Object(item, itemAt, "a list entry {\"staff\", \"offset\", \"fallback\"}");
      CheckKeys(item, itemAt, {"staff", "offset", "fallback"}, "a list entry");
      // The number is first limited to the int16 range. A value such as 40000 is therefore refused
      // as out of range before any check that the staff exists.
      const std::int64_t staff =
          Integer(Required(item, itemAt, "staff"), Child(itemAt, "staff"), INT16_MIN, INT16_MAX);
      if (!layout_.HasStaff(static_cast<int>(staff))) {
        const int staves = layout_.StaffCount();
        throw Refusal{
            Child(itemAt, "staff"),
            "staff " + std::to_string(staff) + " does not exist: the layout has " +
                (staves == 1 ? std::string("only staff 1") : "staves 1 to " + std::to_string(staves))};
      }
      EDTInstrumentUsed entry{};
      entry.staff = static_cast<std::int16_t>(staff);
      // A missing offset becomes 0, and a missing fallback becomes 0.
      entry.offset = Int32(item, itemAt, "offset", 0);
      entry.fallback = Flags16(item, itemAt, "fallback");
      list.push_back(entry);
    }
    return list;
  }

  // Systems must cover the measures without a gap or an overlap. For example, with 8 measures,
  // systems [1,5) and [5,9) pass: expected goes 1, then 5, then 9, and 9 is above 8. With 10
  // measures, the final check reports "measures 9 to 10 of the score stand on no staff system".
  void ReadSystems(const json& value, const std::string& at) {
    Array(value, at, "staff systems", 0);
    int expected = 1;  // the measure the next system must start with
    for (std::size_t i = 0; i < value.size(); ++i) {
      const json& item = value[i];
      const std::string itemAt = Child(at, i);
      const int number = static_cast<int>(i) + 1;
      Object(item, itemAt, "a staff system {\"firstMeasure\", \"nextFirstMeasure\", ...}");
      CheckKeys(item, itemAt, Keys({"firstMeasure", "nextFirstMeasure", "staves"}, kSystemFields),
                "a staff system");
      const std::string firstAt = Child(itemAt, "firstMeasure"), nextAt = Child(itemAt, "nextFirstMeasure");
      const int first =
          static_cast<int>(Integer(Required(item, itemAt, "firstMeasure"), firstAt, 1, kMaxNumbered));
      const int next =
          static_cast<int>(Integer(Required(item, itemAt, "nextFirstMeasure"), nextAt, 2, kMaxNumbered + 1));
      // expected starts at 1 and first is at least 1, so this can only be true after one system
      // has been read. That guarantees layout_.systems.back() exists.
      if (first < expected) {
        throw Refusal{firstAt, "system " + std::to_string(number) + " starts at measure " +
                                   std::to_string(first) + ", inside system " + std::to_string(number - 1) +
                                   " (" +
                                   Range("measure", layout_.systems.back().spec.firstMeasure, expected - 1) +
                                   "): staff systems must not overlap"};
      }
      if (first > expected) {
        throw Refusal{firstAt, "system " + std::to_string(number) + " starts at measure " +
                                   std::to_string(first) + ": " + Range("measure", expected, first - 1) +
                                   " " + Stand(expected, first - 1) + " on no system"};
      }
      // At this point first equals expected. So this fires when the previous system already ended
      // at the last measure, or when the score has no measures.
      if (first > measures_) {
        throw Refusal{firstAt, "system " + std::to_string(number) + " starts at measure " +
                                   std::to_string(first) + ", but the score has " +
                                   std::to_string(measures_) + " measures"};
      }
      if (next <= first) {
        throw Refusal{nextAt, "a staff system holds at least one measure: expected a measure above " +
                                  std::to_string(first) + ", found " + std::to_string(next)};
      }
      if (next - 1 > measures_) {
        throw Refusal{nextAt, "system " + std::to_string(number) + " runs to measure " +
                                  std::to_string(next - 1) + ", beyond the score's " +
                                  std::to_string(measures_) + " measures"};
      }
      LayoutSystem system;
      ReadFields(item, itemAt, kSystemFields, LayoutModel::DefaultSystem(), &system.spec);
      system.spec.firstMeasure = static_cast<std::int16_t>(first);
      // A next of 32768 does not fit in int16. It is stored through uint16 as its bit pattern, and
      // the writer casts it back to uint16 to print 32768.
      system.spec.nextFirstMeasure = static_cast<std::int16_t>(static_cast<std::uint16_t>(next));
      const auto staves = item.find("staves");
      // Without its own "staves", a system copies the score's instrument list as it stands after
      // reading "instruments".
      system.staves = staves == item.end() ? layout_.instruments : ReadList(*staves, Child(itemAt, "staves"));
      layout_.systems.push_back(std::move(system));
      expected = next;
    }
    // With no systems at all, this reports every measure from 1 to measures_. An empty "systems"
    // passes only when the score has no measures.
    if (expected <= measures_) {
      throw Refusal{at, Range("measure", expected, measures_) + " of the score " +
                            Stand(expected, measures_) + " on no staff system"};
    }
  }

  // Pages take the systems in order, each taking as many as its "systems" says, and a page may
  // take none. With 5 systems, counts [2, 3] place all of them. Counts [2, 4] are refused at page
  // 2, which "would hold systems 3 to 6".
  void ReadPages(const json& value, const std::string& at) {
    Array(value, at, "pages", 1);
    const int systemCount = layout_.SystemCount();
    int placed = 0;
    std::vector<bool> laidOut;
    for (std::size_t i = 0; i < value.size(); ++i) {
      const json& item = value[i];
      const std::string itemAt = Child(at, i);
      Object(item, itemAt, "a page {\"systems\", ...}");
      CheckKeys(item, itemAt, Keys({"systems", "laidOut"}, kPageFields), "a page");
      const std::string systemsAt = Child(itemAt, "systems");
      const int systems =
          static_cast<int>(Integer(Required(item, itemAt, "systems"), systemsAt, 0, kMaxNumbered));
      if (placed + systems > systemCount) {
        throw Refusal{systemsAt, "page " + std::to_string(i + 1) + " would hold " +
                                     Range("system", placed + 1, placed + systems) + ", but the layout has " +
                                     (systemCount == 0 ? std::string("no staff systems")
                                                       : Range("staff system", 1, systemCount))};
      }
      placed += systems;
      LayoutPage page;
      page.systems = systems;
      ReadFields(item, itemAt, kPageFields, LayoutModel::DefaultPage(), &page.spec);
      const auto laid = item.find("laidOut");
      // A page without "laidOut" counts as laid out.
      laidOut.push_back(laid == item.end() || Boolean(*laid, Child(itemAt, "laidOut")));
      layout_.pages.push_back(page);
    }
    if (placed < systemCount) {
      throw Refusal{at, Range("staff system", placed + 1, systemCount) + " " +
                            Stand(placed + 1, systemCount) + " on no page"};
    }
    // LayOut runs over every page first. Afterwards, pages the file marks as not laid out get
    // firstSystem 0, which is also how the writer derives "laidOut".
    layout_.LayOut(1, layout_.PageCount());
    for (std::size_t i = 0; i < laidOut.size(); ++i) {
      if (!laidOut[i]) layout_.pages[i].spec.firstSystem = 0;
    }
  }

  void ReadMeasureFlags(const json& value, const std::string& at) {
    Array(value, at, "measure flags", 0);
    for (std::size_t i = 0; i < value.size(); ++i) {
      const json& item = value[i];
      const std::string itemAt = Child(at, i);
      Object(item, itemAt, "measure flags {\"measure\", \"flags\"}");
      CheckKeys(item, itemAt, {"measure", "flags"}, "measure flags");
      const std::string measureAt = Child(itemAt, "measure");
      const int measure =
          static_cast<int>(Integer(Required(item, itemAt, "measure"), measureAt, 1, kMaxNumbered));
      if (measure > measures_) {
        throw Refusal{measureAt, "measure " + std::to_string(measure) + " is not in the score (it has " +
                                     std::to_string(measures_) + " measures)"};
      }
      const auto flags = static_cast<std::uint32_t>(
          Integer(Required(item, itemAt, "flags"), Child(itemAt, "flags"), 0, UINT32_MAX));
      // A second entry for the same measure is refused, not overwritten, because emplace does not
      // replace an existing key.
      if (!layout_.measureFlags.emplace(measure, flags).second) {
        throw Refusal{measureAt, "measure " + std::to_string(measure) + " is listed twice"};
      }
    }
  }

  void ReadView(const json& value, const std::string& at) {
    Object(value, at, "a view {\"pageView\", \"page\"}");
    CheckKeys(value, at, {"pageView", "page"}, "a view");
    if (const auto it = value.find("pageView"); it != value.end()) {
      layout_.pageView = Boolean(*it, Child(at, "pageView"));
    }
    // Pages were read earlier, and ReadPages requires at least one. So the range 1 to PageCount is
    // never empty, and a missing "page" means page 1.
    layout_.currentPage = static_cast<int>(Optional(value, at, "page", 1, layout_.PageCount(), 1));
  }

  int measures_;
  LayoutModel layout_;
};

// ---- writing ----------------------------------------------------------------

// Strings are appended to, not prefixed: GCC 12 at -O3 warns of overlapping
// copies (falsely) where a literal is put in front of a temporary string.
std::string Concat(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) text += piece;
  return text;
}

// Returns "\"key\": value" with the value in decimal, with no leading separator.
std::string Field(const char* key, std::int64_t value) {
  std::string text = "\"";
  text += key;
  text += "\": ";
  text += std::to_string(value);
  return text;
}
std::string Flag(const char* key, bool value) {
  std::string text = "\"";
  text += key;
  text += value ? "\": true" : "\": false";
  return text;
}

// ", key: value" for each field of the record.
template <typename Record, std::size_t N>
std::string FieldsJson(const Record& record, const RecordField (&fields)[N]) {
  std::string text;
  for (const RecordField& f : fields) text += ", " + Field(f.key, GetField(&record, f));
  return text;
}

std::string EntryJson(const EDTInstrumentUsed& entry) {
  std::string text = "{";
  text += Field("staff", entry.staff);
  text += ", ";
  text += Field("offset", entry.offset);
  text += ", ";
  text += Field("fallback", entry.fallback);
  return text + "}";
}

std::string ListJson(const std::vector<EDTInstrumentUsed>& list) {
  std::string text = "[";
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i != 0) text += ", ";
    text += EntryJson(list[i]);
  }
  return text + "]";
}

// Items one to a line inside the section.
std::string Lines(const std::vector<std::string>& items) {
  // An empty list stays on one line as "[]".
  if (items.empty()) return "[]";
  std::string text = "[";
  // Items are indented six spaces, and the closing bracket four, nesting under the section's keys,
  // which sit at four spaces.
  for (std::size_t i = 0; i < items.size(); ++i) text += (i == 0 ? "\n      " : ",\n      ") + items[i];
  return text + "\n    ]";
}

}  // namespace

LayoutModel ReadLayoutSection(const nlohmann::json& value, const std::string& at, int measureCount) {
  return SectionReader(measureCount).Read(value, at);
}

// Writes every key, optional ones included, so reading the text back needs none of the reader's
// defaults.
std::string LayoutSectionJson(const LayoutModel& layout) {
  std::vector<std::string> staves, systems, pages, measureFlags;
  for (std::uint16_t flags : layout.staffFlags) staves.push_back(Concat({"{", Field("flags", flags), "}"}));
  for (const LayoutSystem& system : layout.systems) {
    const EDTStaffSystemSpec& s = system.spec;
    systems.push_back(
        Concat({"{", Field("firstMeasure", s.firstMeasure), ", ",
                Field("nextFirstMeasure", static_cast<std::uint16_t>(s.nextFirstMeasure)),
                FieldsJson(s, kSystemFields), ",\n       \"staves\": ", ListJson(system.staves), "}"}));
  }
  for (const LayoutPage& page : layout.pages) {
    pages.push_back(
        Concat({"{", Field("systems", page.systems), ", ", Flag("laidOut", page.spec.firstSystem != 0),
                FieldsJson(page.spec, kPageFields), "}"}));
  }
  for (const auto& [measure, flags] : layout.measureFlags) {
    measureFlags.push_back(Concat({"{", Field("measure", measure), ", ", Field("flags", flags), "}"}));
  }
  // The object opens with a bare "{" and closes with a brace at two spaces, one level above its
  // keys.
  return "{\n    \"staves\": " + Lines(staves) + ",\n    \"instruments\": " + ListJson(layout.instruments) +
         ",\n    \"systems\": " + Lines(systems) + ",\n    \"pages\": " + Lines(pages) +
         ",\n    \"measureFlags\": " + Lines(measureFlags) + ",\n    " + Field("unitCode", layout.unitCode) +
         ", " + Flag("extractedPart", layout.extractedPart) + ", " +
         Flag("avoidCollisions", layout.avoidCollisions) + ",\n    \"view\": {" +
         Flag("pageView", layout.pageView) + ", " + Field("page", layout.currentPage) + "}\n  }";
}

}  // namespace fxhost
