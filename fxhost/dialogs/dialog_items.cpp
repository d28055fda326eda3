/*
 * Implements the host's control functions for an open dialog. Every function first calls Find,
 * which fills note and yields an empty item when the window is not an open dialog or lacks the
 * control. Each then checks that the control's kind fits the request before touching its view.
 * Value kinds 1 and 2 act only on check boxes and radio buttons, and kind 3 only on number fields.
 * A mismatch leaves the view alone and explains itself in note, so callers only trace and never
 * branch on failure.
 */
#include "fxhost/dialogs/dialog_items.h"

#include <cmath>

#include "fxhost/dialogs/open_dialogs.h"
#include "platform/appkit_button.h"

namespace fxhost::dialog_items {

namespace {

// The dialog's control, or an empty item with the reason in note.
DialogItem Find(OpaqueCocoaWindow* handle, short item, std::string* note) {
  // The handle is resolved among open dialogs before the control id is looked up.
  const OpenDialog* dialog = FindOpenDialog(handle);
  if (dialog == nullptr) {
    *note = "not an open dialog";
    return {};
  }
  const DialogItem found = dialog->window.Item(item);
  if (!found) {
    *note =
        "dialog " + std::to_string(dialog->window.Layout().id) + " has no control " + std::to_string(item);
  }
  return found;
}

bool IsButtonLike(const DialogItem& item) {
  return item.Kind() == ControlKind::kCheckBox || item.Kind() == ControlKind::kRadio;
}

std::string KindMismatch(const DialogItem& item, short kind) {
  return "value kind " + std::to_string(kind) + " does not fit control " + std::to_string(item.Id()) +
         ", a " + ControlKindName(item.Kind());
}

std::string NotANumberField(const DialogItem& item) {
  return "control " + std::to_string(item.Id()) + " is a " + ControlKindName(item.Kind()) +
         ", not a number field";
}

}  // namespace

int GetValue(OpaqueCocoaWindow* dialog, short item, short kind, std::string* note) {
  const DialogItem found = Find(dialog, item, note);
  if (!found) return 0;
  // Example: kind 2 on a radio button that is on reads 1. Kind 3 on a check box reads 0 and sets
  // the mismatch note.
  if ((kind == 1 || kind == 2) && IsButtonLike(found)) return found.On() ? 1 : 0;
  if (kind == 3 && found.Kind() == ControlKind::kNumber) return found.view->IntValue();
  *note = KindMismatch(found, kind);
  return 0;
}

void SetValue(OpaqueCocoaWindow* dialog, short item, short kind, int value, std::string* note) {
  const DialogItem found = Find(dialog, item, note);
  if (!found) return;
  if ((kind == 1 || kind == 2) && IsButtonLike(found)) {
    // Any nonzero value, say 5, turns the button on; only 0 turns it off.
    found.view->SetIntValue(value != 0 ? appkit::kOnState : appkit::kOffState);
  } else if (kind == 3 && found.Kind() == ControlKind::kNumber) {
    found.view->SetIntValue(value);
  } else {
    *note = KindMismatch(found, kind);
  }
}

void SetFocus(OpaqueCocoaWindow* dialog, short item, std::string* note) {
  const DialogItem found = Find(dialog, item, note);
  if (!found) return;
  // Any refusal by MakeFirstResponder is reported as the control being hidden.
  if (!found.view->GetWindow()->MakeFirstResponder(found.view))
    *note = "control " + std::to_string(item) + " is hidden";
}

void Show(OpaqueCocoaWindow* dialog, short item, bool show, std::string* note) {
  // The if-with-initializer skips the view when Find returned an empty item, leaving Find's note
  // in place.
  if (const DialogItem found = Find(dialog, item, note)) found.view->SetHidden(!show);
}

void Enable(OpaqueCocoaWindow* dialog, short item, bool enable, std::string* note) {
  if (const DialogItem found = Find(dialog, item, note)) found.view->SetEnabled(enable);
}

void SetText(OpaqueCocoaWindow* dialog, short item, const std::string& text, std::string* note) {
  DialogItem found = Find(dialog, item, note);
  if (!found) return;
  // Arrows are the one kind refused here; every other kind takes the text through SetLabel.
  if (found.Kind() == ControlKind::kArrows) {
    *note = "control " + std::to_string(item) + " is a pair of arrows, which shows no text";
    return;
  }
  found.SetLabel(text);
}

double GetNumber(OpaqueCocoaWindow* dialog, short item, std::string* note) {
  const DialogItem found = Find(dialog, item, note);
  if (!found) return 0.0;
  if (found.Kind() != ControlKind::kNumber) {
    *note = NotANumberField(found);
    return 0.0;
  }
  return found.view->DoubleValue();
}

void SetNumber(OpaqueCocoaWindow* dialog, short item, double value, std::string* note) {
  const DialogItem found = Find(dialog, item, note);
  if (!found) return;
  if (found.Kind() != ControlKind::kNumber) {
    *note = NotANumberField(found);
    return;
  }
  // NaN and the infinities are refused before reaching the view, and the field keeps its old
  // value.
  if (!std::isfinite(value)) {
    *note = "a field cannot show a value that is not finite";
    return;
  }
  found.view->SetDoubleValue(value);
}

appkit::Control* View(OpaqueCocoaWindow* dialog, short item, std::string* note) {
  // When nothing is found, the empty item's view is returned and Find has already filled note.
  return Find(dialog, item, note).view;
}

}  // namespace fxhost::dialog_items
