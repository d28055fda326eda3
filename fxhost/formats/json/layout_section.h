// The "layout" section of a score file: the score's layout (layout_model.h).
//
//   "layout": {
//     "staves": [{"flags": 0}, {"flags": 16384}],
//     "instruments": [{"staff": 1, "offset": 0, "fallback": 0},
//                     {"staff": 2, "offset": -288, "fallback": 0}],
//     "systems": [{"firstMeasure": 1, "nextFirstMeasure": 5, "flags": 0, "percent": 100,
//                  "top": 0, "left": 0, "right": 0, "bottom": -96, "distance": -192,
//                  "staffHeight": 96, "extra": 0, "reserved": 0,
//                  "staves": [{"staff": 1, "offset": 0, "fallback": 0}]}, ...],
//     "pages": [{"systems": 2, "laidOut": true, "height": 3168, "width": 2448, "flags": 0,
//                "top": -144, "left": 144, "bottom": 144, "right": -144, "percent": 100}, ...],
//     "measureFlags": [{"measure": 3, "flags": 2048}],
//     "unitCode": 0, "extractedPart": false, "avoidCollisions": false,
//     "view": {"pageView": true, "page": 1}
//   }
//
// "staves" lists the staves from staff 1 on with their flags words (0x4000
// and above: hidden); one visible staff when left out. "instruments" is the
// score's instrument list, one entry per slot (staff number, vertical offset,
// fallback value); when left out, every staff in order, 288 below the one
// before. "systems" (required) lists the staff systems in order, each holding
// the measures from firstMeasure up to nextFirstMeasure - 1: together they hold
// every measure of the score once, in order. A system's "staves" is its own
// instrument list (the score's when left out); its other fields default to
// those of the default layout. "pages" (required) lists the pages, each with
// the number of systems standing on it (in order, every system on one page)
// and whether the host has laid it out yet (when not, its record shows first
// system 0 until FX_UpdateLayout). "measureFlags" gives the flags word of the
// measures that have one, "unitCode" the unit preferences' code, and "view"
// what the document window shows.
#ifndef FXHOST_FORMATS_JSON_LAYOUT_SECTION_H
#define FXHOST_FORMATS_JSON_LAYOUT_SECTION_H

#include <string>

#include <nlohmann/json.hpp>

#include "fxhost/base/json_checks.h"
#include "fxhost/document/layout_model.h"

namespace fxhost {

// Reads the section found at `at` for a score of measureCount measures;
// throws json_checks::Refusal naming the place of the first fault.
LayoutModel ReadLayoutSection(const nlohmann::json& value, const std::string& at, int measureCount);
// The section's value as score file text, which ReadLayoutSection reads back
// to the same layout.
std::string LayoutSectionJson(const LayoutModel& layout);

}  // namespace fxhost

#endif  // FXHOST_FORMATS_JSON_LAYOUT_SECTION_H
