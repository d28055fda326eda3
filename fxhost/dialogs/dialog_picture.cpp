/*
 * Draws an appkit window as SVG text by walking its view tree. DialogPictureSvg makes a Painter.
 * Its Paint writes the SVG header and the window's shadow, body and title bar, then visits the
 * content view's subviews depth-first. PaintTree skips hidden views, dims disabled controls and
 * rings the focused view; PaintView picks a drawing routine by the view's dynamic type. Rect and
 * Text append every shape to the one string out_, so later shapes lie on top of earlier ones.
 * Place maps each view from window coordinates to the picture's y-downward coordinates, offset by
 * the margin and the title bar.
 */
#include "fxhost/dialogs/dialog_picture.h"

#include <algorithm>
#include <string_view>

#include "frame/host/fx_list.h"
#include "fxhost/base/svg_text.h"
#include "fxhost/dialogs/dialog_text.h"
#include "fxhost/dialogs/dialog_window.h"
#include "platform/appkit_button.h"
#include "platform/appkit_popup_button.h"
#include "platform/appkit_range_controls.h"
#include "platform/appkit_tab_view.h"
#include "platform/appkit_table_view.h"
#include "platform/appkit_text_field.h"

namespace fxhost {

namespace {

// Added on every side, so a 440 by 330 window gives a 480 by 370 picture with the window's
// top-left corner at (20, 20).
constexpr double kMargin = 20;     // around the window, for its shadow
// Rows are laid out at this pitch from the table's top, and only whole rows that fit are drawn: a
// table 100 points high shows 100 / 18 = 5 rows.
constexpr double kRowHeight = 18;  // of a table's rows
// The tab view's box starts half this height below its top, so the row of tabs straddles the box's
// upper border.
constexpr double kTabHeight = 22;  // of a tab view's row of tabs
// Fill of the default button, of radio buttons and check boxes that are on, and of the selected
// tab; also the focus ring's stroke.
constexpr const char* kAccent = "#2f7cf6";
constexpr const char* kInk = "#222222";
constexpr const char* kBorder = "#a9a9a9";

// A rectangle in the picture's coordinates (y downward from the picture's top).
struct Box {
  double x, y, w, h;
  double MidX() const { return x + w / 2; }
  double MidY() const { return y + h / 2; }
};

// Holds the window and the SVG text being built. Paint appends to out_ without clearing it, so
// each picture needs a fresh Painter.
class Painter {
 public:
  // The content height is read once; Place needs it for every view to turn y-upward window
  // coordinates into y-downward ones.
  explicit Painter(const appkit::Window& window)
      : window_(window), content_height_(window.ContentView().Frame().size.height) {}

  std::string Paint() {
    const appkit::Rect frame = window_.Frame();
    const double width = frame.size.width + 2 * kMargin;
    const double height = frame.size.height + 2 * kMargin;
    // The viewBox matches width and height, so one picture unit is one point of the window.
    out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + SvgNumber(width) + "\" height=\"" +
            SvgNumber(height) + "\" viewBox=\"0 0 " + SvgNumber(width) + " " + SvgNumber(height) + "\">\n";
    out_ += "<title>" + SvgEscape(WindowTitle(window_)) + "</title>\n";
    // The filter region is widened to 140% of the shape so that the 6-point blur of the shadow is
    // not cut off at the shape's edges.
    out_ +=
        "<defs><filter id=\"shadow\" x=\"-20%\" y=\"-20%\" width=\"140%\" height=\"140%\">"
        "<feGaussianBlur stdDeviation=\"6\"/></filter></defs>\n";
    // Font family and size are set once on the enclosing group; every text element inherits them.
    out_ += "<g font-family=\"Helvetica Neue, Helvetica, Arial, sans-serif\" font-size=\"13\">\n";
    // The frame is drawn before any view, so the controls lie on top of it.
    WindowFrame(frame.size.width, frame.size.height);
    // The content view itself is not drawn, only its subviews and their subtrees.
    for (const appkit::View* view : window_.ContentView().Subviews()) PaintTree(*view);
    out_ += "</g>\n</svg>\n";
    return out_;
  }

 private:
  void WindowFrame(double w, double h) {
    const double x = kMargin, y = kMargin, bar = appkit::kTitleBarHeight;
    // Drawn first, 4 points lower and blurred, so it shows only as a shadow below and around the
    // window body drawn next.
    Rect(Box{x, y + 4, w, h}, "fill=\"#000000\" opacity=\"0.25\" filter=\"url(#shadow)\"", 8);
    Rect(Box{x, y, w, h}, "fill=\"#ececec\" stroke=\"#9a9a9a\"", 8);
    // The title bar: rounded at the top only.
    out_ += "<path d=\"M" + SvgNumber(x) + " " + SvgNumber(y + bar) + " V" + SvgNumber(y + 8) + " Q" +
            SvgNumber(x) + " " + SvgNumber(y) + " " + SvgNumber(x + 8) + " " + SvgNumber(y) + " H" +
            SvgNumber(x + w - 8) + " Q" + SvgNumber(x + w) + " " + SvgNumber(y) + " " + SvgNumber(x + w) +
            " " + SvgNumber(y + 8) + " V" + SvgNumber(y + bar) +
            " Z\" fill=\"#dcdcdc\" stroke=\"#9a9a9a\"/>\n";
    // Three circles of radius 6 at 14, 34 and 54 points from the window's left edge, centred on
    // the title bar's height.
    const char* lights[] = {"#ff5f57", "#febc2e", "#28c840"};
    for (int i = 0; i < 3; ++i) {
      out_ += "<circle cx=\"" + SvgNumber(x + 14 + 20 * i) + "\" cy=\"" + SvgNumber(y + bar / 2) +
              "\" r=\"6\" fill=\"" + lights[i] + "\"/>\n";
    }
    // The title is centred on the title bar, both across and down.
    Text(x + w / 2, y + bar / 2, WindowTitle(window_), "middle", "font-weight=\"600\" fill=\"#333333\"");
  }

  // The view's bounds in the picture.
  Box Place(const appkit::View& view) const {
    // Example: with a content height of 308, a view whose window rect has y 200 and height 22 has
    // MaxY 222. Its top in the picture is 20 + 22 + 308 - 222 = 128.
    const appkit::Rect r = view.ConvertRectToWindow(view.Bounds());
    return Box{kMargin + r.MinX(), kMargin + appkit::kTitleBarHeight + content_height_ - r.MaxY(),
               r.size.width, r.size.height};
  }

  // A hidden view hides its whole subtree, since the return comes before the subviews are visited.
  void PaintTree(const appkit::View& view) {
    if (view.IsHidden()) return;
    const auto* control = dynamic_cast<const appkit::Control*>(&view);
    const bool dimmed = control != nullptr && !control->IsEnabled();
    // The dimming group wraps the control and all its subviews, so their content fades with it.
    if (dimmed) out_ += "<g opacity=\"0.45\">\n";
    PaintView(view, Place(view));
    for (const appkit::View* subview : view.Subviews()) PaintTree(*subview);
    if (dimmed) out_ += "</g>\n";
    // The focus ring is added after the dimming group closes, so it is never faded, and after the
    // subviews, so it lies on top of them.
    if (window_.FirstResponder() == &view) {
      const Box b = Place(view);
      Rect(Box{b.x - 2, b.y - 2, b.w + 4, b.h + 4},
           std::string("fill=\"none\" stroke=\"") + kAccent + "\" stroke-width=\"3\" opacity=\"0.55\"", 4);
    }
  }

  // The first matching cast wins, so a view that matches several of these types is drawn by the
  // earliest. A view that matches none draws nothing itself; only its subviews appear.
  void PaintView(const appkit::View& view, const Box& b) {
    if (const auto* popup = dynamic_cast<const appkit::PopUpButton*>(&view)) return PopUp(*popup, b);
    if (const auto* button = dynamic_cast<const appkit::Button*>(&view)) return Button(*button, b);
    if (const auto* field = dynamic_cast<const appkit::TextField*>(&view)) return Field(*field, b);
    if (dynamic_cast<const appkit::Stepper*>(&view) != nullptr) return Stepper(b);
    if (const auto* slider = dynamic_cast<const appkit::Slider*>(&view)) return Slider(*slider, b);
    if (const auto* table = dynamic_cast<const appkit::TableView*>(&view)) return Table(*table, b);
    if (const auto* tabs = dynamic_cast<const appkit::TabView*>(&view)) return Tabs(*tabs, b);
  }

  void Button(const appkit::Button& button, const Box& b) {
    const std::string title = Utf16ToUtf8(button.Title());
    switch (button.Type()) {
      case appkit::ButtonType::kMomentaryPush: {
        // A push button counts as the default button when its key equivalent is Return; it is
        // filled with the accent colour and given white text.
        const bool isDefault = button.KeyEquivalent() == u"\r";
        Rect(b, isDefault ? std::string("fill=\"") + kAccent + "\"" : "fill=\"#ffffff\" stroke=\"#b0b0b0\"",
             5);
        Text(b.MidX(), b.MidY(), title, "middle",
             isDefault ? "fill=\"#ffffff\"" : std::string("fill=\"") + kInk + "\"");
        return;
      }
      case appkit::ButtonType::kRadio: {
        const double cx = b.x + 8, cy = b.MidY();
        // Any state other than off, the mixed state included, draws the radio button as selected.
        const bool on = button.State() != appkit::kOffState;
        out_ += "<circle cx=\"" + SvgNumber(cx) + "\" cy=\"" + SvgNumber(cy) + "\" r=\"7\" " +
                (on ? std::string("fill=\"") + kAccent + "\"" : "fill=\"#ffffff\" stroke=\"#8c8c8c\"") +
                "/>\n";
        if (on)
          out_ += "<circle cx=\"" + SvgNumber(cx) + "\" cy=\"" + SvgNumber(cy) +
                  "\" r=\"3\" fill=\"#ffffff\"/>\n";
        Text(b.x + 20, cy, title, "start", std::string("fill=\"") + kInk + "\"");
        return;
      }
      case appkit::ButtonType::kSwitch: {
        // A 14 by 14 box, centred down the control's height and 1 point in from its left edge.
        const Box box{b.x + 1, b.MidY() - 7, 14, 14};
        const int state = button.State();
        // The box is filled for both the on and the mixed state; the mark inside tells them apart:
        // a tick for on, a dash for mixed.
        Rect(box,
             state != appkit::kOffState ? std::string("fill=\"") + kAccent + "\""
                                        : "fill=\"#ffffff\" stroke=\"#8c8c8c\"",
             3);
        if (state == appkit::kOnState) {
          out_ += "<path d=\"M" + SvgNumber(box.x + 3) + " " + SvgNumber(box.y + 7.5) + " L" +
                  SvgNumber(box.x + 6) + " " + SvgNumber(box.y + 10.5) + " L" + SvgNumber(box.x + 11) + " " +
                  SvgNumber(box.y + 3.5) + "\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2\"/>\n";
        } else if (state == appkit::kMixedState) {
          out_ += "<path d=\"M" + SvgNumber(box.x + 3.5) + " " + SvgNumber(box.MidY()) + " H" +
                  SvgNumber(box.x + 10.5) + "\" stroke=\"#ffffff\" stroke-width=\"2\"/>\n";
        }
        Text(b.x + 20, b.MidY(), title, "start", std::string("fill=\"") + kInk + "\"");
        return;
      }
    }
  }

  // Drawn as a white rounded box with the selected item's title and a pair of chevrons centred 10
  // points in from the right edge.
  void PopUp(const appkit::PopUpButton& popup, const Box& b) {
    Rect(b, "fill=\"#ffffff\" stroke=\"#b0b0b0\"", 5);
    Text(b.x + 8, b.MidY(), Utf16ToUtf8(popup.TitleOfSelectedItem()), "start",
         std::string("fill=\"") + kInk + "\"");
    const double cx = b.x + b.w - 10, cy = b.MidY();
    out_ += "<path d=\"M" + SvgNumber(cx - 3) + " " + SvgNumber(cy - 2) + " L" + SvgNumber(cx) + " " +
            SvgNumber(cy - 5) + " L" + SvgNumber(cx + 3) + " " + SvgNumber(cy - 2) + " M" +
            SvgNumber(cx - 3) + " " + SvgNumber(cy + 2) + " L" + SvgNumber(cx) + " " + SvgNumber(cy + 5) +
            " L" + SvgNumber(cx + 3) + " " + SvgNumber(cy + 2) +
            "\" fill=\"none\" stroke=\"#555555\" stroke-width=\"1.3\"/>\n";
  }

  // A field that cannot be edited is a static text: no box, and the text starts at the field's
  // left edge. An editable field gets a white box and a 4-point inset.
  void Field(const appkit::TextField& field, const Box& b) {
    const std::string text = Utf16ToUtf8(field.StringValue());
    if (!field.IsEditable()) {
      Text(b.x, b.MidY(), text, "start", std::string("fill=\"") + kInk + "\"");
      return;
    }
    Rect(b, std::string("fill=\"#ffffff\" stroke=\"") + kBorder + "\"", 0);
    Text(b.x + 4, b.MidY(), text, "start", std::string("fill=\"") + kInk + "\"");
  }

  // A white box split across its middle by a line, with an up triangle in the upper half and a
  // down triangle in the lower half.
  void Stepper(const Box& b) {
    Rect(b, "fill=\"#ffffff\" stroke=\"#b0b0b0\"", 4);
    const double cx = b.MidX(), cy = b.MidY();
    out_ += "<path d=\"M" + SvgNumber(b.x) + " " + SvgNumber(cy) + " H" + SvgNumber(b.x + b.w) +
            "\" stroke=\"#d0d0d0\"/>\n";
    out_ += "<path d=\"M" + SvgNumber(cx - 3) + " " + SvgNumber(cy - 3) + " L" + SvgNumber(cx) + " " +
            SvgNumber(cy - 7) + " L" + SvgNumber(cx + 3) + " " + SvgNumber(cy - 3) + " Z M" +
            SvgNumber(cx - 3) + " " + SvgNumber(cy + 3) + " L" + SvgNumber(cx) + " " + SvgNumber(cy + 7) +
            " L" + SvgNumber(cx + 3) + " " + SvgNumber(cy + 3) + " Z\" fill=\"#555555\"/>\n";
  }

  // The knob's centre runs from 8 points in on the left to 8 points in on the right, so the
  // 7-point knob stays inside the box. Example: range 0 to 100, value 25, width 116: knob at b.x +
  // 8 + 0.25 * 100 = b.x + 33.
  void Slider(const appkit::Slider& slider, const Box& b) {
    const double span = slider.MaxValue() - slider.MinValue();
    // An empty or inverted range puts the knob at the left end.
    const double at = span > 0 ? (slider.DoubleValue() - slider.MinValue()) / span : 0;
    // A slider narrower than 16 points keeps its knob at b.x + 8.
    const double knob = b.x + 8 + at * std::max(0.0, b.w - 16);
    Rect(Box{b.x + 2, b.MidY() - 2, b.w - 4, 4}, "fill=\"#c8c8c8\"", 2);
    out_ += "<circle cx=\"" + SvgNumber(knob) + "\" cy=\"" + SvgNumber(b.MidY()) +
            "\" r=\"7\" fill=\"#ffffff\" stroke=\"#8c8c8c\"/>\n";
  }

  // Every table gets row backgrounds; texts are drawn only when the table is an FXList, taken from
  // its Content.
  void Table(const appkit::TableView& table, const Box& b) {
    Rect(b, std::string("fill=\"#ffffff\" stroke=\"") + kBorder + "\"", 0);
    const auto* list = dynamic_cast<const FXList*>(&table);
    const long visible = static_cast<long>(b.h / kRowHeight);
    for (long row = 0; row < std::min(table.NumberOfRows(), visible); ++row) {
      const Box r{b.x + 1, b.y + 1 + static_cast<double>(row) * kRowHeight, b.w - 2, kRowHeight};
      // Selection takes precedence over striping; unselected odd rows (the 2nd, 4th, ...) are
      // striped.
      if (table.IsRowSelected(row)) {
        Rect(r, "fill=\"#cfe0fc\"", 0);
      } else if (row % 2 == 1) {
        Rect(r, "fill=\"#f4f5f5\"", 0);
      }
      // The bound check keeps a list whose Content holds fewer entries than its row count from
      // being read past the end.
      if (list != nullptr && static_cast<std::size_t>(row) < list->Content().size()) {
        Text(r.x + 5, r.MidY(), Utf16ToUtf8(list->Content()[static_cast<std::size_t>(row)]), "start",
             std::string("fill=\"") + kInk + "\"");
      }
    }
  }

  // The box is drawn before the count is checked, so a tab view with no tabs still shows its box.
  void Tabs(const appkit::TabView& tabs, const Box& b) {
    Rect(Box{b.x, b.y + kTabHeight / 2, b.w, b.h - kTabHeight / 2}, "fill=\"#e3e3e3\" stroke=\"#b8b8b8\"", 5);
    const long count = tabs.NumberOfTabViewItems();
    if (count == 0) return;
    const double tabWidth = 90;
    // The tabs form one group centred on the box. Example: 3 tabs with the box's middle at 220
    // start at 220 - 135 = 85 and end at 355.
    double x = b.MidX() - tabWidth * static_cast<double>(count) / 2;
    const appkit::TabViewItem* selected = tabs.SelectedTabViewItem();
    for (long i = 0; i < count; ++i, x += tabWidth) {
      const appkit::TabViewItem* item = tabs.TabViewItemAtIndex(i);
      // Items are compared by address with the selected item.
      const bool on = item == selected;
      Rect(Box{x, b.y, tabWidth, kTabHeight},
           on ? std::string("fill=\"") + kAccent + "\"" : "fill=\"#ffffff\" stroke=\"#b0b0b0\"", 0);
      Text(x + tabWidth / 2, b.y + kTabHeight / 2, Utf16ToUtf8(item->Label()), "middle",
           on ? "fill=\"#ffffff\"" : std::string("fill=\"") + kInk + "\"");
    }
  }

  // A radius of 0 leaves out rx, giving square corners.
  void Rect(const Box& b, const std::string& style, double radius) {
    out_ += "<rect x=\"" + SvgNumber(b.x) + "\" y=\"" + SvgNumber(b.y) + "\" width=\"" + SvgNumber(b.w) +
            "\" height=\"" + SvgNumber(b.h) + "\"" +
            (radius > 0 ? " rx=\"" + SvgNumber(radius) + "\"" : std::string()) + " " + style + "/>\n";
  }

  // Text on one line, vertically centred on y.
  void Text(double x, double y, const std::string& text, const char* anchor, const std::string& style) {
    // An empty text writes no element at all.
    if (text.empty()) return;
    // The 4.5-point shift moves the baseline down so that the 13-point text appears centred on y.
    out_ += "<text x=\"" + SvgNumber(x) + "\" y=\"" + SvgNumber(y + 4.5) + "\" text-anchor=\"" + anchor +
            "\" " + style + ">" + SvgEscape(text) + "</text>\n";
  }

  const appkit::Window& window_;
  const double content_height_;
  std::string out_;
};

}  // namespace

// A temporary Painter per call, so each picture starts from an empty string.
std::string DialogPictureSvg(const appkit::Window& window) { return Painter(window).Paint(); }

}  // namespace fxhost
