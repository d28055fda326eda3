/*
 * Reads and writes score files as JSON. ParseScore parses the text with repeated keys refused,
 * then ReadTopLevel walks kTopLevelKeys in order; each row's reader checks its section and fills
 * the one Document reached through ReadContext. ScoreToJson walks the same table and calls each
 * row's writer. Every failed check throws a Refusal that carries a JSON pointer place and a
 * message, and readers of nested items put the item's place in front as the refusal passes up.
 * ParseScore turns a refusal, or a syntax error, into a failed Result naming the file, so a
 * section that depends on another must come later in the table.
 */
#include "fxhost/formats/json/score_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "fxhost/base/file_io.h"
#include "fxhost/base/json_checks.h"
#include "fxhost/formats/json/entry_section.h"
#include "fxhost/formats/json/layout_section.h"
#include "fxhost/formats/json/record_section.h"

namespace fxhost {

namespace {

using nlohmann::json;

using json_checks::CheckKeys;
using json_checks::Child;
using json_checks::Describe;
using json_checks::IntegerIn;
using json_checks::Refusal;
using json_checks::Required;

// Narrows an integer that IntegerIn has already held to the int32 range, so the cast cannot wrap;
// an out-of-range value is refused by IntegerIn at place at.
std::int32_t Int32(const json& value, const std::string& at) {
  return static_cast<std::int32_t>(IntegerIn(value, at, std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max()));
}

// ---- "measures" ----------------------------------------------------------

bool AllDigits(std::string_view text) {
  // Empty text is refused, so "/4" and "3/" fail as time signatures.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// N/D: N beats of a 1/D whole note; a whole note is 4096 EDU.
std::int32_t TimeSignatureDuration(const std::string& text, const std::string& at) {
  // The text as a JSON string, quoted and escaped, so every message shows the input as it stood in
  // the file.
  const std::string quoted = json(text).dump();
  const auto slash = text.find('/');
  const std::string_view beats = std::string_view(text).substr(0, slash);
  const std::string_view unit =
      slash == std::string::npos ? std::string_view() : std::string_view(text).substr(slash + 1);
  // Both sides must be non-empty runs of digits; a sign, a space, a second slash or no slash at
  // all ends up here.
  if (slash == std::string::npos || !AllDigits(beats) || !AllDigits(unit)) {
    throw Refusal{at, quoted + " is not a time signature \"N/D\" such as \"3/4\", nor a duration in EDU"};
  }
  constexpr std::uint64_t kMaxEdu = std::numeric_limits<std::int32_t>::max();
  // Longer digit strings are too long a measure anyway; this keeps the parse in range.
  const std::uint64_t n = beats.size() > 12 ? kMaxEdu + 1 : std::stoull(std::string(beats));
  // A beat of four or more digits cannot be an allowed one, so it becomes 0 and is refused below;
  // three digits still admit leading zeros, so "3/004" reads as 4.
  const std::uint64_t d = unit.size() > 3 ? 0 : std::stoull(std::string(unit));
  if (n < 1) throw Refusal{at, quoted + ": a measure needs at least 1 beat"};
  // d & (d - 1) is zero only for powers of two: 8 & 7 is 0, while 6 & 5 is 4 and is refused.
  if (d < 1 || d > 64 || (d & (d - 1)) != 0) {
    throw Refusal{
        at, quoted + ": the beat must be 1, 2, 4, 8, 16, 32 or 64 (a whole note divided by a power of two)"};
  }
  // 4096 is a multiple of every allowed beat, so the duration is a whole number of EDU.
  const std::uint64_t edu = n * (4096 / d);
  // For example "3/4" gives 3 * 1024 = 3072 and "7/8" gives 7 * 512 = 3584; n is at most
  // 999999999999 here, so n times 4096 stays far below the uint64 limit and the comparison is
  // exact.
  if (edu > kMaxEdu) {
    throw Refusal{at, quoted + " is too long: a measure lasts at most 2147483647 EDU"};
  }
  return static_cast<std::int32_t>(edu);
}

// Holds by reference the document that every section reader fills, so a section read later sees
// what earlier ones added.
struct ReadContext {
  Document& document;
};

void ReadMeasures(const json& value, const std::string& at, ReadContext& context) {
  if (!value.is_array()) {
    throw Refusal{
        at, "expected an array of measures (durations in EDU or time signatures such as \"3/4\"), found " +
                Describe(value)};
  }
  // The count is checked before the loop, so an overlong list is refused without walking its
  // items.
  if (value.size() > static_cast<std::size_t>(Document::kMaxMeasures)) {
    throw Refusal{at, std::to_string(value.size()) + " measures: a score has at most " +
                          std::to_string(Document::kMaxMeasures)};
  }
  for (std::size_t i = 0; i < value.size(); ++i) {
    const json& measure = value[i];
    const std::string itemAt = Child(at, i);
    std::int32_t duration = 0;
    if (measure.is_string()) {
      duration = TimeSignatureDuration(measure.get<std::string>(), itemAt);
    } else if (measure.is_number_integer()) {
      // A plain integer is the duration itself, and 0 is allowed here, unlike a time signature,
      // which needs at least one beat.
      duration =
          static_cast<std::int32_t>(IntegerIn(measure, itemAt, 0, std::numeric_limits<std::int32_t>::max()));
    } else {
      throw Refusal{
          itemAt,
          "expected a duration in EDU (an integer from 0 to 2147483647) or a time signature such as "
          "\"3/4\", found " +
              Describe(measure)};
    }
    context.document.AppendMeasure(duration);
  }
}

std::optional<std::string> WriteMeasures(const Document& document) {
  // An empty score still writes an empty array, and this writer never returns none, so the
  // required key is present in every written file.
  if (document.MeasureCount() == 0) return "[]";
  std::string text = "[";
  for (int m = 1; m <= document.MeasureCount(); ++m) {
    // A line break comes before measures 1, 17, 33 and so on, so sixteen durations share a line
    // and later ones follow a space after the comma.
    text += (m - 1) % 16 == 0 ? "\n    " : " ";
    text += std::to_string(document.MeasureDuration(m));
    if (m < document.MeasureCount()) text += ",";
  }
  return text + "\n  ]";
}

// ---- "tempo" -------------------------------------------------------------

void ReadTempo(const json& value, const std::string& at, ReadContext& context) {
  if (!value.is_array()) throw Refusal{at, "expected an array of tempo records, found " + Describe(value)};
  // The only keys passed to CheckKeys for a tempo record; "base" is among them but is not required
  // below.
  static const std::vector<std::string_view> kKeys{"measure", "position", "tempo", "base"};
  // Starts at 0, below every allowed measure, so the first record passes the order check; equal
  // measures pass too, so one measure can hold several records.
  std::int64_t previousMeasure = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const json& item = value[i];
    // Places inside the record are written from the record on ("/measure",
    // short enough to cost no allocation) and the record's own place put in
    // front only for a refusal: a score may hold a million records.
    try {
      // Places inside the try are relative to the record, "" standing for the record itself; the
      // catch below puts the record's place in front.
      if (!item.is_object()) {
        throw Refusal{"", "expected a tempo record {\"measure\", \"position\", \"tempo\", \"base\"}, found " +
                              Describe(item)};
      }
      CheckKeys(item, "", kKeys);
      // Measures 1 to 65535 fit the uint16 owner cast below exactly; a measure past the score's
      // last one is not refused.
      const std::int64_t measure = IntegerIn(Required(item, "", "measure"), "/measure", 1, 65535);
      EDTTempo record{};
      record.position = Int32(Required(item, "", "position"), "/position");
      record.realTempo = Int32(Required(item, "", "tempo"), "/tempo");
      const auto base = item.find("base");
      // A missing base reads as 1000, and WriteTempo always writes base out.
      record.base = base != item.end() ? Int32(*base, "/base") : 1000;
      // The order check comes after every field is read, so a record that is both malformed and
      // out of order is refused for its field.
      if (measure < previousMeasure) {
        throw Refusal{"/measure", "tempo records out of order: measure " + std::to_string(measure) +
                                      " comes after measure " + std::to_string(previousMeasure) +
                                      " (list them in measure order)"};
      }
      previousMeasure = measure;
      const auto owner = static_cast<std::uint16_t>(measure);
      // A negative result from InsertTempoRecord is reported as the measure holding more than
      // kMaxRecordsPerOwner records.
      if (context.document.InsertTempoRecord(owner, -1, record) < 0) {
        throw Refusal{"", "measure " + std::to_string(measure) + " has more than " +
                              std::to_string(Document::kMaxRecordsPerOwner) + " tempo records"};
      }
    } catch (Refusal& refusal) {
      // Puts the record's own place in front, turning "/measure" into, say, "/tempo/3/measure",
      // and rethrows the same object, which is why it is caught by non-const reference.
      refusal.place = Child(at, i) + refusal.place;
      throw;
    }
  }
}

std::optional<std::string> WriteTempo(const Document& document) {
  std::string text;
  // Records are written owner by owner in the order TempoOwners and TempoRecords give them, one
  // record to a line, with base always present.
  for (std::uint16_t owner : document.TempoOwners()) {
    for (const EDTTempo& record : document.TempoRecords(owner)) {
      text += text.empty() ? "[\n" : ",\n";
      text += "    {\"measure\": " + std::to_string(owner) +
              ", \"position\": " + std::to_string(record.position) +
              ", \"tempo\": " + std::to_string(record.realTempo) +
              ", \"base\": " + std::to_string(record.base) + "}";
    }
  }
  // A document with no tempo records still writes the key, as an empty array.
  return text.empty() ? "[]" : text + "\n  ]";
}

// ---- "screens" and "menuBar" ----------------------------------------------

// A number of points from low (a whole number) to a million.
double FiniteNumber(const json& value, const std::string& at, double low) {
  if (!value.is_number()) throw Refusal{at, "expected a number, found " + Describe(value)};
  const double number = value.get<double>();
  // The negated comparison refuses NaN as well as values below low, since every comparison with
  // NaN is false; the message casts low to a whole number, so callers pass whole values.
  if (!(number >= low) || number > 1e6) {
    throw Refusal{at, "expected a number from " + std::to_string(static_cast<long long>(low)) +
                          " to 1000000, found " + value.dump()};
  }
  return number;
}

void ReadScreens(const json& value, const std::string& at, ReadContext& context) {
  if (!value.is_array()) throw Refusal{at, "expected an array of screens, found " + Describe(value)};
  if (value.empty()) {
    throw Refusal{at,
                  "no screen: a score that names its screens names at least one (leave out \"screens\" "
                  "for the host's own)"};
  }
  std::vector<DisplaySettings::Screen> screens;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const json& item = value[i];
    const std::string itemAt = Child(at, i);
    if (!item.is_object()) {
      throw Refusal{itemAt,
                    "expected a screen {\"x\", \"y\", \"width\", \"height\"}, found " + Describe(item)};
    }
    CheckKeys(item, itemAt, {"x", "y", "width", "height"});
    DisplaySettings::Screen screen;
    // Corners may lie anywhere within a million points either side of the origin, but width and
    // height must be at least one point.
    screen.x = FiniteNumber(Required(item, itemAt, "x"), Child(itemAt, "x"), -1e6);
    screen.y = FiniteNumber(Required(item, itemAt, "y"), Child(itemAt, "y"), -1e6);
    screen.width = FiniteNumber(Required(item, itemAt, "width"), Child(itemAt, "width"), 1);
    screen.height = FiniteNumber(Required(item, itemAt, "height"), Child(itemAt, "height"), 1);
    screens.push_back(screen);
  }
  // The display settings are copied, changed and stored back whole, so a menu bar height read
  // under its own key is kept whichever of the two keys is read first.
  DisplaySettings display = context.document.Display();
  display.screens = std::move(screens);
  context.document.SetDisplay(display);
}

std::optional<std::string> WriteScreens(const Document& document) {
  // Screens that were never set leave the key out of the written file.
  if (!document.Display().screens) return std::nullopt;
  std::string text;
  for (const auto& screen : *document.Display().screens) {
    text += text.empty() ? "[\n" : ",\n";
    text += "    {\"x\": " + json(screen.x).dump() + ", \"y\": " + json(screen.y).dump() +
            ", \"width\": " + json(screen.width).dump() + ", \"height\": " + json(screen.height).dump() + "}";
  }
  return text.empty() ? "[]" : text + "\n  ]";
}

void ReadMenuBar(const json& value, const std::string& at, ReadContext& context) {
  DisplaySettings display = context.document.Display();
  // A height of 0 is allowed here, unlike a screen's width or height.
  display.menuBarHeight = FiniteNumber(value, at, 0);
  context.document.SetDisplay(display);
}

std::optional<std::string> WriteMenuBar(const Document& document) {
  if (!document.Display().menuBarHeight) return std::nullopt;
  return json(*document.Display().menuBarHeight).dump();
}

// ---- "layout" --------------------------------------------------------------

void ReadLayout(const json& value, const std::string& at, ReadContext& context) {
  // The measure count is passed so that the layout can be checked against the measures already
  // read, which relies on "measures" coming earlier in kTopLevelKeys.
  context.document.SetLayout(ReadLayoutSection(value, at, context.document.MeasureCount()));
}

// A score whose layout is the default one leaves it out.
std::optional<std::string> WriteLayout(const Document& document) {
  if (!document.HasOwnLayout()) return std::nullopt;
  return LayoutSectionJson(document.Layout());
}

// ---- the top level -------------------------------------------------------

// Every top-level key, read and written in this order. A new key is one row.
struct TopLevelKey {
  std::string_view name;
  // A required key missing from the file is refused; a missing optional key is skipped and its
  // reader is not called.
  bool required;
  void (*read)(const json& value, const std::string& at, ReadContext& context);
  std::optional<std::string> (*write)(const Document& document);  // the value's JSON text; none: left out
};
// The lambdas capture nothing, so they convert to the plain function pointers the struct holds,
// and the array can stay constexpr.
constexpr TopLevelKey kTopLevelKeys[] = {
    {"measures", true, &ReadMeasures, &WriteMeasures},
    {"tempo", false, &ReadTempo, &WriteTempo},
    {"records", false,
     [](const json& value, const std::string& at, ReadContext& context) {
       ReadRecordSection(value, at, context.document);
     },
     &WriteRecordSection},
    {"entries", false,
     [](const json& value, const std::string& at, ReadContext& context) {
       ReadEntrySection(value, at, context.document);
     },
     &WriteEntrySection},
    {"screens", false, &ReadScreens, &WriteScreens},
    {"menuBar", false, &ReadMenuBar, &WriteMenuBar},
    {"layout", false, &ReadLayout, &WriteLayout},  // after "measures", which it is checked against
};

void ReadTopLevel(const json& root, ReadContext& context) {
  if (!root.is_object())
    throw Refusal{"", "expected an object with \"measures\" and \"tempo\", found " + Describe(root)};
  std::vector<std::string_view> names;
  for (const TopLevelKey& k : kTopLevelKeys) names.push_back(k.name);
  // Every key in the file is checked against the table's names before any section is read.
  CheckKeys(root, "", names);
  for (const TopLevelKey& k : kTopLevelKeys) {
    auto it = root.find(k.name);
    if (it == root.end()) {
      // Only "measures" is marked required, so this refusal can only name it.
      if (k.required) throw Refusal{"", "missing key \"" + std::string(k.name) + "\""};
      continue;
    }
    // Each section gets its own place, such as "/tempo", on which its refusals build.
    k.read(*it, Child("", k.name), context);
  }
}

// A score file names the place of a repeated key.
Refusal RepeatedKey(const std::string& pointer, const std::string& key) {
  // Passed to ParseChecked so that a repeated key comes back as a Refusal at its pointer, in the
  // same form as every other check.
  return Refusal{pointer, "key " + json(key).dump() + " appears twice"};
}

}  // namespace

Result<Document> ParseScore(std::string_view text, const std::string& name) {
  Document document;
  try {
    const json root = json_checks::ParseChecked(text, &RepeatedKey);
    ReadContext context{document};
    ReadTopLevel(root, context);
  } catch (const json::parse_error& error) {
    // A JSON syntax error becomes a refusal placed by line and column, so both kinds of failure
    // give one message form.
    return Fail(json_checks::Message(name, json_checks::SyntaxRefusal(error)));
  } catch (const Refusal& refusal) {
    return Fail(json_checks::Message(name, refusal));
  }
  // Reached only when every section read without a refusal; on failure the partly filled document
  // is dropped.
  return document;
}

Result<Document> ReadScoreFile(const std::string& path) {
  Result<std::string> text = ReadFileCapped(path, kMaxScoreBytes);
  // A failed read is passed on unchanged and nothing is parsed.
  if (!text) return text.failure();
  // The path serves as the name that every message begins with.
  return ParseScore(*text, path);
}

std::string ScoreToJson(const Document& document) {
  std::string text = "{";
  for (const TopLevelKey& k : kTopLevelKeys) {
    const std::optional<std::string> value = k.write(document);
    if (!value) continue;
    // A text of size 1 holds only the opening brace, so the first written key gets no comma.
    text += text.size() == 1 ? "\n  " : ",\n  ";
    text += json(std::string(k.name)).dump() + ": " + *value;
  }
  return text + "\n}\n";
}

Status WriteScoreFile(const Document& document, const std::string& path) {
  return WriteFileReplacing(path, ScoreToJson(document));
}

}  // namespace fxhost
