#include "fxhost/formats/musicxml/score_parts.h"

#include <string_view>

#include "fxhost/formats/musicxml/musicxml_score.h"

namespace fxhost::musicxml {

namespace {

std::string FoldedBlanks(std::string_view text) {
  std::string folded;
  bool blank = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      blank = true;
      continue;
    }
    if (blank && !folded.empty()) folded += ' ';
    blank = false;
    folded += c;
  }
  return folded;
}

// Hidden where the part's first measure marks every one of its staves not
// printed: engravers then draw nothing of it, nor what is attached to it.
bool Shown(const pugi::xml_node& part) {
  const pugi::xml_node attributes = part.child("measure").child("attributes");
  if (!attributes) return true;
  const auto staves = ParseDecimal(attributes.child_value("staves"));
  const std::int64_t count =
      staves && staves->IsInteger() && staves->numerator() > 0 ? staves->numerator() : 1;
  std::int64_t hidden = 0;
  for (pugi::xml_node details : attributes.children("staff-details")) {
    if (std::string_view(details.attribute("print-object").value()) != "no") continue;
    // Without a number the details speak for every staff of the part.
    if (!details.attribute("number")) return false;
    ++hidden;
  }
  return hidden < count;
}

}  // namespace

std::vector<PartName> ListParts(const SourceScore& source) {
  const pugi::xml_node root = source.tree.document_element();
  std::vector<PartName> parts;
  for (pugi::xml_node part : root.children("part")) {
    const char* id = part.attribute("id").value();
    const pugi::xml_node declared = root.child("part-list").find_child_by_attribute("score-part", "id", id);
    parts.push_back(PartName{id, FoldedBlanks(declared.child_value("part-name")), Shown(part)});
  }
  return parts;
}

PartMeasures MeasuresOfPart(const SourceScore& source, std::size_t part) {
  PartMeasures result;
  if (part == 0) {
    result.measures = source.measures;
    return result;
  }
  pugi::xml_node node = source.tree.document_element().child("part");
  for (std::size_t i = 0; node && i < part; ++i) node = node.next_sibling("part");
  // Divisions as the reader counted them: the last given before the measure,
  // or one a quarter from the measure whose duration came before any.
  std::optional<Fraction> divisions;
  pugi::xml_node measure = node ? node.child("measure") : pugi::xml_node();
  for (const SourceScore::Measure& first : source.measures) {
    if (!measure) {
      result.measures.push_back(first);
      ++result.missing;
      continue;
    }
    SourceScore::Measure m{measure, divisions, first.duration};
    for (pugi::xml_node child = measure.first_child(); child; child = child.next_sibling()) {
      const std::string_view name = child.name();
      if (name == "attributes") {
        if (const auto d = ParseDecimal(child.child("divisions").child_value()); d && *d > Fraction())
          divisions = *d;
      } else if (!divisions && child.child("duration") &&
                 (name == "backup" || name == "forward" || (name == "note" && !child.child("grace")))) {
        divisions = Fraction::Whole(1);
        m.divisions = divisions;
      }
    }
    result.measures.push_back(m);
    measure = measure.next_sibling("measure");
  }
  return result;
}

}  // namespace fxhost::musicxml
