#include "fxhost/cli/views/tempo_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "fxhost/base/svg_text.h"
#include "fxhost/cli/options/tempo_option.h"

namespace fxhost::cli {

namespace {

constexpr double kWidth = 960, kHeight = 400;
constexpr double kLeft = 70, kRight = 20, kTop = 40, kBottom = 50;

// A tick step of 1, 2 or 5 times a power of ten giving about five ticks.
double TickStep(double span) {
  if (span <= 0) return 1;
  const double raw = span / 5;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (raw <= m * power) return m * power;
  }
  return 10 * power;
}

// The plot's frame: the score positions and tempos it spans and where they
// are drawn.
struct PlotFrame {
  int last_measure = 1;
  double x_end = 1;          // EDU at the right edge
  double low = 0, high = 0;  // beats per minute at the bottom and the top
  double plot_w = kWidth - kLeft - kRight, plot_h = kHeight - kTop - kBottom;

  double px(double edu) const { return kLeft + edu / x_end * plot_w; }
  double py(double bpm) const { return kTop + (high - bpm) / (high - low) * plot_h; }
};

PlotFrame FrameFor(const Document& score, const ScoreTimeline& timeline, const TempoCurve& curve, int beat) {
  PlotFrame frame;
  // Horizontal extent: the whole score, the measures beyond it that own
  // records, and any record whose position lies past its measure's end (a
  // measure may last 0 EDU, so the extent is not found by counting measures).
  frame.last_measure = std::max(score.MeasureCount(), 1);
  if (const std::vector<std::uint16_t> owners = score.TempoOwners(); !owners.empty()) {
    frame.last_measure = std::max<int>(frame.last_measure, owners.back());
  }
  std::int64_t end = timeline.MeasureStart(frame.last_measure + 1);
  for (const auto& step : curve.Steps()) end = std::max(end, step.first);
  frame.x_end = static_cast<double>(std::max<std::int64_t>(end, 1));

  double low = 0, high = 0;
  bool any = false;
  for (const auto& step : curve.Steps()) {
    const double bpm = BeatsPerMinute(step.second, beat);
    low = any ? std::min(low, bpm) : bpm;
    high = any ? std::max(high, bpm) : bpm;
    any = true;
  }
  if (!any) low = 60, high = 120;
  const double pad = std::max((high - low) * 0.1, 5.0);
  frame.low = std::max(0.0, low - pad);
  frame.high = high + pad;
  return frame;
}

void DrawRegion(std::ostream& svg, const PlotFrame& frame, const ScoreTimeline& timeline, const EREGION& r) {
  const double from = static_cast<double>(timeline.At(r.startMeasure, r.startPosition));
  const double to = r.endPosition == kRegionToMeasureEnd
                        ? static_cast<double>(timeline.MeasureStart(r.endMeasure + 1))
                        : static_cast<double>(timeline.At(r.endMeasure, r.endPosition) + 1);
  svg << "<rect class=\"region\" x=\"" << SvgNumber(frame.px(from)) << "\" y=\"" << kTop << "\" width=\""
      << SvgNumber(frame.px(to) - frame.px(from)) << "\" height=\"" << frame.plot_h
      << "\" fill=\"#dbe9f7\"/>\n";
}

// Measure lines, no more than one a point, with numbers thinned out so they
// stay readable.
void DrawMeasureAxis(std::ostream& svg, const PlotFrame& frame, const ScoreTimeline& timeline) {
  const int lastMeasure = frame.last_measure;
  const int labelEvery = std::max(1, lastMeasure / 24);
  const int lineEvery = std::max(1, lastMeasure / static_cast<int>(frame.plot_w));
  for (int m = 1; m <= lastMeasure + 1; ++m) {
    if ((m - 1) % lineEvery != 0 && (m - 1) % labelEvery != 0 && m != lastMeasure + 1) continue;
    const double x = frame.px(static_cast<double>(timeline.MeasureStart(m)));
    svg << "<line class=\"measure\" x1=\"" << SvgNumber(x) << "\" y1=\"" << kTop << "\" x2=\"" << SvgNumber(x)
        << "\" y2=\"" << kTop + frame.plot_h << "\" stroke=\"#cccccc\"/>\n";
    if (m <= lastMeasure && (m - 1) % labelEvery == 0) {
      svg << "<text x=\"" << SvgNumber(x + 2) << "\" y=\"" << kTop + frame.plot_h + 14 << "\">" << m
          << "</text>\n";
    }
  }
  svg << "<text x=\"" << kLeft + frame.plot_w / 2 << "\" y=\"" << kHeight - 10
      << "\" text-anchor=\"middle\">measure</text>\n";
}

void DrawTempoAxis(std::ostream& svg, const PlotFrame& frame, const PlotRequest& request) {
  const double step = TickStep(frame.high - frame.low);
  for (double v = std::ceil(frame.low / step) * step; v <= frame.high; v += step) {
    svg << "<line x1=\"" << kLeft - 4 << "\" y1=\"" << SvgNumber(frame.py(v)) << "\" x2=\"" << kLeft
        << "\" y2=\"" << SvgNumber(frame.py(v)) << "\" stroke=\"black\"/>\n";
    svg << "<text x=\"" << kLeft - 6 << "\" y=\"" << SvgNumber(frame.py(v) + 4) << "\" text-anchor=\"end\">"
        << v << "</text>\n";
  }
  const double plotH = frame.plot_h;
  svg << "<text x=\"16\" y=\"" << kTop + plotH / 2 << "\" transform=\"rotate(-90 16 " << kTop + plotH / 2
      << ")\" text-anchor=\"middle\">" << SvgEscape(UnitName(request.beatUnit, request.dotted))
      << " per minute</text>\n";
  svg << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << frame.plot_w << "\" height=\""
      << plotH << "\" fill=\"none\" stroke=\"black\"/>\n";
}

// The step curve: each tempo holds until the next record.
void DrawCurve(std::ostream& svg, const PlotFrame& frame, const TempoCurve& curve, int beat) {
  if (curve.Steps().empty()) return;
  std::ostringstream path;
  const auto& steps = curve.Steps();
  for (size_t i = 0; i < steps.size(); ++i) {
    const double x = frame.px(static_cast<double>(steps[i].first));
    const double y = frame.py(BeatsPerMinute(steps[i].second, beat));
    path << (i == 0 ? "M" : " V") << (i == 0 ? SvgNumber(x) + " " + SvgNumber(y) : SvgNumber(y));
    const double next = i + 1 < steps.size() ? static_cast<double>(steps[i + 1].first) : frame.x_end;
    path << " H" << SvgNumber(frame.px(next));
  }
  svg << "<path class=\"tempo\" d=\"" << path.str()
      << "\" fill=\"none\" stroke=\"#c0392b\" stroke-width=\"1.5\"/>\n";
}

void DrawClosingRecord(std::ostream& svg, const PlotFrame& frame, const ScoreTimeline& timeline,
                       const TempoRow& c, int beat) {
  const double x = frame.px(static_cast<double>(timeline.At(c.measure, c.position)));
  const double y = frame.py(BeatsPerMinute(c.tempo, beat));
  svg << "<circle class=\"closing\" cx=\"" << SvgNumber(x) << "\" cy=\"" << SvgNumber(y)
      << "\" r=\"4\" fill=\"none\" stroke=\"#1f4e79\" stroke-width=\"2\"/>\n";
  svg << "<text x=\"" << SvgNumber(x + 6) << "\" y=\"" << SvgNumber(y - 6)
      << "\" fill=\"#1f4e79\">closing record " << SvgNumber(BeatsPerMinute(c.tempo, beat)) << "</text>\n";
}

}  // namespace

std::string TempoPlotSvg(const Document& score, const PlotRequest& request) {
  const ScoreTimeline timeline(score);
  const TempoCurve curve(score, timeline);
  const int beat = BeatLength(request.beatUnit, request.dotted);
  const PlotFrame frame = FrameFor(score, timeline, curve, beat);

  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
      << "\" viewBox=\"0 0 " << kWidth << " " << kHeight
      << "\" font-family=\"sans-serif\" font-size=\"11\">\n";
  svg << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg << "<text x=\"" << kLeft << "\" y=\"22\" font-size=\"14\">" << SvgEscape(request.title) << "</text>\n";
  if (request.region) DrawRegion(svg, frame, timeline, *request.region);
  DrawMeasureAxis(svg, frame, timeline);
  DrawTempoAxis(svg, frame, request);
  DrawCurve(svg, frame, curve, beat);
  if (request.closingRecord) DrawClosingRecord(svg, frame, timeline, *request.closingRecord, beat);
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace fxhost::cli
