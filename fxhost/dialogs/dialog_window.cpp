/*
 * Builds a dialog's platform window from its layout and reads back what the user sees. The
 * constructor turns each ControlSpec into a view through MakeView, tags it with the spec's id and
 * keeps a non-owning pointer in views_, so Item can later pair a spec with its view. DialogItem's
 * accessors read state from the view, not the layout, so retitles and clicks made on views show
 * up. Snapshot walks the layout's controls in order and turns each view's frame back into top-down
 * content coordinates.
 */
#include "fxhost/dialogs/dialog_window.h"

#include <utility>

#include "fxhost/dialogs/dialog_text.h"
#include "fxhost/dialogs/window_system.h"
#include "platform/appkit_button.h"
#include "platform/appkit_exception.h"
#include "platform/appkit_range_controls.h"
#include "platform/appkit_text_field.h"

namespace fxhost {

namespace {

// The view's frame in the content view: the layout measures y down from the
// content's top, the platform up from its bottom.
appkit::Rect ViewFrame(const LayoutFrame& f, double contentHeight) {
  // Example: a control at top 10, height 20, in content 200 high gets platform y 200 - 10 - 20 =
  // 170, its bottom edge measured up from the content's bottom.
  return appkit::MakeRect(f.left, contentHeight - f.top - f.height, f.width, f.height);
}

std::unique_ptr<appkit::Control> MakeView(const ControlSpec& spec, double contentHeight) {
  const appkit::Rect frame = ViewFrame(spec.frame, contentHeight);
  const std::u16string label = Utf8ToUtf16(spec.label);
  switch (spec.kind) {
    case ControlKind::kButton: {
      auto button = std::make_unique<appkit::Button>(frame, label);
      // Return as the key equivalent is what Snapshot reads back to set isDefault.
      if (spec.isDefault) button->SetKeyEquivalent(u"\r");
      return button;
    }
    case ControlKind::kRadio:
      return std::make_unique<appkit::Button>(frame, label, appkit::ButtonType::kRadio);
    case ControlKind::kCheckBox:
      return std::make_unique<appkit::Button>(frame, label, appkit::ButtonType::kSwitch);
    case ControlKind::kNumber:
      return std::make_unique<appkit::TextField>(frame, Utf8ToUtf16(spec.text), /*editable=*/true);
    case ControlKind::kArrows: return std::make_unique<appkit::Stepper>(frame, spec.min, spec.max, spec.step);
    case ControlKind::kLabel: return std::make_unique<appkit::TextField>(frame, label, /*editable=*/false);
  }
  // Reached only for a kind outside the enumerators handled above.
  return nullptr;
}

// These three kinds are all made as appkit::Button in MakeView, which is what lets Label, SetLabel
// and Snapshot cast the view to Button.
bool HasTitle(ControlKind kind) {
  return kind == ControlKind::kButton || kind == ControlKind::kRadio || kind == ControlKind::kCheckBox;
}

}  // namespace

std::string WindowTitle(const appkit::Window& window) {
  try {
    return Utf16ToUtf8(window.Title());
  } catch (const appkit::Exception&) {
    return {};  // a title the window system cannot give is shown as none
  }
}

std::string DialogItem::Label() const {
  // Titled kinds read the live title and labels the field's current string; number fields and
  // arrows fall back to the layout's label.
  if (HasTitle(Kind())) return Utf16ToUtf8(static_cast<const appkit::Button*>(view)->Title());
  if (Kind() == ControlKind::kLabel) return Utf16ToUtf8(view->StringValue());
  return spec->label;
}

// Arrows match neither branch, so setting their label does nothing.
void DialogItem::SetLabel(const std::string& text) {
  if (HasTitle(Kind())) {
    static_cast<appkit::Button*>(view)->SetTitle(Utf8ToUtf16(text));
  } else if (Kind() == ControlKind::kLabel || Kind() == ControlKind::kNumber) {
    view->SetStringValue(Utf8ToUtf16(text));
  }
}

std::string DialogItem::Name() const { return std::to_string(Id()) + " (" + Label() + ")"; }

bool DialogItem::On() const {
  // A nonzero IntValue is the button's on state; every other kind reports off.
  return (Kind() == ControlKind::kRadio || Kind() == ControlKind::kCheckBox) && view->IntValue() != 0;
}

std::string DialogItem::Text() const {
  return Kind() == ControlKind::kNumber ? Utf16ToUtf8(view->StringValue()) : std::string();
}

DialogWindow::DialogWindow(const DialogLayout& layout)
    : layout_(layout),
      window_(std::make_unique<appkit::Window>(HostDialogFrame(layout.width, layout.height),
                                               Utf8ToUtf16(layout.title))) {
  appkit::View& content = window_->ContentView();
  // The content height is taken before any view exists because ViewFrame flips each layout y
  // against it.
  const double contentHeight = content.Frame().size.height;
  for (const ControlSpec& spec : layout.controls) {
    std::unique_ptr<appkit::Control> view = MakeView(spec, contentHeight);
    // Focus reads this tag back from the first responder as the control's id.
    view->SetTag(spec.id);
    // The content view takes ownership; views_ keeps only the pointer AddSubview returns.
    views_.emplace(spec.id, content.AddSubview(std::move(view)));
  }
}

DialogItem DialogWindow::Item(short id) const {
  const auto it = views_.find(id);
  if (it == views_.end()) return {};
  return DialogItem{layout_.Find(id), it->second};
}

short DialogWindow::Focus() const {
  const appkit::View* focused = window_->FirstResponder();
  // The first responder's tag is narrowed to short; with no first responder the answer is 0.
  return focused != nullptr ? static_cast<short>(focused->Tag()) : short{0};
}

DialogView DialogWindow::Snapshot() const {
  DialogView view;
  view.id = layout_.id;
  view.title = WindowTitle(*window_);
  view.frame = MeasureWindow(window_->Frame());
  view.focus = Focus();
  const appkit::Rect content = window_->ContentView().Frame();
  view.contentWidth = content.size.width;
  view.contentHeight = content.size.height;
  for (const ControlSpec& spec : layout_.controls) {
    const DialogItem item = Item(spec.id);
    ControlView c;
    c.id = spec.id;
    c.kind = spec.kind;
    c.label = item.Label();
    c.text = item.Text();
    c.on = item.On();
    c.visible = item.Visible();
    c.enabled = item.view->IsEnabled();
    // Judged from the live key equivalent and only for push buttons, so a retitled or changed
    // button is reported as it now is.
    c.isDefault = spec.kind == ControlKind::kButton &&
                  static_cast<const appkit::Button*>(item.view)->KeyEquivalent() == u"\r";
    c.group = spec.group;
    c.field = spec.field;
    if (spec.kind == ControlKind::kArrows) {
      const auto* stepper = static_cast<const appkit::Stepper*>(item.view);
      c.min = static_cast<int>(stepper->MinValue());
      c.max = static_cast<int>(stepper->MaxValue());
    }
    // Example: a view spanning window y 170 to 190 in content 200 high gets top 200 - 190 = 10,
    // matching the layout's top-down measure.
    const appkit::Rect r = item.view->ConvertRectToWindow(item.view->Bounds());
    c.frame = LayoutFrame{r.MinX(), content.size.height - r.MaxY(), r.size.width, r.size.height};
    view.controls.push_back(std::move(c));
  }
  return view;
}

}  // namespace fxhost
