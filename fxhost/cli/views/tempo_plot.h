// The tempo of a score drawn as a picture: beats per minute against the score
// position, as the step curve that playback follows.
#ifndef FXHOST_CLI_VIEWS_TEMPO_PLOT_H
#define FXHOST_CLI_VIEWS_TEMPO_PLOT_H

#include <optional>
#include <string>
#include <vector>

#include "frame/host/fx_types.h"
#include "fxhost/cli/views/tempo_listing.h"
#include "fxhost/document/measure_numbers.h"
#include "fxhost/document/score_document.h"
#include "tempo/beat_units.h"

namespace fxhost::cli {

struct PlotRequest {
  std::optional<EREGION> region;          // shaded when present
  bool whole = false;                     // the whole score, not the region and a little around it
  MeasureNumbers numbers;                 // the measure axis's labels
  std::optional<TempoRow> closingRecord;  // marked when present
  int beatUnit = kBeatQuarter;            // the unit of the beats per minute shown
  bool dotted = false;
  std::string title;
};

// An SVG document: measure lines with their printed numbers, the region
// shaded, the tempo as a step curve, the closing record marked. It spans the
// region and a few measures either side (the whole score without a region, or
// when asked); every label stays inside the picture.
std::string TempoPlotSvg(const Document& score, const PlotRequest& request);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_VIEWS_TEMPO_PLOT_H
