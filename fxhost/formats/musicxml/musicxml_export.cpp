#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <numeric>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "fxhost/base/terminal_text.h"
#include "fxhost/formats/musicxml/musicxml_score.h"
#include "fxhost/formats/musicxml/mxl_archive.h"
#include "fxhost/formats/musicxml/score_parts.h"
#include "fxhost/formats/musicxml/source_score.h"
#include "fxhost/formats/musicxml/tempo_directions.h"
#include "fxhost/formats/musicxml/tempo_value.h"

namespace fxhost::musicxml {

namespace {

// Programs that play MusicXML keep tempos between these (quarters per minute).
constexpr double kPlayableLow = 5, kPlayableHigh = 999;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

struct Edit {
  std::size_t offset;
  std::size_t erase;
  std::string insert;
};

struct Placed {
  int measure;  // 1-based
  std::int64_t position;
  std::int32_t realTempo;
  std::size_t order;
  DirectionText text;      // what is written for it, around its id
  int number = 0;          // its id's number
  bool rewritten = false;  // written by fxhost before, and written again as it was
  bool printed = false;    // carries a run's printed words or mark
};

// An element of what is inserted to place records: an element written only
// to place them, or a record's direction.
struct Inserted {
  std::string text;
  const Placed* record = nullptr;
};

// A tempo record by measure, position and tempo.
using RecordKey = std::tuple<int, std::int64_t, std::int32_t>;

// Where the walk over a measure's content got to.
struct MeasureWalk {
  std::optional<Fraction> divisions;  // in force at the walk's end
  Fraction cursor;                    // the point of time reached
  Fraction furthest;                  // how far this part's content reaches
};

std::string SoundElement(std::int32_t realTempo) {
  return "<sound tempo=\"" + QuartersPerMinuteText(realTempo) + "\"/>";
}

// The inserted elements as text, each record's direction with the id that
// counts the placing elements just before it (and, for the last, just after);
// the first says so when they open a measure written empty.
std::vector<std::string> Texts(const std::vector<Inserted>& inserted, bool opening = false) {
  std::vector<WrittenId> ids;
  int placing = 0;
  for (const Inserted& element : inserted) {
    if (element.record == nullptr) {
      ++placing;
      continue;
    }
    ids.push_back(WrittenId{element.record->number, placing, 0});
    placing = 0;
  }
  if (!ids.empty()) ids.back().after = placing;
  if (!ids.empty()) ids.front().opened = opening;
  std::vector<std::string> texts;
  std::size_t next = 0;
  for (const Inserted& element : inserted) {
    if (element.record == nullptr) {
      texts.push_back(element.text);
    } else {
      texts.push_back(element.record->text.head + WrittenIdText(ids[next++]) + element.record->text.tail);
    }
  }
  return texts;
}

// A decimal as written in a file: divisions read from one are decimals, and
// are written back exactly and without an exponent, which MusicXML's decimals
// do not allow ("1e-07" would not read back). A value that no decimal of up
// to 18 places holds gets ten significant digits.
std::string DecimalText(const Fraction& value) {
  if (value.IsInteger()) return std::to_string(value.numerator());
  const bool negative = value.numerator() < 0;
  const auto magnitude = static_cast<unsigned __int128>(negative ? -value.numerator() : value.numerator());
  unsigned __int128 scale = 1;  // 10^places
  for (int places = 1; places <= 18; ++places) {
    scale *= 10;
    if (scale % static_cast<unsigned __int128>(value.denominator()) != 0) continue;
    const unsigned __int128 digits =
        magnitude * (scale / static_cast<unsigned __int128>(value.denominator()));
    std::string text;
    for (unsigned __int128 rest = digits; rest > 0 || static_cast<int>(text.size()) <= places; rest /= 10) {
      if (static_cast<int>(text.size()) == places) text.insert(text.begin(), '.');
      text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
    }
    while (text.back() == '0') text.pop_back();
    return (negative ? "-" : "") + text;
  }
  const double number = static_cast<double>(value.numerator()) / static_cast<double>(value.denominator());
  const int places = std::clamp(9 - static_cast<int>(std::floor(std::log10(std::fabs(number)))), 0, 40);
  char text[96];
  std::snprintf(text, sizeof text, "%.*f", places, number);
  std::string trimmed = text;
  while (trimmed.find('.') != std::string::npos && (trimmed.back() == '0' || trimmed.back() == '.')) {
    trimmed.pop_back();
  }
  return trimmed;
}

std::string Duration(const char* element, std::int64_t count) {
  // Appended to, not prefixed (GCC 12 -O3 warns falsely of overlapping copies).
  std::string text = "<";
  text += element;
  text += "><duration>";
  text += std::to_string(count);
  text += "</duration></";
  text += element;
  return text + ">";
}

class Exporter {
 public:
  Exporter(const SourceScore& source, const Document& document, std::size_t part,
           const TempoNotation& notation, std::vector<std::string>& warnings)
      : s_(source), document_(document), part_(part), notation_(notation), warnings_(warnings) {
    starts_.push_back(0);
    for (const SourceScore::Measure& m : s_.measures) starts_.push_back(starts_.back() + m.duration);
  }

  std::string Run();

 private:
  std::int64_t Start(int measure) const { return starts_[static_cast<std::size_t>(measure) - 1]; }
  int MeasureCount() const { return static_cast<int>(s_.measures.size()); }
  std::optional<std::pair<int, std::int64_t>> Place(int owner, std::int64_t position) const;
  std::optional<std::int32_t> TempoInForce(std::int64_t at) const;
  // A record's role in the run's notation, at its place in the score.
  TempoRole RoleAt(const TempoNotation::Record& record,
                   const std::optional<std::pair<int, std::int64_t>>& place) const;

  void StripTempo(const pugi::xml_node& sound);
  void SetTempo(const SourceScore::Mark& mark, std::int32_t realTempo);
  // Elements go one to a line, indented as their new siblings are.
  void InsertBefore(const pugi::xml_node& anchor, const std::vector<std::string>& elements);
  void InsertAtEnd(const pugi::xml_node& element, const std::vector<std::string>& elements);
  void InsertIntoMeasure(const SourceScore::Measure& m, const std::vector<Placed>& records);
  MeasureWalk InsertAtStarts(const SourceScore::Measure& m, const std::vector<Placed>& records,
                             std::vector<bool>& done);

  struct SortedRecords {
    std::vector<Placed> written;  // to write into the file
    std::vector<bool> kept;       // [i]: s_.records[i] is still there
  };
  // What fxhost wrote before comes out, each direction with what placed it;
  // those of records still there are written again.
  void StripOwnDirections();
  void Strip(const pugi::xml_node& element);
  bool Skipped(const pugi::xml_node& node) const { return skipped_.count(node.internal_object()) > 0; }
  bool Own(const SourceScore::Mark& mark) const;
  DirectionText OwnText(const SourceScore::Mark& mark) const;
  // The end of an element's text, past its end tag.
  std::size_t ElementEnd(const pugi::xml_node& element) const;
  // Whether a record of this order is written after the element, a mark of
  // the file's own at the same point of time that plays before it.
  bool PlaysAfter(const pugi::xml_node& element, std::size_t order) const;
  SortedRecords SortRecords();
  void Keep(const SourceScore::Record& record, const std::optional<std::pair<int, std::int64_t>>& place,
            std::size_t order, std::vector<Placed>& written);
  void HideShadowed(std::vector<Placed>& written) const;
  void UpdateGoneMarks(SortedRecords& sorted);
  // The records written at each place, the last last, until a metronome
  // mark takes one.
  using WrittenAt = std::map<std::pair<int, std::int64_t>, std::vector<std::size_t>>;
  void RestateUnderMetronome(const SourceScore::Mark& mark,
                             const std::optional<std::pair<int, std::int64_t>>& place,
                             const std::vector<Placed>& written, WrittenAt& writtenAt,
                             std::vector<bool>& taken);
  void InsertWritten(const std::vector<Placed>& written);
  // What a reader of the receiving part should know: records past its end
  // went into the first part; a hidden part shows none of its marks.
  void WarnOfPart(int outside);
  std::string EditedText();
  // Whether a measure holds nothing but what fxhost takes out: written
  // empty, or opened by fxhost to write into.
  bool WrittenEmpty(const pugi::xml_node& element) const;
  void CloseEmptied();

  std::size_t ValueEnd(std::size_t valueOffset) const {
    const char quote = s_.text[valueOffset - 1];
    return s_.text.find(quote, valueOffset);
  }
  std::string IndentBefore(std::size_t offset) const;
  // The '>' that ends the start tag at start (past quoted attribute values).
  std::size_t StartTagEnd(std::size_t start) const;
  // The end tag that closes the element whose content reaches from (one
  // level deep: the offset of a child's '<' or of the content's start).
  std::size_t EndTag(std::size_t from) const;

  const SourceScore& s_;
  const Document& document_;
  std::size_t part_;  // the part that new records go into
  const TempoNotation& notation_;
  std::vector<std::string>& warnings_;
  std::unordered_set<const void*> skipped_;  // taken out: fxhost's directions and their placing
  std::set<pugi::xml_node> opened_;          // measures fxhost opened, written empty before
  std::unordered_map<const void*, std::size_t>
      marks_played_;                  // the file's marks still there: their record's order
  int next_number_ = 1;               // for a new direction's id
  std::vector<std::int64_t> starts_;  // [m - 1] = EDU from the score's start to measure m; one past the end
  std::vector<std::pair<std::int64_t, std::int32_t>> curve_;  // the records after the run, in playback order
  std::vector<Edit> edits_;
};

// Where playback meets a record: a measure of the score and a position
// inside it; the end of the score counts as the end of the last measure.
std::optional<std::pair<int, std::int64_t>> Exporter::Place(int owner, std::int64_t position) const {
  if (owner < 1 || owner > MeasureCount() + 1 || position < 0) return std::nullopt;
  const std::int64_t at = Start(owner) + position;
  const std::int64_t end = starts_.back();
  if (at > end) return std::nullopt;
  if (at == end) return std::make_pair(MeasureCount(), s_.measures.back().duration + std::int64_t{0});
  // Inside its own measure, or at the start of one of no length, it is
  // written there (a reader keeps a mark at such a start in its measure).
  if (owner <= MeasureCount() &&
      (position < s_.measures[static_cast<std::size_t>(owner) - 1].duration || position == 0)) {
    return std::make_pair(owner, position);
  }
  // The last measure starting at or before `at`: measures of length 0 there are passed over.
  const auto after = std::upper_bound(starts_.begin(), starts_.end() - 1, at);
  const int measure = static_cast<int>(after - starts_.begin());
  return std::make_pair(measure, at - Start(measure));
}

TempoRole Exporter::RoleAt(const TempoNotation::Record& record,
                           const std::optional<std::pair<int, std::int64_t>>& place) const {
  const TempoRole role = RoleOf(notation_, record);
  // Nothing plays after the score's end: a mark there would announce a tempo
  // that never takes hold.
  if (role == TempoRole::kClosing && place && Start(place->first) + place->second >= starts_.back()) {
    return TempoRole::kStep;
  }
  return role;
}

std::optional<std::int32_t> Exporter::TempoInForce(std::int64_t at) const {
  const auto after = std::upper_bound(curve_.begin(), curve_.end(), at,
                                      [](std::int64_t x, const auto& step) { return x < step.first; });
  if (after == curve_.begin()) return std::nullopt;
  return std::prev(after)->second;
}

std::string Exporter::IndentBefore(std::size_t offset) const {
  std::size_t start = offset;
  while (start > 0 && (s_.text[start - 1] == ' ' || s_.text[start - 1] == '\t')) --start;
  if (start == 0 || s_.text[start - 1] != '\n') return {};
  // A file with CRLF line ends keeps them.
  const bool crlf = start >= 2 && s_.text[start - 2] == '\r';
  return (crlf ? "\r\n" : "\n") + s_.text.substr(start, offset - start);
}

void Exporter::StripTempo(const pugi::xml_node& sound) {
  const pugi::xml_attribute tempo = sound.attribute("tempo");
  const std::size_t value = s_.ValueOffset(tempo);
  if (value == std::string::npos) return;
  // Back from the value over the quote, '=' and blanks to the name, and over
  // the blanks before the name.
  std::size_t at = value - 1;
  while (at > 0 && (IsBlank(s_.text[at - 1]) || s_.text[at - 1] == '=')) --at;
  at -= std::strlen("tempo");
  while (at > 0 && IsBlank(s_.text[at - 1])) --at;
  edits_.push_back(Edit{at, ValueEnd(value) + 1 - at, ""});
}

void Exporter::SetTempo(const SourceScore::Mark& mark, std::int32_t realTempo) {
  const std::string qpm = QuartersPerMinuteText(realTempo);
  pugi::xml_node sound =
      std::strcmp(mark.element.name(), "sound") == 0 ? mark.element : mark.element.child("sound");
  if (sound) {
    const pugi::xml_attribute tempo = sound.attribute("tempo");
    const std::size_t value = tempo ? s_.ValueOffset(tempo) : std::string::npos;
    if (value != std::string::npos) {
      edits_.push_back(Edit{value, ValueEnd(value) - value, qpm});
    } else {
      edits_.push_back(Edit{s_.ElementOffset(sound) + 1 + std::strlen("sound"), 0, " tempo=\"" + qpm + "\""});
    }
    return;
  }
  // A direction without <sound>: it goes last, but before <listening>.
  if (const pugi::xml_node listening = mark.element.child("listening")) {
    InsertBefore(listening, {SoundElement(realTempo)});
  } else {
    InsertAtEnd(mark.element, {SoundElement(realTempo)});
  }
}

std::string Joined(const std::vector<std::string>& elements, const std::string& separator) {
  std::string text;
  for (const std::string& element : elements) text += (text.empty() ? "" : separator) + element;
  return text;
}

void Exporter::InsertBefore(const pugi::xml_node& anchor, const std::vector<std::string>& elements) {
  const std::size_t at = s_.ElementOffset(anchor);
  const std::string indent = IndentBefore(at);
  edits_.push_back(Edit{at, 0, Joined(elements, indent) + indent});
}

void Exporter::InsertAtEnd(const pugi::xml_node& element, const std::vector<std::string>& elements) {
  const std::string name = element.name();
  const std::size_t start = s_.ElementOffset(element);
  pugi::xml_node first, last;
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element || Skipped(child)) continue;
    if (!first) first = child;
    last = child;
  }
  std::string indent = first ? IndentBefore(s_.ElementOffset(first)) : std::string();
  if (indent.empty() && !IndentBefore(start).empty()) indent = IndentBefore(start) + "  ";
  const std::string inserted = indent + Joined(elements, indent);
  const std::size_t tagEnd = StartTagEnd(start);
  if (tagEnd == std::string::npos) return;
  // An element written empty (<measure .../>): open it.
  if (s_.text[tagEnd - 1] == '/') {
    edits_.push_back(Edit{tagEnd - 1, 2, ">" + inserted + IndentBefore(start) + "</" + name + ">"});
    return;
  }
  const std::size_t close = EndTag(last ? s_.ElementOffset(last) : tagEnd + 1);
  if (close == std::string::npos) return;
  std::size_t at = close;
  while (at > 0 && IsBlank(s_.text[at - 1])) --at;
  edits_.push_back(Edit{at, 0, inserted});
}

std::size_t Exporter::StartTagEnd(std::size_t start) const {
  const std::string& text = s_.text;
  for (std::size_t at = start + 1; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '"' || c == '\'') {
      at = text.find(c, at + 1);
      if (at == std::string::npos) return at;
    } else if (c == '>') {
      return at;
    }
  }
  return std::string::npos;
}

// Reads the markup as the parser did, so that a "</measure>" in a comment,
// a CDATA section or an attribute value is not taken for the end tag.
std::size_t Exporter::EndTag(std::size_t from) const {
  const std::string& text = s_.text;
  int depth = 1;
  for (std::size_t at = text.find('<', from); at != std::string::npos; at = text.find('<', at + 1)) {
    if (text.compare(at, 4, "<!--") == 0) {
      at = text.find("-->", at + 4);
    } else if (text.compare(at, 9, "<![CDATA[") == 0) {
      at = text.find("]]>", at + 9);
    } else if (text.compare(at, 2, "<?") == 0) {
      at = text.find("?>", at + 2);
    } else if (text.compare(at, 2, "</") == 0) {
      if (--depth == 0) return at;
      at = text.find('>', at);
    } else {
      at = StartTagEnd(at);
      if (at != std::string::npos && text[at - 1] != '/') ++depth;
    }
    if (at == std::string::npos) return at;
  }
  return std::string::npos;
}

std::size_t Exporter::ElementEnd(const pugi::xml_node& element) const {
  const std::size_t tagEnd = StartTagEnd(s_.ElementOffset(element));
  if (tagEnd == std::string::npos) return tagEnd;
  if (s_.text[tagEnd - 1] == '/') return tagEnd + 1;
  const std::size_t close = EndTag(tagEnd + 1);
  if (close == std::string::npos) return close;
  const std::size_t end = s_.text.find('>', close);
  return end == std::string::npos ? end : end + 1;
}

// An element goes with the line it was written on: the line break and
// indent before it go too, as they came in with it.
void Exporter::Strip(const pugi::xml_node& element) {
  const std::size_t start = s_.ElementOffset(element);
  const std::size_t end = ElementEnd(element);
  if (end == std::string::npos) return;
  std::size_t from = start;
  while (from > 0 && (s_.text[from - 1] == ' ' || s_.text[from - 1] == '\t')) --from;
  if (from > 0 && s_.text[from - 1] == '\n') {
    --from;
    if (from > 0 && s_.text[from - 1] == '\r') --from;
  } else {
    from = start;
  }
  edits_.push_back(Edit{from, end - from, ""});
  skipped_.insert(element.internal_object());
}

// The element before or after node among its siblings.
pugi::xml_node ElementSibling(pugi::xml_node node, bool forward) {
  do {
    node = forward ? node.next_sibling() : node.previous_sibling();
  } while (node && node.type() != pugi::node_element);
  return node;
}

// What fxhost writes only to place a direction: a step, or divisions alone.
bool IsPlacing(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  if (name == "backup" || name == "forward") return true;
  if (name != "attributes") return false;
  pugi::xml_node first = node.first_child();
  if (first && first.type() != pugi::node_element) first = ElementSibling(first, true);
  return first && std::strcmp(first.name(), "divisions") == 0 && !ElementSibling(first, true);
}

void Exporter::StripOwnDirections() {
  for (pugi::xml_node part : s_.tree.document_element().children("part")) {
    for (pugi::xml_node measure : part.children("measure")) {
      for (pugi::xml_node direction : measure.children("direction")) {
        const std::optional<WrittenId> id = ParseWrittenId(direction.attribute("id").value());
        if (!id) continue;
        next_number_ = std::max(next_number_, id->number + 1);
        if (id->opened) opened_.insert(measure);
        Strip(direction);
        pugi::xml_node placing = direction;
        for (int i = 0; i < id->before && (placing = ElementSibling(placing, false)) && IsPlacing(placing);
             ++i)
          Strip(placing);
        placing = direction;
        for (int i = 0; i < id->after && (placing = ElementSibling(placing, true)) && IsPlacing(placing); ++i)
          Strip(placing);
      }
    }
  }
}

bool Exporter::Own(const SourceScore::Mark& mark) const {
  const pugi::xml_node direction =
      std::strcmp(mark.element.name(), "direction") == 0 ? mark.element : mark.element.parent();
  return std::strcmp(direction.name(), "direction") == 0 && Skipped(direction);
}

DirectionText Exporter::OwnText(const SourceScore::Mark& mark) const {
  const pugi::xml_node direction =
      std::strcmp(mark.element.name(), "direction") == 0 ? mark.element : mark.element.parent();
  const std::size_t start = s_.ElementOffset(direction);
  const std::size_t value = s_.ValueOffset(direction.attribute("id"));
  const std::size_t end = ElementEnd(direction);
  return DirectionText{s_.text.substr(start, value - start),
                       s_.text.substr(ValueEnd(value), end - ValueEnd(value))};
}

bool Exporter::PlaysAfter(const pugi::xml_node& element, std::size_t order) const {
  const auto mark = marks_played_.find(element.internal_object());
  return mark != marks_played_.end() && mark->second < order;
}

// A step's stop: a record's point of time in the measure, or the measure's end.
struct Stop {
  Fraction target;
  const Placed* record;  // null: the measure's end
};

// Whether the steps go anywhere: some stop lies away from the one before it
// (the first from where the walk ended).
bool Moves(const std::vector<Stop>& stops, Fraction at) {
  bool moves = false;
  for (const Stop& stop : stops) {
    moves = moves || !(stop.target == at);
    at = stop.target;
  }
  return moves;
}

// The divisions the steps are counted in, and whether each step is rounded
// to them.
struct StepCount {
  Fraction used;
  bool rounded = false;
};

// The steps must be whole numbers of divisions; where they are not, the
// divisions are refined for the steps (and restored after them). No more
// divisions than a reader takes (kMaxDivisions): past them (fine or
// fractional divisions in the file, or a walk that ended between divisions of
// many sizes, as where a measure changes them through the primes), the steps
// are counted in whole divisions of at least kFineDivisions a quarter, each
// rounded to the nearest: at most an eighth of an EDU off, so that it reads
// back at the same EDU.
constexpr std::int64_t kFineDivisions = 4 * kEduPerQuarter;

StepCount StepDivisions(const std::vector<Stop>& stops, Fraction at, const Fraction& base) {
  const Fraction cap = Fraction::Whole(kMaxDivisions);
  Fraction used = base;
  try {
    for (const Stop& stop : stops) {
      const Fraction count = (stop.target < at ? at - stop.target : stop.target - at) * used;
      if (!count.IsInteger()) used = used * Fraction::Whole(count.denominator());
      if (cap < used) break;
      at = stop.target;
    }
    if (!used.IsInteger() && !(cap < used)) used = used * Fraction::Whole(used.denominator());
  } catch (const TimeOverflow&) {
    used = cap + Fraction::Whole(1);  // no divisions a reader takes count these steps exactly
  }
  if (!(cap < used)) return StepCount{used, false};
  // The file's own divisions where they are whole and fine enough: then no
  // <divisions> need be written around the steps.
  const Fraction fine = Fraction::Whole(kFineDivisions);
  return StepCount{base.IsInteger() && !(base < fine) ? base : fine, true};
}

// The elements that step from where the walk ended to each stop in turn,
// with each record's sound at its stop.
std::vector<Inserted> StepElements(const std::vector<Stop>& stops, const MeasureWalk& walk, bool stepped) {
  const Fraction base = walk.divisions.value_or(Fraction::Whole(1));
  const StepCount count = StepDivisions(stops, walk.cursor, base);
  const Fraction& used = count.used;
  // A stop as a whole number of the divisions used from where the walk ended.
  // The walk's whole quarters are taken apart from the rest, so that no
  // product holds both a long measure and the fine denominator of a walk
  // through many divisions.
  const Fraction wholeQuarters = Fraction::Whole(walk.cursor.Floor());
  const Fraction walked = (walk.cursor - wholeQuarters) * used;
  auto counted = [&](const Fraction& target) {
    const Fraction steps = (target - wholeQuarters) * used - walked;
    return count.rounded ? steps.RoundHalfUp() : steps.numerator();
  };
  // A step's duration needs divisions in force: refined ones, or, in a part
  // that has given none yet, those the steps were counted in.
  std::vector<Inserted> tail;
  if (!(used == base) || (!walk.divisions && stepped))
    tail.push_back({"<attributes><divisions>" + DecimalText(used) + "</divisions></attributes>"});
  std::int64_t at = 0;
  for (const Stop& stop : stops) {
    const std::int64_t to = counted(stop.target);
    if (to < at) tail.push_back({Duration("backup", at - to)});
    if (at < to) tail.push_back({Duration("forward", to - at)});
    if (stop.record != nullptr) tail.push_back({std::string(), stop.record});
    at = to;
  }
  // Restored also where the part had given none: a later duration is read
  // as one division a quarter, as if none were given.
  if (!(used == base)) {
    tail.push_back({"<attributes><divisions>" + DecimalText(base) + "</divisions></attributes>"});
  }
  return tail;
}

// Walks the receiving part's measure, putting each record before the first
// element that starts at its point of time; marks those it placed as done.
MeasureWalk Exporter::InsertAtStarts(const SourceScore::Measure& m, const std::vector<Placed>& records,
                                     std::vector<bool>& done) {
  MeasureWalk walk{m.divisions, Fraction(), Fraction()};
  // A record that plays after a mark of the file at its point of time goes
  // after that mark, as readers play the last one they meet.
  auto takeDue = [&](const pugi::xml_node& anchor) {
    std::vector<Inserted> due;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (!done[i] && EduToQuarters(records[i].position) == walk.cursor &&
          !PlaysAfter(anchor, records[i].order)) {
        due.push_back({std::string(), &records[i]});
        done[i] = true;
      }
    }
    if (!due.empty()) InsertBefore(anchor, Texts(due));
  };
  auto duration = [&](const pugi::xml_node& holder) {
    const auto value = ParseDecimal(holder.child("duration").child_value());
    return value && walk.divisions ? *value / *walk.divisions : Fraction();
  };
  for (pugi::xml_node child = m.node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element || Skipped(child)) continue;
    const std::string_view name = child.name();
    // A tempo before the measure's attributes would come before its divisions
    // and time signature, so a mark at the measure's start goes after them;
    // nor does one go between the notes of a chord.
    const bool chordNote = name == "note" && child.child("chord");
    if (name != "attributes" && name != "print" && !chordNote) takeDue(child);
    const bool timedNote = name == "note" && !child.child("grace") && !chordNote;
    if (timedNote) {
      walk.cursor =
          walk.cursor + (walk.divisions ? NoteQuarters(child, duration(child), *walk.divisions) : Fraction());
      walk.furthest = std::max(walk.furthest, walk.cursor);
    } else if (name == "forward") {
      walk.cursor = walk.cursor + duration(child);
      walk.furthest = std::max(walk.furthest, walk.cursor);
    } else if (name == "backup") {
      walk.cursor = std::max(Fraction(), walk.cursor - duration(child));
    } else if (name == "attributes") {
      if (const auto d = ParseDecimal(child.child("divisions").child_value()); d && *d > Fraction())
        walk.divisions = *d;
    }
  }
  return walk;
}

// Puts records (positions in EDU inside the measure, in order) into the
// measure: each before the first element that starts at its
// point of time; the rest after the last element, reached by <backup> or
// <forward> from where the measure's content ends.
void Exporter::InsertIntoMeasure(const SourceScore::Measure& m, const std::vector<Placed>& records) {
  std::vector<bool> done(records.size(), false);
  const MeasureWalk walk = InsertAtStarts(m, records, done);
  // The stops of the steps: each record left, then, where this part's content
  // ends before the measure does (a measure as long as its time signature
  // says, with no timed content of its own), the measure's end: a step that
  // ends short of it would shorten the measure.
  std::vector<Stop> stops;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!done[i]) stops.push_back(Stop{EduToQuarters(records[i].position), &records[i]});
  }
  const bool stepped = Moves(stops, walk.cursor);
  const Fraction at = stops.empty() ? walk.cursor : stops.back().target;
  const Fraction length = EduToQuarters(m.duration);
  if (stepped && walk.furthest < length && at < length) stops.push_back(Stop{length, nullptr});
  const std::vector<Inserted> tail = StepElements(stops, walk, stepped);
  if (!tail.empty()) InsertAtEnd(m.node, Texts(tail, WrittenEmpty(m.node)));
}

std::string RecordPlace(std::uint16_t owner, const EDTTempo& record) {
  return "measure #" + std::to_string(owner) + " at " + std::to_string(record.position) + " EDU";
}

// The records now, sorted into those read from the file (matched one to one
// by measure, position and tempo) and those to write; the curve of them all.
Exporter::SortedRecords Exporter::SortRecords() {
  // The file's records of each key, in the file's order, and how many of them are matched.
  std::map<RecordKey, std::pair<std::vector<std::size_t>, std::size_t>> imported;
  for (std::size_t i = 0; i < s_.records.size(); ++i) {
    const SourceScore::Record& r = s_.records[i];
    imported[{r.measure, r.position, r.realTempo}].first.push_back(i);
  }
  SortedRecords sorted;
  sorted.kept.assign(s_.records.size(), false);
  std::size_t order = 0, unplayable = 0;
  std::string firstUnplayable;
  for (std::uint16_t owner : document_.TempoOwners()) {
    for (const EDTTempo& record : document_.TempoRecords(owner)) {
      const auto key =
          std::make_tuple(static_cast<int>(owner), std::int64_t{record.position}, record.realTempo);
      const auto place = Place(owner, record.position);
      if (auto it = imported.find(key); it != imported.end() && it->second.second < it->second.first.size()) {
        const std::size_t index = it->second.first[it->second.second++];
        sorted.kept[index] = true;
        Keep(s_.records[index], place, order, sorted.written);
      } else if (record.realTempo <= 0) {
        warnings_.push_back("the tempo record of " + RecordPlace(owner, record) + " has no positive tempo (" +
                            std::to_string(record.realTempo) +
                            "); MusicXML cannot say it, so it was not written");
      } else if (!place) {
        warnings_.push_back("the tempo record of " + RecordPlace(owner, record) +
                            " lies outside the score; MusicXML has no place for it, so it was not written");
      } else {
        const TempoRole role = RoleAt({owner, record.position, record.realTempo}, place);
        sorted.written.push_back(Placed{place->first, place->second, record.realTempo, order,
                                        TempoDirection(role, record.realTempo, notation_), next_number_++});
        sorted.written.back().printed = role != TempoRole::kStep;
        const double qpm = QuartersPerMinute(record.realTempo);
        if ((qpm < kPlayableLow - 0.001 || qpm > kPlayableHigh) && unplayable++ == 0) {
          firstUnplayable = RecordPlace(owner, record) + ", " + QuartersPerMinuteText(record.realTempo);
        }
      }
      if (place) curve_.emplace_back(Start(place->first) + place->second, record.realTempo);
      ++order;
    }
  }
  if (unplayable > 0) {
    warnings_.push_back(
        std::to_string(unplayable) + " tempo record" + (unplayable == 1 ? "" : "s") +
        " written lie outside the 5 to 999 quarters per minute that programs such as MuseScore "
        "play (the first: " +
        firstUnplayable + ")");
  }
  std::stable_sort(curve_.begin(), curve_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  HideShadowed(sorted.written);
  return sorted;
}

// A record still there: the file's own marks of it stay as they are and
// play before what comes after it at its place; what fxhost wrote for it is
// written again.
void Exporter::Keep(const SourceScore::Record& record,
                    const std::optional<std::pair<int, std::int64_t>>& place, std::size_t order,
                    std::vector<Placed>& written) {
  bool ownDirection = false;
  for (const SourceScore::Mark& mark : record.marks) {
    if (!Own(mark)) {
      const pugi::xml_node parent = mark.element.parent();
      marks_played_[(std::strcmp(parent.name(), "measure") == 0 ? mark.element : parent).internal_object()] =
          order;
      continue;
    }
    if (!place) continue;
    const pugi::xml_node direction =
        std::strcmp(mark.element.name(), "direction") == 0 ? mark.element : mark.element.parent();
    const std::optional<WrittenId> id = ParseWrittenId(direction.attribute("id").value());
    // One of the run's records that it wrote again as it was: notated as the run's.
    const TempoNotation::Record key{record.measure, record.position, record.realTempo};
    DirectionText text = InRun(notation_, record.measure, record.position)
                             ? TempoDirection(RoleAt(key, place), record.realTempo, notation_)
                             : OwnText(mark);
    Placed placed{place->first, place->second, record.realTempo, order, std::move(text), id ? id->number : 0};
    placed.rewritten = true;
    written.push_back(std::move(placed));
    ownDirection = true;
  }
  // A run that opens on a mark of the file's own, at its very tempo, keeps
  // that mark as it is; its word is printed beside it, in a direction of
  // fxhost's that plays the same tempo, so a reader takes both for one record.
  const TempoNotation::Record key{record.measure, record.position, record.realTempo};
  if (place && !ownDirection && RoleOf(notation_, key) == TempoRole::kOpening) {
    Placed placed{place->first,
                  place->second,
                  record.realTempo,
                  order,
                  TempoDirection(TempoRole::kOpening, record.realTempo, notation_),
                  next_number_++};
    placed.printed = true;
    written.push_back(std::move(placed));
  }
}

// A mark fxhost printed before that a later record at its place now
// overrides would show a tempo that does not play: it is hidden.
void Exporter::HideShadowed(std::vector<Placed>& written) const {
  std::map<std::pair<int, std::int64_t>, std::size_t> lastOrder;
  for (const Placed& p : written) {
    std::size_t& last = lastOrder[{p.measure, p.position}];
    last = std::max(last, p.order);
  }
  for (Placed& p : written) {
    if (!p.rewritten || lastOrder[{p.measure, p.position}] == p.order) continue;
    const std::string text = p.text.head + p.text.tail;
    if (text.find("<words") == std::string::npos && text.find("<metronome>") == std::string::npos) continue;
    p.text = TempoDirection(TempoRole::kStep, p.realTempo, notation_);
  }
}

// Records read from the file that are gone: their marks lose their tempo.
void Exporter::UpdateGoneMarks(SortedRecords& sorted) {
  // A metronome mark takes the last record written at its place; looked up
  // by place, not searched, so that a mark in every measure costs no more
  // than the marks.
  WrittenAt writtenAt;
  // What fxhost wrote before, and what a run prints, keeps its own direction:
  // the mark restates the tempo in force instead, which is the same.
  for (std::size_t i = 0; i < sorted.written.size(); ++i) {
    if (!sorted.written[i].rewritten && !sorted.written[i].printed)
      writtenAt[{sorted.written[i].measure, sorted.written[i].position}].push_back(i);
  }
  std::vector<bool> taken(sorted.written.size(), false);
  for (std::size_t i = 0; i < s_.records.size(); ++i) {
    if (sorted.kept[i]) continue;
    const SourceScore::Record& r = s_.records[i];
    const auto place = Place(r.measure, r.position);
    for (const SourceScore::Mark& mark : r.marks) {
      if (Own(mark)) continue;  // gone with its direction
      if (!mark.metronomePlays) {
        StripTempo(mark.element);
        continue;
      }
      RestateUnderMetronome(mark, place, sorted.written, writtenAt, taken);
    }
  }
  // What the marks took is not written again.
  std::vector<Placed> left;
  left.reserve(sorted.written.size());
  for (std::size_t i = 0; i < sorted.written.size(); ++i) {
    if (!taken[i]) left.push_back(sorted.written[i]);
  }
  sorted.written = std::move(left);
}

// A metronome mark plays unless a sound tempo says otherwise: it takes the
// record written at its place, if any (playback follows the last of several),
// or else restates the tempo in force there.
void Exporter::RestateUnderMetronome(const SourceScore::Mark& mark,
                                     const std::optional<std::pair<int, std::int64_t>>& place,
                                     const std::vector<Placed>& written, WrittenAt& writtenAt,
                                     std::vector<bool>& taken) {
  std::optional<std::int32_t> tempo;
  if (place) {
    if (auto found = writtenAt.find(*place); found != writtenAt.end() && !found->second.empty()) {
      tempo = written[found->second.back()].realTempo;
      taken[found->second.back()] = true;
      found->second.pop_back();
    }
  }
  if (!tempo && place) tempo = TempoInForce(Start(place->first) + place->second);
  if (tempo) {
    SetTempo(mark, *tempo);
  } else {
    warnings_.push_back(s_.name + ": " + s_.Line(s_.ElementOffset(mark.element)) +
                        ": the metronome mark still sets the tempo for other programs (no tempo is in force "
                        "there to replace it with)");
  }
}

void Exporter::InsertWritten(const std::vector<Placed>& written) {
  if (written.empty()) return;
  const PartMeasures part = MeasuresOfPart(s_, part_);
  std::map<int, std::vector<Placed>> byMeasure;
  for (const Placed& p : written) byMeasure[p.measure].push_back(p);
  int outside = 0;
  for (auto& [measure, records] : byMeasure) {
    std::stable_sort(records.begin(), records.end(),
                     [](const Placed& a, const Placed& b) { return a.position < b.position; });
    const auto index = static_cast<std::size_t>(measure) - 1;
    if (index >= part.measures.size() - part.missing) outside += static_cast<int>(records.size());
    InsertIntoMeasure(part.measures[index], records);
  }
  WarnOfPart(outside);
}

// The file's text with the edits made, in order of their offsets.
std::string Exporter::EditedText() {
  // At one offset what is inserted comes before what is taken out there.
  std::stable_sort(edits_.begin(), edits_.end(), [](const Edit& a, const Edit& b) {
    return a.offset != b.offset ? a.offset < b.offset : a.erase == 0 && b.erase > 0;
  });
  std::string text;
  text.reserve(s_.text.size() + edits_.size() * 32);
  std::size_t copied = 0;
  for (const Edit& edit : edits_) {
    if (edit.offset < copied) continue;  // overlaps an edit already made
    text.append(s_.text, copied, edit.offset - copied);
    text += edit.insert;
    copied = edit.offset + edit.erase;
  }
  text.append(s_.text, copied, std::string::npos);
  return text;
}

std::string PartText(std::size_t index, const PartName& part) {
  return "part " + std::to_string(index + 1) + " (" + TerminalExcerpt(part.id) +
         (part.name.empty() ? std::string() : ", \"" + TerminalExcerpt(part.name) + "\"") + ")";
}

void Exporter::WarnOfPart(int outside) {
  const std::vector<PartName> parts = ListParts(s_);
  if (part_ >= parts.size()) return;
  if (outside > 0) {
    warnings_.push_back(std::to_string(outside) + " tempo record" + (outside == 1 ? " lies" : "s lie") +
                        " past the last measure of " + PartText(part_, parts[part_]) +
                        "; written into the first part instead");
  }
  if (parts[part_].shown) return;
  std::string advice;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].shown) {
      advice = "; the top part shown is " + PartText(i, parts[i]);
      break;
    }
  }
  warnings_.push_back(PartText(part_, parts[part_]) +
                      " prints none of its staves, so engravers show no tempo marks written into it" +
                      advice);
}

std::string Exporter::Run() {
  StripOwnDirections();
  SortedRecords sorted = SortRecords();
  UpdateGoneMarks(sorted);
  InsertWritten(sorted.written);
  CloseEmptied();
  return EditedText();
}

bool Exporter::WrittenEmpty(const pugi::xml_node& element) const {
  const std::size_t tagEnd = StartTagEnd(s_.ElementOffset(element));
  if (tagEnd == std::string::npos) return false;
  if (s_.text[tagEnd - 1] == '/') return true;
  if (opened_.count(element) == 0) return false;
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && !Skipped(child)) return false;
  }
  return true;
}

// A measure that fxhost opened to write into and that holds nothing else
// now is written empty again, as it was, unless something new goes into it.
void Exporter::CloseEmptied() {
  for (const pugi::xml_node& measure : opened_) {
    if (!WrittenEmpty(measure)) continue;
    const std::size_t tagEnd = StartTagEnd(s_.ElementOffset(measure));
    const std::size_t end = ElementEnd(measure);
    if (tagEnd == std::string::npos || end == std::string::npos || s_.text[tagEnd - 1] == '/') continue;
    const bool filled = std::any_of(edits_.begin(), edits_.end(), [&](const Edit& edit) {
      return !edit.insert.empty() && edit.offset > tagEnd && edit.offset < end;
    });
    if (!filled) edits_.push_back(Edit{tagEnd, end - tagEnd, "/>"});
  }
}

}  // namespace

Result<ExportedScore> ExportMusicXml(const SourceScore& source, const Document& document, bool compressed,
                                     std::size_t part, const TempoNotation& notation) {
  ExportedScore exported;
  Exporter exporter(source, document, part, notation, exported.warnings);
  std::string text;
  try {
    text = exporter.Run();
  } catch (const TimeOverflow&) {
    // The importer refuses what cannot be counted; this is the last guard.
    return Fail(source.name + ": a tempo record's place cannot be counted in the file's divisions");
  }
  std::string bytes = EncodeText(text, source.encoding);
  if (!compressed) {
    exported.bytes = std::move(bytes);
    return exported;
  }
  Result<std::string> archive = source.compressed ? ReplaceMxlRootFile(source.archive, source.rootName, bytes)
                                                  : NewMxlArchive("score.musicxml", bytes);
  if (!archive) return archive.failure();
  exported.bytes = std::move(*archive);
  return exported;
}

}  // namespace fxhost::musicxml
