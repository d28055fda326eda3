/*
 * Fills a LayoutSurvey by asking the toolbox only. It first reads the score-wide counts and view
 * settings. It then builds one PageSurvey for each page from 1 to the page count, and one
 * SystemSurvey for each system from 1 to the system count. The counts read first decide how many
 * pages and systems are queried, so a zero count leaves that list empty. Each system's staves come
 * from the instrument list with the system's own number. LayoutResultText turns the stored result
 * codes into short phrases.
 */
#include "fxhost/cli/views/layout_survey.h"

namespace fxhost::cli {

namespace {

constexpr short kMeasuresKind = 1, kSystemsKind = 3, kPagesKind = 4;

std::vector<StaffSurvey> SurveyStaves(const ToolboxFunctions& toolbox, int list) {
  std::vector<StaffSurvey> staves;
  EDTInstrumentUsed entry{};
  // Slots are read from 0 up to the first one the toolbox cannot load. The bound keeps each slot
  // within the range of the short argument.
  for (int slot = 0; slot <= INT16_MAX; ++slot) {
    if (toolbox.loadOther(ot_INSTRUMENTUSED, static_cast<unsigned short>(list), static_cast<short>(slot),
                          &entry, sizeof entry) == 0) {
      break;
    }
    staves.push_back(StaffSurvey{slot, entry.staff, entry.offset, toolbox.isStaffHidden(entry.staff)});
  }
  return staves;
}

}  // namespace

LayoutSurvey SurveyLayout(const ToolboxFunctions& toolbox) {
  LayoutSurvey survey;
  survey.hostYear = toolbox.finaleVersion();
  survey.measures = toolbox.countItems(kMeasuresKind);
  survey.systems = toolbox.countItems(kSystemsKind);
  survey.pages = toolbox.countItems(kPagesKind);
  survey.staves = toolbox.countStaves();
  survey.instruments = toolbox.countInstruments(0, 1);
  survey.visibleInstruments = toolbox.countInstruments(0, 0);
  survey.unitStyle = toolbox.unitStyle();
  survey.extractedPart = toolbox.extractedPart();
  survey.avoidCollisions = toolbox.avoidCollisions();
  survey.pageView = toolbox.isPageView();
  survey.currentPage = toolbox.currentPage();

  for (int page = 1; page <= survey.pages; ++page) {
    PageSurvey p;
    p.page = page;
    // On failure, spec stays zeroed and loaded stays false, and the picture draws a default page
    // instead.
    p.loaded =
        toolbox.loadOther(ot_PAGESPEC, static_cast<unsigned short>(page), 0, &p.spec, sizeof p.spec) != 0;
    p.result = toolbox.systemRangeOnPage(static_cast<short>(page), &p.firstSystem, &p.lastSystem);
    survey.pageList.push_back(p);
  }
  for (int system = 1; system <= survey.systems; ++system) {
    SystemSurvey s;
    s.system = system;
    // The size field is set before the call. A wrong size is one of the results LayoutResultText
    // names.
    s.info.size = sizeof s.info;
    s.result = toolbox.getLayoutInfo(static_cast<short>(system), &s.info, 1);
    s.page = toolbox.findPageForSystem(static_cast<short>(system));
    s.staves = SurveyStaves(toolbox, system);
    survey.systemList.push_back(s);
  }
  return survey;
}

const char* LayoutResultText(int code) {
  switch (code) {
    // Empty for success, so printing the text after any result adds nothing when the query worked.
    case kLayoutOk: return "";
    case kLayoutNullPointer: return "a required pointer is null";
    case kLayoutNoSuchSystem: return "no such staff system";
    case kLayoutSystemUnreadable: return "the staff system, its first measure or its list cannot be read";
    case kLayoutPageUnreadable: return "the page cannot be read";
    case kLayoutPageNotLaidOut: return "the page has no first system even after a layout update";
    case kLayoutBadRecordSize: return "the layout record's size is wrong";
    case kLayoutPageOfSystemNotFound: return "the system's page cannot be found or read";
    case kLayoutListUnreadable: return "the system's list has no entry 0, or a staff of it has no record";
    default: return "unknown result";
  }
}

}  // namespace fxhost::cli
