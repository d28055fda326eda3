/*
 * Renders a LayoutSurvey as one SVG string: pages placed left to right with kGap between them,
 * each with a border, a dashed margin box and a label, and on each page the systems the toolbox
 * laid out for it. LayoutSvg first sizes the canvas from every page and then draws page by page.
 * DrawSystem places each system's box and label and passes each staff to DrawStaff. Host units
 * become points only through Px; margins, gaps and font sizes are already in points. Pages the
 * toolbox could not read are drawn as LayoutModel's default page.
 */
#include "fxhost/cli/views/layout_picture.h"

#include <algorithm>
#include <sstream>

#include "fxhost/base/svg_text.h"
#include "fxhost/document/layout_model.h"

namespace fxhost::cli {

namespace {

// A fifth of the host's units (288 to the inch) to a point.
constexpr double kScale = 0.2;
constexpr double kMargin = 20, kTitleHeight = 30, kGap = 30;
// The staff lines of a five-line staff, 24 units apart.
constexpr int kStaffLines = 5;
// 24 units scale to 4.8 points, so a staff spans 19.2 points from its top line to its bottom line.
constexpr double kLineDistance = 24;

double Px(double units) { return units * kScale; }

// A page's record as the toolbox read it, or a default page when it could not.
EDTPageSpec PageOf(const PageSurvey& page) { return page.loaded ? page.spec : LayoutModel::DefaultPage(); }

void DrawStaff(std::ostringstream& svg, double left, double width, double top, const StaffSurvey& staff) {
  // Hidden staves get a grey dashed stroke, an extra hidden class and a trailing "hidden" in their
  // label.
  const char* stroke = staff.hidden ? "stroke=\"#999999\" stroke-dasharray=\"3,2\"" : "stroke=\"#222222\"";
  for (int line = 0; line < kStaffLines; ++line) {
    const double y = top + Px(line * kLineDistance);
    svg << "<line class=\"staff" << (staff.hidden ? " hidden" : "") << "\" x1=\"" << SvgNumber(left)
        << "\" y1=\"" << SvgNumber(y) << "\" x2=\"" << SvgNumber(left + width) << "\" y2=\"" << SvgNumber(y)
        << "\" " << stroke << " stroke-width=\"0.6\"/>\n";
  }
  svg << "<text x=\"" << SvgNumber(left - 3) << "\" y=\"" << SvgNumber(top + Px(2 * kLineDistance) + 3)
      << "\" font-size=\"8\" text-anchor=\"end\"" << (staff.hidden ? " fill=\"#999999\"" : "") << ">"
      << staff.staff << (staff.hidden ? " hidden" : "") << "</text>\n";
}

void DrawSystem(std::ostringstream& svg, double innerLeft, double innerWidth, double y,
                const SystemSurvey& s) {
  const FTX_LAYOUTINFO& i = s.info;
  const double left = innerLeft + Px(i.left);
  // A positive pageOffset is the box's width. Otherwise the inner width is turned back into units,
  // truncated and scaled again, so the box fills the margins.
  const double width = Px(i.pageOffset > 0 ? i.pageOffset : static_cast<std::int32_t>(innerWidth / kScale));
  // Held at 1 point or more, so a system with zero height still shows.
  const double height = std::max(Px(i.height), 1.0);
  svg << "<rect class=\"system\" x=\"" << SvgNumber(left) << "\" y=\"" << SvgNumber(y) << "\" width=\""
      << SvgNumber(width) << "\" height=\"" << SvgNumber(height)
      << "\" fill=\"#e8f0fa\" stroke=\"#4a78b0\" stroke-width=\"0.8\"/>\n";
  svg << "<text x=\"" << SvgNumber(left + 2) << "\" y=\"" << SvgNumber(y - 2)
      << "\" font-size=\"8\" fill=\"#4a78b0\">"
      << "system " << s.system << ", m. " << i.firstMeasure << "-" << i.lastMeasure << "</text>\n";
  for (const StaffSurvey& staff : s.staves) {
    // Offsets are negated: an offset of -96 units puts the staff 19.2 points below the system's
    // top.
    DrawStaff(svg, left, width, y + Px(i.top) + Px(-static_cast<double>(staff.offset)), staff);
  }
}

}  // namespace

std::string LayoutSvg(const LayoutSurvey& survey, const std::string& title) {
  double width = kMargin, height = 0;
  for (const PageSurvey& page : survey.pageList) {
    const EDTPageSpec spec = PageOf(page);
    width += Px(spec.width) + kGap;
    height = std::max(height, Px(spec.height));
  }
  // Drops the trailing gap and adds the right margin. With no pages the sum would be 10 points, so
  // it is held at 40.
  width = std::max(width - kGap + kMargin, 2 * kMargin);
  height += kTitleHeight + 2 * kMargin;

  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << SvgNumber(width) << "\" height=\""
      << SvgNumber(height) << "\" font-family=\"sans-serif\">\n";
  svg << "<rect width=\"100%\" height=\"100%\" fill=\"#f4f4f4\"/>\n";
  svg << "<text x=\"" << kMargin << "\" y=\"22\" font-size=\"14\">" << SvgEscape(title) << "</text>\n";

  double x = kMargin;
  const double top = kMargin + kTitleHeight;
  for (const PageSurvey& page : survey.pageList) {
    const EDTPageSpec spec = PageOf(page);
    // The top margin is subtracted and the right margin added, so both are taken as signed: with
    // width 3060, marginLeft 288 and marginRight -288, the inner width is Px(2484) = 496.8 points.
    const double innerLeft = x + Px(spec.marginLeft), innerTop = top + Px(-spec.marginTop);
    const double innerWidth = Px(static_cast<double>(spec.width) - spec.marginLeft + spec.marginRight);
    const double innerHeight = Px(static_cast<double>(spec.height) + spec.marginTop - spec.marginBottom);
    svg << "<rect class=\"page\" x=\"" << SvgNumber(x) << "\" y=\"" << SvgNumber(top) << "\" width=\""
        << SvgNumber(Px(spec.width)) << "\" height=\"" << SvgNumber(Px(spec.height))
        << "\" fill=\"white\" stroke=\"#888888\"/>\n";
    svg << "<rect class=\"margins\" x=\"" << SvgNumber(innerLeft) << "\" y=\"" << SvgNumber(innerTop)
        << "\" width=\"" << SvgNumber(innerWidth) << "\" height=\"" << SvgNumber(innerHeight)
        << "\" fill=\"none\" stroke=\"#cccccc\" stroke-dasharray=\"4,3\"/>\n";
    svg << "<text x=\"" << SvgNumber(x + Px(spec.width) / 2) << "\" y=\""
        << SvgNumber(top + Px(spec.height) - 6) << "\" font-size=\"9\" text-anchor=\"middle\">page "
        << page.page << "</text>\n";
    // Each system moves down by its distance before it is drawn and by its height after it, so
    // systemList order is the stacking order.
    double y = innerTop;
    for (const SystemSurvey& s : survey.systemList) {
      // The page is read from the layout record, not from findPageForSystem. Failed queries are
      // not drawn.
      if (s.result != kLayoutOk || s.info.page != page.page) continue;
      y += Px(s.info.distance);
      DrawSystem(svg, innerLeft, innerWidth, y, s);
      y += Px(s.info.height);
    }
    x += Px(spec.width) + kGap;
  }
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace fxhost::cli
