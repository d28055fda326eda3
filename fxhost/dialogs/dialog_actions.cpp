/*
 * Applies one user action to an open dialog and returns an empty string on success or the reason
 * it was refused. ApplyAction handles answer, show, help and move without looking at any control.
 * For the other actions it looks the control up, refuses it when it is missing, hidden or
 * disabled, and then dispatches to Click, a check-box set, typing, or Step. Each change that
 * succeeds on a button, radio button, check box, number field or pair of arrows ends with
 * DLGMSG_COMMAND sent to the dialog with the control's id. For up and down that id is the arrows'
 * id.
 */
#include "fxhost/dialogs/dialog_actions.h"

#include <algorithm>

#include "fxhost/dialogs/dialog_text.h"
#include "fxhost/dialogs/window_system.h"
#include "platform/appkit_button.h"
#include "platform/appkit_range_controls.h"

namespace fxhost {

namespace {

appkit::Button& AsButton(const DialogItem& item) { return *static_cast<appkit::Button*>(item.view); }

std::string Click(OpenDialog& dialog, const DialogItem& item) {
  const std::string id = std::to_string(item.Id());
  switch (item.Kind()) {
    case ControlKind::kButton: break;
    case ControlKind::kRadio:
      // Every radio button of the same group is turned off first, this one included, so that only
      // the clicked one is left selected after its Click.
      for (const ControlSpec& other : dialog.window.Layout().controls) {
        if (other.kind == ControlKind::kRadio && other.group == item.spec->group) {
          AsButton(dialog.window.Item(other.id)).SetState(appkit::kOffState);
        }
      }
      AsButton(item).Click();
      break;
    case ControlKind::kCheckBox: AsButton(item).Click(); break;
    // Number fields, arrows and labels return a hint naming the action that fits, and the command
    // below is not sent.
    case ControlKind::kNumber: return "control " + item.Name() + " is a number field: type " + id + " TEXT";
    case ControlKind::kArrows:
      return "control " + item.Name() + " is a pair of arrows: up " + id + " or down " + id;
    case ControlKind::kLabel: return "control " + item.Name() + " is a label, which cannot be clicked";
  }
  dialog.Send(DLGMSG_COMMAND, item.Id());
  return {};
}

std::string Step(OpenDialog& dialog, const DialogItem& item, int direction) {
  // A number field is redirected to its arrows. The arrows' own field is then found through
  // spec->field, so both entry points step the same field.
  DialogItem arrows = item;
  if (item.Kind() == ControlKind::kNumber) {
    const ControlSpec* spec = dialog.window.Layout().ArrowsOf(item.Id());
    if (spec == nullptr) return "number field " + item.Name() + " has no arrows";
    arrows = dialog.window.Item(spec->id);
  } else if (item.Kind() != ControlKind::kArrows) {
    return "control " + item.Name() + " is a " + ControlKindName(item.Kind()) + ", not a pair of arrows";
  }
  const DialogItem field = dialog.window.Item(arrows.spec->field);
  // Checks run in this order: arrows visible, field visible, arrows enabled. The first failing
  // check gives the reason.
  if (!arrows.Visible()) return "the arrows " + arrows.Name() + " are hidden";
  if (!field.Visible()) return "the field " + field.Name() + " is hidden";
  if (!arrows.view->IsEnabled()) return "the arrows " + arrows.Name() + " are disabled";
  // The field's own integer, not the stepper's last value: a field typed
  // outside the range steps from what it shows.
  auto& stepper = *static_cast<appkit::Stepper*>(arrows.view);
  // Example: the field shows 9, the increment is 5, and the range is 0..10. For up the result is
  // clamp(9 + 5, 0, 10) = 10; the stepper takes 10 and the field is set from the stepper's
  // integer.
  const double value = std::clamp(field.view->IntValue() + direction * stepper.Increment(),
                                  stepper.MinValue(), stepper.MaxValue());
  stepper.SetDoubleValue(value);
  field.view->SetIntValue(stepper.IntValue());
  dialog.Send(DLGMSG_COMMAND, arrows.Id());
  return {};
}

std::string Move(OpenDialog& dialog, const UserAction& action) {
  // The action's coordinates are converted to platform coordinates before the screen check. A
  // refused move leaves the frame unchanged and sends no command.
  const appkit::Point corner = GlueToPlatform(action.x, action.y);
  if (ScreenWithPoint(corner.x, corner.y) == nullptr) {
    return "the window's corner would lie on no screen at " + std::to_string(action.x) + ", " +
           std::to_string(action.y);
  }
  dialog.window.Window().SetFrameTopLeftPoint(corner);
  return {};
}

}  // namespace

std::string ApplyAction(OpenDialog& dialog, const UserAction& action) {
  switch (action.kind) {
    case ActionKind::kAnswer: return "no message box is waiting for an answer";
    case ActionKind::kShow:
    case ActionKind::kHelp: return {};  // the terminal draws and explains; nothing happens to the dialog
    case ActionKind::kMove: return Move(dialog, action);
    default: break;
  }
  // Only actions that act on a control reach this lookup. An id the layout lacks yields an empty
  // item.
  const DialogItem item = dialog.window.Item(action.control);
  if (!item) {
    return "dialog " + std::to_string(dialog.window.Layout().id) + " has no control " +
           std::to_string(action.control);
  }
  if (!item.Visible()) return "control " + item.Name() + " is hidden";
  if (!item.view->IsEnabled()) return "control " + item.Name() + " is disabled";
  switch (action.kind) {
    case ActionKind::kClick: return Click(dialog, item);
    case ActionKind::kSet:
      if (item.Kind() != ControlKind::kCheckBox) {
        return "control " + item.Name() + " is a " + ControlKindName(item.Kind()) +
               "; set works on check boxes (click " + std::to_string(item.Id()) + ")";
      }
      // A set only clicks when the check box's state differs from the wanted one, so an unchanged
      // box sends no command.
      return item.On() == action.on ? std::string() : Click(dialog, item);
    case ActionKind::kType:
      if (item.Kind() != ControlKind::kNumber) {
        return "control " + item.Name() + " is a " + ControlKindName(item.Kind()) +
               ", not a field to type into";
      }
      // The host text is converted to UTF-8 and then to UTF-16 for the view. The field takes the
      // focus before the command is sent.
      item.view->SetStringValue(Utf8ToUtf16(HostTextToUtf8(action.text.c_str())));
      dialog.window.Window().MakeFirstResponder(item.view);
      dialog.Send(DLGMSG_COMMAND, item.Id());
      return {};
    case ActionKind::kUp: return Step(dialog, item, +1);
    case ActionKind::kDown: return Step(dialog, item, -1);
    // Any other action kind is accepted without effect.
    default: return {};
  }
}

}  // namespace fxhost
