#include "fxhost/cli/views/tempo_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <tuple>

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

// Text is not measured in an SVG file: an estimate, on the wide side for the
// digits and lower-case letters the labels use.
double TextWidth(const std::string& text, double fontSize = 11) {
  return 0.6 * fontSize * static_cast<double>(text.size());
}

// A measure number starting at x, moved left where it would pass the picture's right edge.
std::string NumberAt(double x, double y, const std::string& text) {
  const double at = std::clamp(x, 2.0, kWidth - 2 - TextWidth(text));
  return "<text class=\"number\" x=\"" + SvgNumber(at) + "\" y=\"" + SvgNumber(y) + "\">" + SvgEscape(text) +
         "</text>\n";
}

// The plot's frame: the measures and tempos it spans and where they are drawn.
struct PlotFrame {
  int first_measure = 1, last_measure = 1;
  double x_begin = 0, x_end = 1;  // EDU at the left and the right edge
  double low = 0, high = 0;       // beats per minute at the bottom and the top
  double plot_w = kWidth - kLeft - kRight, plot_h = kHeight - kTop - kBottom;

  double px(double edu) const { return kLeft + (edu - x_begin) / (x_end - x_begin) * plot_w; }
  double py(double bpm) const { return kTop + (high - bpm) / (high - low) * plot_h; }
  bool Shows(double edu) const { return edu >= x_begin && edu <= x_end; }
};

using Steps = std::vector<std::pair<std::int64_t, std::int32_t>>;

// The steps drawn between two score positions: the tempo in force at the
// first, then every record up to the second.
Steps StepsBetween(const TempoCurve& curve, std::int64_t from, std::int64_t to) {
  Steps shown;
  if (const std::optional<std::int32_t> inForce = curve.At(from)) shown.emplace_back(from, *inForce);
  for (const auto& step : curve.Steps()) {
    if (step.first > from && step.first < to) shown.push_back(step);
  }
  return shown;
}

// The measures shown: the whole score, with the measures beyond it that own
// records; or the region and a little either side of it.
std::pair<int, int> ShownMeasures(const Document& score, const PlotRequest& request) {
  int last = std::max(score.MeasureCount(), 1);
  if (const std::vector<std::uint16_t> owners = score.TempoOwners(); !owners.empty()) {
    last = std::max<int>(last, owners.back());
  }
  if (!request.region || request.whole) return {1, last};
  const EREGION& r = *request.region;
  const int length = r.endMeasure - r.startMeasure + 1;
  const int context = std::max(2, static_cast<int>(std::ceil(length * 0.15)));
  return {std::max(1, r.startMeasure - context), std::clamp(r.endMeasure + context, 1, last)};
}

PlotFrame FrameFor(const Document& score, const ScoreTimeline& timeline, const TempoCurve& curve,
                   const PlotRequest& request, int beat) {
  PlotFrame frame;
  std::tie(frame.first_measure, frame.last_measure) = ShownMeasures(score, request);
  const std::int64_t begin = timeline.MeasureStart(frame.first_measure);
  std::int64_t end = timeline.MeasureStart(frame.last_measure + 1);
  // A record may lie past its measure's end (a measure may last 0 EDU, so
  // the extent is not found by counting measures).
  if (frame.first_measure == 1 && frame.last_measure >= score.MeasureCount()) {
    for (const auto& step : curve.Steps()) end = std::max(end, step.first);
  }
  frame.x_begin = static_cast<double>(begin);
  frame.x_end = static_cast<double>(std::max(end, begin + 1));

  double low = 60, high = 120;
  const Steps shown = StepsBetween(curve, begin, end + 1);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const double bpm = BeatsPerMinute(shown[i].second, beat);
    low = i == 0 ? bpm : std::min(low, bpm);
    high = i == 0 ? bpm : std::max(high, bpm);
  }
  const double pad = std::max((high - low) * 0.1, 5.0);
  frame.low = std::max(0.0, low - pad);
  frame.high = high + pad;
  return frame;
}

void DrawRegion(std::ostream& svg, const PlotFrame& frame, const ScoreTimeline& timeline, const EREGION& r) {
  const auto [begin, end] = timeline.Span(r);
  const double from = std::max(frame.x_begin, static_cast<double>(begin));
  const double to = std::min(frame.x_end, static_cast<double>(end));
  svg << "<rect class=\"region\" x=\"" << SvgNumber(frame.px(from)) << "\" y=\"" << kTop << "\" width=\""
      << SvgNumber(std::max(0.0, frame.px(to) - frame.px(from))) << "\" height=\"" << frame.plot_h
      << "\" fill=\"#dbe9f7\"/>\n";
}

// Measure lines, no more than one a point, with the printed numbers thinned
// out so they stay readable.
void DrawMeasureAxis(std::ostream& svg, const PlotFrame& frame, const ScoreTimeline& timeline,
                     const MeasureNumbers& numbers) {
  const int first = frame.first_measure, last = frame.last_measure;
  const int count = last - first + 1;
  const int labelEvery = std::max(1, count / 24);
  const int lineEvery = std::max(1, count / static_cast<int>(frame.plot_w));
  double labelEnd = -kWidth;
  for (int m = first; m <= last + 1; ++m) {
    if ((m - first) % lineEvery != 0 && (m - first) % labelEvery != 0 && m != last + 1) continue;
    const double x = frame.px(static_cast<double>(timeline.MeasureStart(m)));
    svg << "<line class=\"measure\" x1=\"" << SvgNumber(x) << "\" y1=\"" << kTop << "\" x2=\"" << SvgNumber(x)
        << "\" y2=\"" << kTop + frame.plot_h << "\" stroke=\"#cccccc\"/>\n";
    // A short measure (a pickup) would crowd its neighbour's number.
    if (m <= last && (m - first) % labelEvery == 0 && x + 2 >= labelEnd + 4) {
      const std::string name = numbers.Name(m);
      svg << NumberAt(x + 2, kTop + frame.plot_h + 14, name);
      labelEnd = x + 2 + TextWidth(name);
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
  const auto begin = static_cast<std::int64_t>(frame.x_begin);
  const auto end = static_cast<std::int64_t>(frame.x_end);
  const Steps steps = StepsBetween(curve, begin, end + 1);
  if (steps.empty()) return;
  std::ostringstream path;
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

// The mark and its label, the label left of the mark where it would pass the
// right edge.
void DrawClosingRecord(std::ostream& svg, const PlotFrame& frame, const ScoreTimeline& timeline,
                       const TempoRow& c, int beat) {
  const auto at = static_cast<double>(timeline.At(c.measure, c.position));
  if (!frame.Shows(at)) return;
  const double x = frame.px(at);
  const double y = frame.py(BeatsPerMinute(c.tempo, beat));
  svg << "<circle class=\"closing\" cx=\"" << SvgNumber(x) << "\" cy=\"" << SvgNumber(y)
      << "\" r=\"4\" fill=\"none\" stroke=\"#1f4e79\" stroke-width=\"2\"/>\n";
  const std::string label = "closing record " + SvgNumber(BeatsPerMinute(c.tempo, beat));
  const bool left = x + 6 + TextWidth(label) > kWidth - 2;
  svg << "<text x=\"" << SvgNumber(left ? x - 6 : x + 6) << "\" y=\"" << SvgNumber(std::max(y - 6, 12.0))
      << "\"" << (left ? " text-anchor=\"end\"" : "") << " fill=\"#1f4e79\">" << label << "</text>\n";
}

// The title, squeezed where it is longer than the picture is wide.
void DrawTitle(std::ostream& svg, const std::string& title) {
  const double room = kWidth - kLeft - 2;
  const double width = TextWidth(title, 14);
  svg << "<text x=\"" << kLeft << "\" y=\"22\" font-size=\"14\"";
  if (width > room) svg << " textLength=\"" << SvgNumber(room) << "\" lengthAdjust=\"spacingAndGlyphs\"";
  svg << ">" << SvgEscape(title) << "</text>\n";
}

}  // namespace

std::string TempoPlotSvg(const Document& score, const PlotRequest& request) {
  const ScoreTimeline timeline(score);
  const TempoCurve curve(score, timeline);
  const int beat = BeatLength(request.beatUnit, request.dotted);
  const PlotFrame frame = FrameFor(score, timeline, curve, request, beat);

  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
      << "\" viewBox=\"0 0 " << kWidth << " " << kHeight
      << "\" font-family=\"sans-serif\" font-size=\"11\">\n";
  svg << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  DrawTitle(svg, request.title);
  if (request.region) DrawRegion(svg, frame, timeline, *request.region);
  DrawMeasureAxis(svg, frame, timeline, request.numbers);
  DrawTempoAxis(svg, frame, request);
  DrawCurve(svg, frame, curve, beat);
  if (request.closingRecord) DrawClosingRecord(svg, frame, timeline, *request.closingRecord, beat);
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace fxhost::cli
