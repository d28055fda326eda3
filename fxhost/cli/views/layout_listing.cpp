/*
 * Renders a LayoutSurvey of a score's pages and staff systems in two forms: a fixed-width text
 * table and a JSON document. Both walk the survey's pageList and systemList in order. Each page or
 * system whose result is not kLayoutOk is shown with its error code and LayoutResultText in place
 * of its layout figures. The JSON form also carries the score name, the host version and the
 * survey's counts and options, and SystemJson builds the object for each system.
 */
#include "fxhost/cli/views/layout_listing.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace fxhost::cli {

namespace {

using nlohmann::json;

std::string YesNo(bool value) { return value ? "yes" : "no"; }

// Collapses equal ends to one number: Span(4, 4) is '4' and Span(2, 5) is '2-5'.
std::string Span(int first, int last) {
  return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

std::string Slots(const FTX_LAYOUTINFO& info) {
  if (info.firstVisibleSlot == 0xFFFF) return "-";
  return Span(info.firstVisibleSlot, info.lastVisibleSlot);
}

json SystemJson(const SystemSurvey& s) {
  const FTX_LAYOUTINFO& i = s.info;
  json staves = json::array();
  for (const StaffSurvey& staff : s.staves) {
    // Staves are listed for every system, failed or not, since they come from the survey's own
    // staff list rather than from the layout info.
    staves.push_back(
        {{"slot", staff.slot}, {"staff", staff.staff}, {"offset", staff.offset}, {"hidden", staff.hidden}});
  }
  json system = {{"system", s.system}, {"result", s.result}, {"pageOfSystem", s.page}};
  // A failed system keeps only its number, result, page, error text and staves. The layout fields
  // of its info are left out.
  if (s.result != kLayoutOk) {
    system["error"] = LayoutResultText(s.result);
    system["staves"] = staves;
    return system;
  }
  system.update({{"firstMeasure", i.firstMeasure},
                 {"lastMeasure", i.lastMeasure},
                 {"measureCount", i.measureCount},
                 {"list", i.list},
                 {"visibleStaves", i.visibleStaves},
                 {"firstVisibleSlot", i.firstVisibleSlot},
                 {"lastVisibleSlot", i.lastVisibleSlot},
                 {"height", i.height},
                 {"span", i.span},
                 {"top", i.top},
                 {"bottom", i.bottom},
                 {"left", i.left},
                 {"right", i.right},
                 {"distance", i.distance},
                 {"percent", i.percent},
                 {"keepsWidth", i.keepsWidth},
                 {"percentApplies", i.percentApplies},
                 {"measureFlag", i.measureFlag},
                 {"page", i.page},
                 {"pageWidth", i.pageWidth},
                 {"pageHeight", i.pageHeight},
                 {"pagePercent", i.pagePercent},
                 {"pagePercentApplies", i.pagePercentApplies},
                 {"pageMarginTop", i.pageMarginTop},
                 {"pageMarginLeft", i.pageMarginLeft},
                 {"pageMarginRight", i.pageMarginRight},
                 {"pageMarginBottom", i.pageMarginBottom},
                 {"pageInnerWidth", i.pageInnerWidth},
                 {"pageInnerHeight", i.pageInnerHeight},
                 {"pageFirstSystem", i.pageFirstSystem},
                 {"pageSystemCount", i.pageSystemCount},
                 {"pageLastSystem", i.pageLastSystem},
                 {"pageOffset", i.pageOffset},
                 {"staves", staves}});
  return system;
}

}  // namespace

void PrintLayoutTable(std::ostream& out, const LayoutSurvey& survey) {
  out << "Measures " << survey.measures << ", staff systems " << survey.systems << ", pages " << survey.pages
      << ", staves " << survey.staves << ", instruments " << survey.visibleInstruments << " visible of "
      << survey.instruments << "\n";
  out << "Unit style " << survey.unitStyle << ", extracted part " << YesNo(survey.extractedPart)
      << ", avoid collisions " << YesNo(survey.avoidCollisions) << "\n";
  // Any non-zero pageView counts as page view, and only then is the current page shown.
  out << "Window: "
      << (survey.pageView != 0 ? "page view, page " + std::to_string(survey.currentPage)
                               : std::string("scroll view"))
      << "\n\n";

  out << "Page  Systems\n";
  for (const PageSurvey& p : survey.pageList) {
    char line[96];
    // A page with an error shows the code and its text. Otherwise a page whose first and last
    // system are both 0 prints 'none', and any other page prints its span of systems.
    if (p.result != kLayoutOk) {
      std::snprintf(line, sizeof line, "%4d  error %d: %s\n", p.page, p.result, LayoutResultText(p.result));
    } else if (p.firstSystem == 0 && p.lastSystem == 0) {
      std::snprintf(line, sizeof line, "%4d  none\n", p.page);
    } else {
      std::snprintf(line, sizeof line, "%4d  %s\n", p.page, Span(p.firstSystem, p.lastSystem).c_str());
    }
    out << line;
  }

  out << "\nSystem  Page  Measures     Visible  Slots   Height   Span    Top  Bottom   Left  Right  Distance "
         " "
         "Extent\n";
  for (const SystemSurvey& s : survey.systemList) {
    const FTX_LAYOUTINFO& i = s.info;
    char line[192];
    if (s.result != kLayoutOk) {
      std::snprintf(line, sizeof line, "%6d  error %d: %s\n", s.system, s.result, LayoutResultText(s.result));
    } else {
      const std::string measures =
          Span(i.firstMeasure, i.lastMeasure) + " (" + std::to_string(i.measureCount) + ")";
      // The columns have fixed widths so they line up under the header above, and the Extent
      // column shows pageOffset. snprintf cuts off any text past the 192-byte buffer.
      std::snprintf(line, sizeof line, "%6d  %4d  %-11s  %7d  %-5s  %6d  %5d  %5d  %6d  %5d  %5d  %8d  %6d\n",
                    s.system, i.page, measures.c_str(), i.visibleStaves, Slots(i).c_str(), i.height, i.span,
                    i.top, i.bottom, i.left, i.right, i.distance, i.pageOffset);
    }
    out << line;
  }
}

std::string LayoutJson(const LayoutSurvey& survey, const std::string& score, std::uint32_t hostVersion) {
  char version[16];
  // The host version is printed as eight hex digits, so 0x1A2B becomes '0x00001A2B'.
  std::snprintf(version, sizeof version, "0x%08X", hostVersion);
  json pages = json::array();
  for (const PageSurvey& p : survey.pageList) {
    json page = {
        {"page", p.page}, {"result", p.result}, {"firstSystem", p.firstSystem}, {"lastSystem", p.lastSystem}};
    if (p.result != kLayoutOk) page["error"] = LayoutResultText(p.result);
    // Page size and percent are added only when the page's spec was loaded. Error pages still
    // carry result and their first and last system.
    if (p.loaded) {
      // Copies: the record's fields are packed.
      const std::int32_t height = p.spec.height, width = p.spec.width;
      const std::int16_t percent = p.spec.percent;
      page.update({{"height", height}, {"width", width}, {"percent", percent}});
    }
    pages.push_back(page);
  }
  json systems = json::array();
  for (const SystemSurvey& s : survey.systemList) systems.push_back(SystemJson(s));
  const json document = {
      {"score", score},
      {"hostVersion", version},
      {"hostYear", survey.hostYear},
      {"counts",
       {{"measures", survey.measures},
        {"systems", survey.systems},
        {"pages", survey.pages},
        {"staves", survey.staves},
        {"instruments", survey.instruments},
        {"visibleInstruments", survey.visibleInstruments}}},
      {"options",
       {{"unitStyle", survey.unitStyle},
        {"extractedPart", survey.extractedPart},
        {"avoidCollisions", survey.avoidCollisions}}},
      {"window", {{"pageView", survey.pageView != 0}, {"currentPage", survey.currentPage}}},
      {"pages", pages},
      {"systems", systems}};
  // The document is indented by two spaces and ends with a newline, so it is printed as a
  // complete, line-terminated text.
  return document.dump(2) + "\n";
}

}  // namespace fxhost::cli
