// The toolbox's answers about a score's layout as a table for people and as
// JSON for programs.
#ifndef FXHOST_CLI_VIEWS_LAYOUT_LISTING_H
#define FXHOST_CLI_VIEWS_LAYOUT_LISTING_H

#include <ostream>
#include <string>

#include "fxhost/cli/views/layout_survey.h"

namespace fxhost::cli {

// The counts, the options and view, each page's systems and a table of the
// systems: page, measures, visible staves and their slots, height, span,
// top, bottom, left, right, distance from the system above, and the
// system's extent across the page.
void PrintLayoutTable(std::ostream& out, const LayoutSurvey& survey);

// The same as one JSON object, every field of each system's layout summary
// by name.
std::string LayoutJson(const LayoutSurvey& survey, const std::string& score, std::uint32_t hostVersion);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_VIEWS_LAYOUT_LISTING_H
