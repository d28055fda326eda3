// What the plug-in's score toolbox answers about the open score's layout:
// the counts, the systems on each page, and each system's layout summary
// (FTX_GetLayoutInfo with its page) with its staves. Every answer comes from
// the toolbox; nothing here reads the score document.
#ifndef FXHOST_CLI_VIEWS_LAYOUT_SURVEY_H
#define FXHOST_CLI_VIEWS_LAYOUT_SURVEY_H

#include <cstdint>
#include <vector>

#include "frame/host/fx_score_records.h"
#include "fxhost/cli/modules/toolbox_module.h"
#include "toolbox/layout_info.h"

namespace fxhost::cli {

struct PageSurvey {
  int page = 0;
  bool loaded = false;  // the page record, through FTX_LoadOther
  EDTPageSpec spec{};
  unsigned short result = 0;  // of FTX_SystemRangeOnPage
  short firstSystem = 0, lastSystem = 0;
};

struct StaffSurvey {
  int slot = 0;
  int staff = 0;
  std::int32_t offset = 0;
  bool hidden = false;
};

struct SystemSurvey {
  int system = 0;
  short result = 0;  // of FTX_GetLayoutInfo with its page
  FTX_LAYOUTINFO info{};
  short page = 0;                   // QKGEN_FindPageForSystem
  std::vector<StaffSurvey> staves;  // the system's instrument list
};

struct LayoutSurvey {
  int hostYear = 0;
  short measures = 0, systems = 0, pages = 0, staves = 0;
  short instruments = 0, visibleInstruments = 0;  // of the score's list 0
  short unitStyle = 0;
  bool extractedPart = false, avoidCollisions = false;
  short pageView = 0, currentPage = 0;
  std::vector<PageSurvey> pageList;
  std::vector<SystemSurvey> systemList;
};

// Asks the toolbox about the current score.
LayoutSurvey SurveyLayout(const ToolboxFunctions& toolbox);

// What a result code of the layout queries means, in a few words ("" for 0).
const char* LayoutResultText(int code);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_VIEWS_LAYOUT_SURVEY_H
