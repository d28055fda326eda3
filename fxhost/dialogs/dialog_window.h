// A dialog's window and its controls as platform views, built from the
// dialog's layout: every control of the layout is a view in the window's
// content view, in the layout's order, at the layout's position, with the
// control's id as its tag.
//
//   button    a push button (NSButton) titled with the label; the default
//             button answers Return (key equivalent "\r")
//   radio     a radio button (NSButton), off
//   checkbox  a check box (NSButton, a switch), off
//   number    an editable text field (NSTextField) showing the layout's text
//   arrows    a stepper (NSStepper) with the layout's range and step
//   label     a static text (NSTextField, not editable) showing the label
//
// The views are what the user sees and works and what the host functions
// read and change; the layout adds only what views do not carry (radio
// groups, the field a pair of arrows steps).
#ifndef FXHOST_DIALOGS_DIALOG_WINDOW_H
#define FXHOST_DIALOGS_DIALOG_WINDOW_H

#include <map>
#include <memory>
#include <string>

#include "fxhost/dialogs/dialog_layout.h"
#include "fxhost/dialogs/dialog_user.h"
#include "platform/appkit_control.h"
#include "platform/appkit_window.h"

namespace fxhost {

// One control: what the layout says of it and its view.
struct DialogItem {
  const ControlSpec* spec = nullptr;
  appkit::Control* view = nullptr;

  explicit operator bool() const { return view != nullptr; }
  short Id() const { return spec->id; }
  ControlKind Kind() const { return spec->kind; }
  // The text the control shows as its name: a button's title, a label's text,
  // the layout's label for fields and arrows (UTF-8).
  std::string Label() const;
  // Retitles a button or relabels a label; a number field's text is its value.
  void SetLabel(const std::string& text);
  // "10 (Start tempo)", for messages.
  std::string Name() const;
  bool Visible() const { return !view->IsHidden(); }
  // Radio buttons and check boxes: on. Number fields: the text (UTF-8).
  bool On() const;
  std::string Text() const;
};

class DialogWindow {
 public:
  // The window opens (not yet shown) where the host places dialogs of the
  // layout's size, titled with the layout's title.
  explicit DialogWindow(const DialogLayout& layout);
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  const DialogLayout& Layout() const { return layout_; }
  appkit::Window& Window() { return *window_; }
  const appkit::Window& Window() const { return *window_; }

  // The control with this id; empty when the layout has none.
  DialogItem Item(short id) const;
  // The id of the control with the keyboard focus, 0 for none.
  short Focus() const;
  // What the user sees now.
  DialogView Snapshot() const;

 private:
  const DialogLayout& layout_;
  std::unique_ptr<appkit::Window> window_;
  std::map<short, appkit::Control*> views_;  // by id; the window owns them
};

// The window's title as UTF-8; a title the window system cannot give is none.
std::string WindowTitle(const appkit::Window& window);

}  // namespace fxhost

#endif  // FXHOST_DIALOGS_DIALOG_WINDOW_H
