// A score's layout as the toolbox reads it, drawn: the pages side by side
// with their margins, and on each the staff systems as boxes stacked from the
// top margin down, each as tall as its height and as wide as its extent
// across the page, with its staves at their offsets (hidden staves dashed and
// marked).
#ifndef FXHOST_CLI_VIEWS_LAYOUT_PICTURE_H
#define FXHOST_CLI_VIEWS_LAYOUT_PICTURE_H

#include <string>

#include "fxhost/cli/views/layout_survey.h"

namespace fxhost::cli {

// An SVG document.
std::string LayoutSvg(const LayoutSurvey& survey, const std::string& title);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_VIEWS_LAYOUT_PICTURE_H
