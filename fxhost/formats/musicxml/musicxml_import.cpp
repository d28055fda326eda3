#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

#include "fxhost/base/file_io.h"
#include "fxhost/base/terminal_text.h"
#include "fxhost/formats/musicxml/content_probe.h"
#include "fxhost/formats/musicxml/layout_import.h"
#include "fxhost/formats/musicxml/musicxml_score.h"
#include "fxhost/formats/musicxml/mxl_archive.h"
#include "fxhost/formats/musicxml/playback_marks.h"
#include "fxhost/formats/musicxml/source_score.h"
#include "fxhost/formats/musicxml/tempo_value.h"
#include "fxhost/formats/musicxml/warning_list.h"

namespace fxhost::musicxml {

// ---- SourceScore -----------------------------------------------------------

std::size_t SourceScore::ElementOffset(const pugi::xml_node& node) const {
  const std::ptrdiff_t name = node.offset_debug();
  return name > 0 ? static_cast<std::size_t>(name) - 1 : 0;
}

std::size_t SourceScore::ValueOffset(const pugi::xml_attribute& attribute) const {
  const char* value = attribute.value();
  if (value >= parsed.data() && value <= parsed.data() + parsed.size()) {
    return static_cast<std::size_t>(value - parsed.data());
  }
  return std::string::npos;  // an empty value the parser did not keep in place
}

std::string SourceScore::Line(std::size_t offset) const {
  offset = std::min(offset, text.size());
  if (line_starts_.empty()) {
    return "line " + std::to_string(1 + std::count(text.begin(),
                                                   text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
  }
  const auto after = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
  return "line " + std::to_string(after - line_starts_.begin());
}

void SourceScore::IndexLines() {
  line_starts_.assign(1, 0);
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    line_starts_.push_back(at + 1);
  }
}

ImportedScore::ImportedScore() = default;
ImportedScore::ImportedScore(ImportedScore&&) noexcept = default;
ImportedScore& ImportedScore::operator=(ImportedScore&&) noexcept = default;
ImportedScore::~ImportedScore() = default;

Fraction NoteQuarters(const pugi::xml_node& note, const Fraction& written, const Fraction& divisions) {
  const pugi::xml_node modification = note.child("time-modification");
  if (!modification) return written;
  const auto actual = ParseDecimal(modification.child_value("actual-notes"));
  const auto normal = ParseDecimal(modification.child_value("normal-notes"));
  int dots = 0;
  for (pugi::xml_node dot = note.child("dot"); dot; dot = dot.next_sibling("dot")) ++dots;
  static const std::map<std::string_view, Fraction> kTypes = {
      {"maxima", Fraction(32, 1)}, {"long", Fraction(16, 1)},   {"breve", Fraction(8, 1)},
      {"whole", Fraction(4, 1)},   {"half", Fraction(2, 1)},    {"quarter", Fraction(1, 1)},
      {"eighth", Fraction(1, 2)},  {"16th", Fraction(1, 4)},    {"32nd", Fraction(1, 8)},
      {"64th", Fraction(1, 16)},   {"128th", Fraction(1, 32)},  {"256th", Fraction(1, 64)},
      {"512th", Fraction(1, 128)}, {"1024th", Fraction(1, 256)}};
  const auto type = kTypes.find(note.child_value("type"));
  if (!actual || !normal || type == kTypes.end() || !(*actual > Fraction()) || !(*normal > Fraction())) {
    return written;
  }
  const Fraction dotted = Fraction::Whole(2) - Fraction(1, std::int64_t{1} << std::min(dots, 8));
  const Fraction exact = type->second * dotted * *normal / *actual;
  const Fraction off = (exact < written ? written - exact : exact - written) * divisions;
  return off < Fraction::Whole(1) ? exact : written;
}

namespace {

// Why a file was refused: a place in it and what is wrong there.
struct Refusal {
  std::string place;
  std::string what;
};

// ---- what a measure holds --------------------------------------------------

// The length of a time signature in quarters: the sum of its beats over its
// beat type, for each pair (<beats>3+2</beats> counts 5). Empty for none,
// senza misura, or what cannot be read.
std::optional<Fraction> TimeSignatureQuarters(const pugi::xml_node& time) {
  std::optional<Fraction> total;
  for (pugi::xml_node beats = time.child("beats"); beats; beats = beats.next_sibling("beats")) {
    const pugi::xml_node type = beats.next_sibling("beat-type");
    if (!type) return std::nullopt;
    const auto beatType = ParseDecimal(type.child_value());
    if (!beatType || !(*beatType > Fraction())) return std::nullopt;
    Fraction count;
    std::string_view text = beats.child_value();
    for (std::size_t start = 0; start <= text.size();) {
      const std::size_t plus = std::min(text.find('+', start), text.size());
      const auto part = ParseDecimal(text.substr(start, plus - start));
      if (!part || *part < Fraction()) return std::nullopt;
      count = count + *part;
      start = plus + 1;
    }
    const Fraction quarters = count * Fraction::Whole(4) / *beatType;
    total = total ? *total + quarters : quarters;
  }
  return total;
}

// The quarters of a <metronome>'s beat: its unit, lengthened by its dots.
std::optional<Fraction> BeatUnitQuarters(std::string_view unit, int dots) {
  static const std::map<std::string_view, Fraction> kUnits = {
      {"maxima", Fraction(32, 1)}, {"long", Fraction(16, 1)},   {"breve", Fraction(8, 1)},
      {"whole", Fraction(4, 1)},   {"half", Fraction(2, 1)},    {"quarter", Fraction(1, 1)},
      {"eighth", Fraction(1, 2)},  {"16th", Fraction(1, 4)},    {"32nd", Fraction(1, 8)},
      {"64th", Fraction(1, 16)},   {"128th", Fraction(1, 32)},  {"256th", Fraction(1, 64)},
      {"512th", Fraction(1, 128)}, {"1024th", Fraction(1, 256)}};
  const auto it = kUnits.find(unit);
  if (it == kUnits.end()) return std::nullopt;
  // Each dot adds half of what the one before added: 2 - 1/2^dots of the unit.
  const Fraction dotted = Fraction::Whole(2) - Fraction(1, std::int64_t{1} << std::min(dots, 8));
  return it->second * dotted;
}

// Quarters per minute of a metronome mark with one beat unit and a count
// (not a metric modulation, which has two units and no count).
std::optional<Fraction> MetronomeQuartersPerMinute(const pugi::xml_node& metronome) {
  const pugi::xml_node unit = metronome.child("beat-unit");
  const pugi::xml_node perMinute = metronome.child("per-minute");
  if (!unit || !perMinute) return std::nullopt;
  int dots = 0;
  for (pugi::xml_node dot = unit.next_sibling(); dot && std::strcmp(dot.name(), "beat-unit-dot") == 0;
       dot = dot.next_sibling()) {
    ++dots;
  }
  const auto quarters = BeatUnitQuarters(unit.child_value(), dots);
  const auto count = ParseDecimal(perMinute.child_value());
  if (!quarters || !count || !(*count > Fraction())) return std::nullopt;
  return *count * *quarters;
}

pugi::xml_node PlayingMetronome(const pugi::xml_node& direction) {
  for (pugi::xml_node type : direction.children("direction-type")) {
    for (pugi::xml_node metronome : type.children("metronome")) {
      if (MetronomeQuartersPerMinute(metronome)) return metronome;
    }
  }
  return {};
}

// ---- the walk --------------------------------------------------------------

struct Candidate {
  int measureIndex = 0;  // 0-based
  Fraction position;     // quarters from the measure's start
  std::int64_t realTempo = 0;
  SourceScore::Mark mark;
  std::size_t sequence = 0;
};

struct MeasureContent {
  Fraction length;  // the furthest point reached, in quarters
  bool timed = false;
};

class Importer {
 public:
  Importer(SourceScore& source, WarningList& warnings) : s_(source), warnings_(warnings) {}

  void Run();
  std::unique_ptr<Document> MakeDocument();
  // The beat of each measure's time signature, in EDU; 0 where none says.
  const std::vector<std::int32_t>& BeatLengths() const { return beat_lengths_; }

 private:
  Refusal At(const pugi::xml_node& node, std::string what) const {
    return Refusal{s_.Line(s_.ElementOffset(node)) + " (" + Where() + ")", std::move(what)};
  }
  void Warn(const pugi::xml_node& node, const std::string& what) {
    warnings_.Add(s_.name + ": " + s_.Line(s_.ElementOffset(node)) + " (" + Where() + "): " + what);
  }
  // Names from the file are quoted short and escaped: a warning is one line
  // however long or strange the name.
  std::string Where() const {
    std::string where = "part " + TerminalExcerpt(part_id_);
    if (measure_index_ >= 0) {
      where += ", measure " + TerminalExcerpt(measure_number_);
      if (measure_number_ != std::to_string(measure_index_ + 1)) {
        where += " (#" + std::to_string(measure_index_ + 1) + ")";
      }
    }
    return where;
  }

  Fraction Duration(const pugi::xml_node& holder);
  Fraction NoteDuration(const pugi::xml_node& note);
  void WalkPart(const pugi::xml_node& part, std::size_t partIndex);
  void WalkMeasure(const pugi::xml_node& measure, MeasureContent& content);
  void TakeChild(const pugi::xml_node& child, Fraction& cursor, bool& timed);
  void TakeAttributes(const pugi::xml_node& attributes);
  void TakeDirection(const pugi::xml_node& direction, Fraction at);
  void TakeSound(const pugi::xml_node& sound, const Fraction& at, bool metronomePlays,
                 const pugi::xml_node& markElement);
  void AddCandidate(const pugi::xml_node& node, const Fraction& at, const Fraction& qpm,
                    const SourceScore::Mark& mark);

  SourceScore& s_;
  WarningList& warnings_;
  std::vector<MeasureContent> contents_;
  std::vector<std::optional<Fraction>> time_signatures_;  // in force, first part
  std::vector<Candidate> candidates_;
  std::string part_id_;
  int measure_index_ = -1;
  std::size_t part_index_ = 0;
  std::string measure_number_;
  std::optional<Fraction> divisions_;
  std::optional<Fraction> time_signature_;
  std::int32_t beat_length_ = 0;
  std::vector<std::int32_t> beat_lengths_;  // EDU, first part; 0 where no time signature says
};

Fraction Importer::Duration(const pugi::xml_node& holder) {
  const pugi::xml_node node = holder.child("duration");
  if (!node) throw At(holder, "<" + std::string(holder.name()) + "> without a <duration>");
  const auto value = ParseDecimal(node.child_value());
  if (!value || *value < Fraction()) {
    throw At(node, "duration \"" + TerminalExcerpt(node.child_value()) +
                       "\" is not a number of divisions 0 or more");
  }
  if (!divisions_) {
    // Engravers read such a file rather than refuse it; one division a
    // quarter is the reading of the fewest assumptions. The writer counts
    // the measure in the same divisions.
    Warn(node, "a duration before any <divisions> says how long a quarter is; taken as 1 division a quarter");
    divisions_ = Fraction::Whole(1);
    if (part_index_ == 0 && measure_index_ >= 0) {
      s_.measures[static_cast<std::size_t>(measure_index_)].divisions = divisions_;
    }
  }
  return *value / *divisions_;
}

Fraction Importer::NoteDuration(const pugi::xml_node& note) {
  const Fraction written = Duration(note);
  return NoteQuarters(note, written, *divisions_);
}

void Importer::TakeAttributes(const pugi::xml_node& attributes) {
  if (const pugi::xml_node divisions = attributes.child("divisions")) {
    const auto value = ParseDecimal(divisions.child_value());
    if (!value || !(*value > Fraction())) {
      throw At(divisions, "divisions \"" + TerminalExcerpt(divisions.child_value()) +
                              "\": a quarter must have a positive number of divisions");
    }
    if (*value > Fraction::Whole(kMaxDivisions)) {
      throw At(divisions,
               "divisions \"" + TerminalExcerpt(divisions.child_value()) + "\": more than " +
                   std::to_string(kMaxDivisions) +
                   " divisions a quarter, far finer than any score needs (an EDU is 1/1024 quarter)");
    }
    divisions_ = *value;
  }
  if (const pugi::xml_node time = attributes.child("time")) {
    time_signature_ = TimeSignatureQuarters(time);
    // The beat the measure counts in: the first beat type, when it is a
    // whole note divided by a power of two.
    beat_length_ = 0;
    if (const auto type = ParseDecimal(time.child("beat-type").child_value()); type && type->IsInteger()) {
      const std::int64_t t = type->numerator();
      if (t >= 1 && t <= 64 && (t & (t - 1)) == 0) beat_length_ = static_cast<std::int32_t>(4096 / t);
    }
  }
}

void Importer::AddCandidate(const pugi::xml_node& node, const Fraction& at, const Fraction& qpm,
                            const SourceScore::Mark& mark) {
  const std::int64_t real = RealTempoFromQuartersPerMinute(qpm);
  if (real < 1 || real > 0x7FFFFFFF) {
    Warn(node, "a tempo of " +
                   std::to_string(qpm.numerator() / std::max<std::int64_t>(qpm.denominator(), 1)) +
                   " quarters per minute is out of the host's range; it was left out");
    return;
  }
  candidates_.push_back(Candidate{measure_index_, at, real, mark, candidates_.size()});
}

void Importer::TakeSound(const pugi::xml_node& sound, const Fraction& at, bool metronomePlays,
                         const pugi::xml_node& markElement) {
  const pugi::xml_attribute tempo = sound.attribute("tempo");
  if (!tempo) return;
  const auto qpm = ParseDecimal(tempo.value());
  if (!qpm || !(*qpm > Fraction())) {
    Warn(sound, "tempo=\"" + TerminalExcerpt(tempo.value()) + "\" is not a positive number; it was left out");
    return;
  }
  AddCandidate(sound, at, *qpm, SourceScore::Mark{markElement, metronomePlays});
}

void Importer::TakeDirection(const pugi::xml_node& direction, Fraction at) {
  // An offset moves what the direction plays only when it says so.
  if (const pugi::xml_node offset = direction.child("offset");
      offset && std::string_view(offset.attribute("sound").value()) == "yes" && divisions_) {
    if (const auto value = ParseDecimal(offset.child_value())) at = at + *value / *divisions_;
  }
  const pugi::xml_node metronome = PlayingMetronome(direction);
  const pugi::xml_node sound = direction.child("sound");
  if (sound && sound.attribute("tempo")) {
    const std::size_t before = candidates_.size();
    TakeSound(sound, at, static_cast<bool>(metronome), sound);
    if (candidates_.size() > before || !metronome) return;
  }
  if (!metronome) return;
  AddCandidate(metronome, at, *MetronomeQuartersPerMinute(metronome), SourceScore::Mark{direction, true});
}

void Importer::WalkMeasure(const pugi::xml_node& measure, MeasureContent& content) {
  Fraction cursor, furthest;
  bool timed = false;
  for (pugi::xml_node child = measure.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    try {
      TakeChild(child, cursor, timed);
    } catch (const TimeOverflow&) {
      throw At(child, "a duration too large to add up (absurd <duration> or <divisions>)");
    }
    // No measure a score can hold is this long; past it, a sum is refused
    // here, where the element that made it is known.
    if (Fraction::Whole(std::int64_t{1} << 62) < cursor) {
      throw At(child, "a duration too large to add up (absurd <duration> or <divisions>)");
    }
    if (furthest < cursor) furthest = cursor;
  }
  if (content.length < furthest) content.length = furthest;
  content.timed = content.timed || timed;
}

void Importer::TakeChild(const pugi::xml_node& child, Fraction& cursor, bool& timed) {
  const std::string_view name = child.name();
  if (name == "note") {
    if (child.child("grace")) return;  // takes no time of its own
    const Fraction duration = NoteDuration(child);
    timed = true;
    // A chord note sounds with the note before it: the cursor has already moved.
    if (!child.child("chord")) cursor = cursor + duration;
  } else if (name == "backup") {
    cursor = cursor - Duration(child);
    // Less than a division past the start is the rounding of tuplets read exactly.
    if (cursor < Fraction() && divisions_ && !((Fraction() - cursor) * *divisions_ < Fraction::Whole(1))) {
      Warn(child, "<backup> goes back past the start of the measure; taken as going back to its start");
    }
    if (cursor < Fraction()) cursor = Fraction();
  } else if (name == "forward") {
    cursor = cursor + Duration(child);
    timed = true;
  } else if (name == "attributes") {
    TakeAttributes(child);
  } else if (name == "direction") {
    TakeDirection(child, cursor);
  } else if (name == "sound") {
    TakeSound(child, cursor, false, child);
  }
}

void Importer::WalkPart(const pugi::xml_node& part, std::size_t partIndex) {
  part_id_ = part.attribute("id").value();
  part_index_ = partIndex;
  divisions_.reset();
  time_signature_.reset();
  beat_length_ = 0;
  measure_index_ = -1;
  std::size_t count = 0;
  for (pugi::xml_node measure : part.children("measure")) {
    ++measure_index_;
    measure_number_ = measure.attribute("number").value();
    if (partIndex == 0) {
      if (s_.measures.size() >= static_cast<std::size_t>(Document::kMaxMeasures)) {
        throw At(measure, "more than " + std::to_string(Document::kMaxMeasures) + " measures");
      }
      s_.measures.push_back(SourceScore::Measure{measure, divisions_, 0});
      contents_.emplace_back();
    } else if (static_cast<std::size_t>(measure_index_) >= s_.measures.size()) {
      Warn(measure, "this part has more measures than the first part (" + std::to_string(s_.measures.size()) +
                        "); the rest of it was not read");
      return;
    }
    WalkMeasure(measure, contents_[static_cast<std::size_t>(measure_index_)]);
    if (partIndex == 0) {
      time_signatures_.push_back(time_signature_);
      beat_lengths_.push_back(beat_length_);
    }
    ++count;
  }
  if (partIndex > 0 && count < s_.measures.size()) {
    measure_index_ = -1;
    Warn(part, "this part has " + std::to_string(count) + " measures, the first part " +
                   std::to_string(s_.measures.size()));
  }
}

void Importer::Run() {
  const pugi::xml_node root = s_.tree.document_element();
  const std::string_view rootName = root.name();
  if (rootName == "score-timewise") {
    throw Refusal{s_.Line(s_.ElementOffset(root)),
                  "timewise MusicXML is not supported; convert it to partwise (for example with the "
                  "MusicXML schema's timepart.xsl) or export it partwise from its program"};
  }
  if (rootName != "score-partwise") {
    throw Refusal{s_.Line(s_.ElementOffset(root)),
                  "the root element is <" + TerminalExcerpt(rootName) + ">, not a MusicXML <score-partwise>"};
  }
  std::size_t partIndex = 0;
  for (pugi::xml_node part : root.children("part")) WalkPart(part, partIndex++);
  if (partIndex == 0) throw Refusal{s_.Line(s_.ElementOffset(root)), "the score has no <part>"};
  if (s_.measures.empty()) {
    throw Refusal{s_.Line(s_.ElementOffset(root.child("part"))), "the first part has no <measure>"};
  }

  constexpr std::int64_t kMaxEdu = 0x7FFFFFFF;
  std::int64_t scoreLength = 0;
  for (std::size_t i = 0; i < s_.measures.size(); ++i) {
    measure_index_ = static_cast<int>(i);
    measure_number_ = s_.measures[i].node.attribute("number").value();
    part_id_ = s_.measures[i].node.parent().attribute("id").value();
    const MeasureContent& content = contents_[i];
    std::int64_t edu = 0;
    if (content.timed) {
      edu = QuartersToEdu(content.length);
    } else if (time_signatures_[i]) {
      edu = QuartersToEdu(*time_signatures_[i]);
    }
    if (edu > kMaxEdu || (scoreLength += edu) > kMaxEdu * 1024) {
      throw At(s_.measures[i].node,
               "the measure lasts " + std::to_string(edu) + " EDU, more than a score can hold");
    }
    if (edu == 0 && content.timed && content.length > Fraction()) {
      Warn(s_.measures[i].node,
           "the measure's notes last less than one EDU (1/1024 quarter); it has no length");
    } else if (edu == 0) {
      Warn(s_.measures[i].node, "the measure has no length (no timed notes and no time signature)");
    }
    s_.measures[i].duration = static_cast<std::int32_t>(edu);
  }
}

std::unique_ptr<Document> Importer::MakeDocument() {
  auto document = std::make_unique<Document>();
  for (const SourceScore::Measure& measure : s_.measures) document->AppendMeasure(measure.duration);

  // Each mark's place in EDU; a mark at (or past) a measure's end belongs to
  // the measure that follows. A measure of no length keeps a mark written at
  // its start inside it (its start is its end): the mark is in the score,
  // not past its end, and a record there reads back where it was.
  const int count = static_cast<int>(s_.measures.size());
  struct Placed {
    int measure;
    std::int64_t position;
    const Candidate* candidate;
  };
  std::vector<Placed> placed;
  placed.reserve(candidates_.size());
  for (const Candidate& c : candidates_) {
    int measure = c.measureIndex + 1;
    std::int64_t position = std::max<std::int64_t>(0, QuartersToEdu(c.position));
    const auto passes = [&] {
      const std::int32_t length = s_.measures[static_cast<std::size_t>(measure) - 1].duration;
      return position > length || (position == length && !(length == 0 && measure == c.measureIndex + 1));
    };
    while (measure <= count && passes()) {
      position -= s_.measures[static_cast<std::size_t>(measure) - 1].duration;
      ++measure;
    }
    placed.push_back(Placed{measure, position, &c});
  }
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return a.measure != b.measure ? a.measure < b.measure : a.position < b.position;
  });
  // One record for marks of one value at one place (the same mark in several parts).
  std::map<std::tuple<int, std::int64_t, std::int64_t>, std::size_t> seen;
  for (const Placed& p : placed) {
    const auto [it, fresh] =
        seen.try_emplace({p.measure, p.position, p.candidate->realTempo}, s_.records.size());
    if (!fresh) {
      s_.records[it->second].marks.push_back(p.candidate->mark);
      continue;
    }
    s_.records.push_back(
        SourceScore::Record{p.measure,
                            static_cast<std::int32_t>(std::min<std::int64_t>(p.position, 0x7FFFFFFF)),
                            static_cast<std::int32_t>(p.candidate->realTempo),
                            {p.candidate->mark}});
  }
  for (const SourceScore::Record& r : s_.records) {
    if (document->InsertTempoRecord(static_cast<std::uint16_t>(r.measure), -1,
                                    EDTTempo{r.position, r.realTempo, 1000}) < 0) {
      warnings_.Add(s_.name + ": measure #" + std::to_string(r.measure) +
                    " has more tempo marks than the host can hold; the rest were left out");
    }
  }
  return document;
}

// ---- the text --------------------------------------------------------------

std::string ParseErrorPlace(const SourceScore& s, const pugi::xml_parse_result& result) {
  const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
  const std::size_t lineStart = s.text.rfind('\n', offset == 0 ? 0 : offset - 1);
  const std::size_t column = offset - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
  return s.Line(offset) + ", column " + std::to_string(column);
}

// A file of tiny elements parses into far more memory than its bytes (a
// node for every "<a/>"); the markup is counted before the tree is built.
// A large ordinary score has one '<' in about 16 bytes, so this allows a
// score of the largest size read at the ordinary density.
constexpr std::size_t kMaxMarkup = kMaxScoreBytes / 16;

// The offset of the first '<' past the cap, or npos.
std::size_t PastMarkupCap(const std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
    if (++count > kMaxMarkup) return at;
  }
  return std::string::npos;
}

// What the tree parser lets pass but XML forbids: a second root element,
// text after the root, and an attribute given twice (readers differ on which
// value counts, so a score would play differently in each).
std::optional<Refusal> CheckWellFormed(const SourceScore& s) {
  bool root = false;
  for (pugi::xml_node top = s.tree.first_child(); top; top = top.next_sibling()) {
    if (top.type() == pugi::node_element) {
      if (root) {
        return Refusal{s.Line(s.ElementOffset(top)),
                       "a second root element <" + TerminalExcerpt(top.name()) +
                           ">; an XML file holds one (is this two files joined?)"};
      }
      root = true;
    } else if (top.type() == pugi::node_pcdata || top.type() == pugi::node_cdata) {
      return Refusal{s.Line(static_cast<std::size_t>(std::max<std::ptrdiff_t>(top.offset_debug(), 0))),
                     "text after the root element"};
    }
  }
  // The walk stays inside the tree library; only elements with two or more
  // attributes are looked at here.
  struct TwiceFinder : pugi::xml_tree_walker {
    std::vector<std::string_view> names;
    pugi::xml_node node;
    std::string_view twice;
    bool for_each(pugi::xml_node& visited) override {
      const pugi::xml_attribute first = visited.first_attribute();
      if (!first || !first.next_attribute()) return true;
      names.clear();
      for (pugi::xml_attribute a = first; a; a = a.next_attribute()) names.emplace_back(a.name());
      std::sort(names.begin(), names.end());
      const auto found = std::adjacent_find(names.begin(), names.end());
      if (found == names.end()) return true;
      node = visited;
      twice = *found;
      return false;
    }
  } finder;
  pugi::xml_node top = s.tree.document_element();
  if (!finder.for_each(top) || !top.traverse(finder)) {
    return Refusal{s.Line(s.ElementOffset(finder.node)), "<" + TerminalExcerpt(finder.node.name()) +
                                                             "> gives the attribute " +
                                                             TerminalExcerpt(finder.twice) + " twice"};
  }
  return std::nullopt;
}

}  // namespace

bool LooksLikeMusicXml(std::string_view bytes) {
  const Result<ScoreContent> content = ProbeScoreContent(bytes, "");
  return content && *content != ScoreContent::kJson;
}

Result<ImportedScore> ImportMusicXml(std::string_view bytes, const std::string& name) {
  auto source = std::make_shared<SourceScore>();
  SourceScore& s = *source;
  s.name = name;
  std::string_view rootBytes = bytes;
  MxlRootFile root;
  if (LooksLikeZip(bytes)) {
    Result<MxlRootFile> read = ReadMxlRootFile(bytes);
    if (!read) return Fail(name + ": " + read.error());
    root = std::move(*read);
    s.compressed = true;
    s.archive.assign(bytes);
    s.rootName = root.name;
    rootBytes = root.bytes;
  }
  const std::string textName = s.compressed ? name + ": " + s.rootName : name;
  // The probe reads the prolog as XML does (the tree parser below would take
  // text before the root element).
  if (Result<ScoreContent> content = ProbeScoreContent(rootBytes, s.compressed ? s.rootName : name);
      !content) {
    return Fail(textName + ": " + content.error());
  } else if (*content != ScoreContent::kMusicXml) {
    return Fail(textName + ": not MusicXML: the file holds no XML root element");
  }
  Result<DecodedText> decoded = DecodeText(rootBytes);
  if (!decoded) return Fail(textName + ": " + decoded.error());
  s.text = std::move(decoded->utf8);
  s.encoding = decoded->encoding;
  s.IndexLines();
  if (const std::size_t past = PastMarkupCap(s.text); past != std::string::npos) {
    return Fail(textName + ": " + s.Line(past) + ": more than " + std::to_string(kMaxMarkup) +
                " elements, comments and other markup, far more than a score holds; refused before reading "
                "it into memory");
  }
  s.parsed = s.text;
  // In place, so that the tree's names and values point into `parsed`, whose
  // offsets are those of `text`. Doctypes, comments and processing
  // instructions are skipped by the tree but stay in the text.
  const pugi::xml_parse_result parsed =
      s.tree.load_buffer_inplace(s.parsed.data(), s.parsed.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) return Fail(textName + ": " + ParseErrorPlace(s, parsed) + ": " + parsed.description());
  if (const std::optional<Refusal> malformed = CheckWellFormed(s)) {
    return Fail(textName + ": " + malformed->place + ": " + malformed->what);
  }

  ImportedScore imported;
  s.name = textName;
  WarningList warnings;
  Importer importer(s, warnings);
  try {
    importer.Run();
    imported.document = importer.MakeDocument();
    ImportLayout(s, *imported.document, imported.warnings);
    imported.document->SetPlayback(ReadPlaybackMarks(s));
    imported.beatLengths = importer.BeatLengths();
  } catch (const Refusal& refusal) {
    return Fail(textName + ": " + refusal.place + ": " + refusal.what);
  } catch (const TimeOverflow&) {
    return Fail(textName + ": durations too large to add up (absurd <duration> or <divisions>)");
  }
  imported.warnings = warnings.Lines();
  for (const SourceScore::Measure& m : s.measures)
    imported.measureNumbers.push_back(m.node.attribute("number").value());
  imported.source = std::move(source);
  return imported;
}

Result<ImportedScore> ReadMusicXmlFile(const std::string& path) {
  Result<std::string> bytes = ReadFileCapped(path, kMaxScoreBytes);
  if (!bytes) return bytes.failure();
  return ImportMusicXml(*bytes, path);
}

}  // namespace fxhost::musicxml
