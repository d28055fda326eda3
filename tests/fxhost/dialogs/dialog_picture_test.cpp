// The dialog picture: a window of views of every kind drawn as SVG, with each
// view where its frame puts it, what it shows, and nothing of hidden views.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fxhost/dialogs/dialog_picture.h"
#include "fxhost/host/host_list.h"
#include "platform/appkit_button.h"
#include "platform/appkit_popup_button.h"
#include "platform/appkit_range_controls.h"
#include "platform/appkit_tab_view.h"
#include "platform/appkit_text_field.h"
#include "platform/appkit_window.h"

namespace {

using appkit::MakeRect;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A window of 300 x 222 points: its content area is 300 x 200 under the
// 22-point title bar. The picture has a margin of 20 around the window, so a
// view at content (left, top) is drawn at (20 + left, 20 + 22 + top).
class DialogPicture : public ::testing::Test {
 protected:
  template <class T>
  T* Add(std::unique_ptr<T> view) {
    return window_.ContentView().AddSubview(std::move(view));
  }
  // A frame in the content view for a view at content (left, top) of w x h.
  static appkit::Rect At(double left, double top, double w, double h) {
    return MakeRect(left, 200 - top - h, w, h);
  }
  appkit::Window window_{MakeRect(100, 100, 300, 222), u"Tempo & <more>"};
};

TEST_F(DialogPicture, DrawsEachViewWhereItLies) {
  auto* field = Add(std::make_unique<appkit::TextField>(At(10, 10, 80, 22), u"120", /*editable=*/true));
  Add(std::make_unique<appkit::TextField>(At(100, 12, 80, 17), u"Start tempo:", /*editable=*/false));
  auto* ok = Add(std::make_unique<appkit::Button>(At(200, 160, 80, 24), u"OK"));
  ok->SetKeyEquivalent(u"\r");
  Add(std::make_unique<appkit::Button>(At(110, 160, 80, 24), u"Cancel"));
  auto* hidden = Add(std::make_unique<appkit::Button>(At(10, 160, 80, 24), u"Remove"));
  hidden->SetHidden(true);
  window_.MakeFirstResponder(field);

  const std::string svg = fxhost::DialogPictureSvg(window_);
  // 300 + 2 x 20 across, 222 + 2 x 20 down.
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"340.0\" height=\"262.0\"", 0), 0u)
      << svg;
  EXPECT_TRUE(Has(svg, "<title>Tempo &amp; &lt;more&gt;</title>"));
  EXPECT_TRUE(Has(svg, ">Tempo &amp; &lt;more&gt;</text>"));  // in the title bar
  // The field's box at (20 + 10, 42 + 10), its text 4 points in and centred on the box (11 + 4.5 down).
  EXPECT_TRUE(Has(svg, "<rect x=\"30.0\" y=\"52.0\" width=\"80.0\" height=\"22.0\" fill=\"#ffffff\"")) << svg;
  EXPECT_TRUE(Has(svg, "<text x=\"34.0\" y=\"67.5\" text-anchor=\"start\" fill=\"#222222\">120</text>"));
  // The focus ring: 2 points around the field.
  EXPECT_TRUE(
      Has(svg, "<rect x=\"28.0\" y=\"50.0\" width=\"84.0\" height=\"26.0\" rx=\"4.0\" fill=\"none\""));
  // The static text has no box; the default button is filled, the other is not.
  EXPECT_TRUE(
      Has(svg, "<text x=\"120.0\" y=\"67.0\" text-anchor=\"start\" fill=\"#222222\">Start tempo:</text>"));
  EXPECT_TRUE(
      Has(svg, "<rect x=\"220.0\" y=\"202.0\" width=\"80.0\" height=\"24.0\" rx=\"5.0\" fill=\"#2f7cf6\"/>"));
  EXPECT_TRUE(Has(svg, "fill=\"#ffffff\">OK</text>"));
  EXPECT_TRUE(
      Has(svg, "<rect x=\"130.0\" y=\"202.0\" width=\"80.0\" height=\"24.0\" rx=\"5.0\" fill=\"#ffffff\""));
  EXPECT_FALSE(Has(svg, "Remove"));
  EXPECT_EQ(Count(svg, "<text "), Count(svg, "</text>"));
  EXPECT_EQ(Count(svg, "<g"), Count(svg, "</g>"));
  EXPECT_TRUE(Has(svg, "</svg>\n"));
}

TEST_F(DialogPicture, StatesOfButtonsAndOtherControls) {
  auto* radio =
      Add(std::make_unique<appkit::Button>(At(10, 10, 100, 18), u"Quarter", appkit::ButtonType::kRadio));
  radio->SetState(appkit::kOnState);
  Add(std::make_unique<appkit::Button>(At(10, 30, 100, 18), u"Half", appkit::ButtonType::kRadio));
  auto* mixed =
      Add(std::make_unique<appkit::Button>(At(10, 50, 100, 18), u"Dotted", appkit::ButtonType::kSwitch));
  mixed->SetAllowsMixedState(true);
  mixed->SetState(appkit::kMixedState);
  auto* dimmed =
      Add(std::make_unique<appkit::Button>(At(10, 70, 100, 18), u"Tied", appkit::ButtonType::kSwitch));
  dimmed->SetEnabled(false);
  auto* popup = Add(std::make_unique<appkit::PopUpButton>(At(120, 10, 120, 22)));
  popup->AddItemWithTitle(u"Eighth");
  popup->AddItemWithTitle(u"Sixteenth");
  popup->SelectItemAtIndex(1);
  Add(std::make_unique<appkit::Stepper>(At(250, 10, 15, 22), 20, 600));
  Add(std::make_unique<appkit::Slider>(At(120, 40, 120, 20), 0, 10));
  auto* list = Add(std::make_unique<fxhost::HostList>(At(120, 70, 160, 60)));
  list->AppendString(u"Violin");
  list->AppendString(u"Viola");
  list->SelectRowIndexes({1}, false);
  auto* tabs = Add(std::make_unique<appkit::TabView>(At(10, 140, 280, 50)));
  tabs->AddTabViewItem(u"Start");
  tabs->AddTabViewItem(u"Stop");

  const std::string svg = fxhost::DialogPictureSvg(window_);
  // The selected radio button has its dot (a white inner circle), the other not.
  EXPECT_EQ(Count(svg, "r=\"3\" fill=\"#ffffff\"/>"), 1u);
  EXPECT_TRUE(Has(svg, ">Quarter</text>"));
  EXPECT_TRUE(Has(svg, ">Half</text>"));
  // The mixed check box shows a dash; the disabled one is dimmed.
  EXPECT_TRUE(Has(svg, "\" stroke=\"#ffffff\" stroke-width=\"2\"/>"));
  EXPECT_TRUE(Has(svg, "<g opacity=\"0.45\">"));
  EXPECT_TRUE(Has(svg, ">Sixteenth</text>"));  // the pop-up shows its selected item
  EXPECT_FALSE(Has(svg, ">Eighth</text>"));
  EXPECT_TRUE(Has(svg, ">Violin</text>"));    // the host's list shows its rows
  EXPECT_TRUE(Has(svg, "fill=\"#cfe0fc\""));  // and its selected row
  EXPECT_TRUE(Has(svg, ">Stop</text>"));
  EXPECT_EQ(Count(svg, "<text "), Count(svg, "</text>"));
  EXPECT_EQ(Count(svg, "<g"), Count(svg, "</g>"));
}

}  // namespace
