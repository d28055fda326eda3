/*
 * Glue calls on the items of a pop-up button's menu. Each call runs its body inside
 * LoggingPlatformExceptions, so a platform exception raised by the button, by a bad index or by
 * PopUp is logged, and the call returns 0 or nothing. PopUp gives null for a null view, and that
 * makes each call do nothing. For a view of another kind PopUp throws an unrecognized-selector
 * exception naming the selector, which is then logged like the others.
 */
#include "glue/popup_glue.h"

#include <optional>
#include <string>

#include "glue/platform_exceptions.h"
#include "glue/utf16_buffers.h"
#include "platform/appkit_popup_button.h"

namespace {

// The pop-up button a message is sent to: null for a null view, which does
// nothing; a view of another kind raises as the platform does for a message
// it has no method for.
appkit::PopUpButton* PopUp(appkit::View* view, const char* selector) {
  if (view == nullptr) return nullptr;
  auto* popup = dynamic_cast<appkit::PopUpButton*>(view);
  // Both the cast and the class check must succeed. The selector names the message the call stands
  // for and appears in the logged reason.
  if (popup == nullptr || !view->IsKindOfClass(&appkit::classes::PopUpButton())) {
    throw appkit::UnrecognizedSelector(view->ClassName(), selector);
  }
  return popup;
}

}  // namespace

int CocoaGlue_PopupItemCount(appkit::View* popup) {
  return LoggingPlatformExceptions(0, [&] {
    const appkit::PopUpButton* p = PopUp(popup, "numberOfItems");
    // The platform's count is narrowed to int.
    return p != nullptr ? static_cast<int>(p->NumberOfItems()) : 0;
  });
}

void CocoaGlue_PopopItemText(appkit::View* popup, int index, unsigned short* buffer, unsigned long capacity) {
  LoggingPlatformExceptions([&] {
    const appkit::PopUpButton* p = PopUp(popup, "itemTitleAtIndex:");
    // A null pop-up copies the empty text: just a terminator when capacity is above 0.
    CopyToUtf16Buffer(p != nullptr ? p->ItemTitleAtIndex(index) : std::u16string(), buffer, capacity);
  });
}

void CocoaGlue_PopopItemSetText(appkit::View* popup, int index, const unsigned short* text) {
  LoggingPlatformExceptions([&] {
    appkit::PopUpButton* p = PopUp(popup, "itemAtIndex:");
    const std::optional<std::u16string> title = Utf16Text(text);
    if (p != nullptr && title) p->ItemAtIndex(index).SetTitle(*title);
  });
}

void CocoaGlue_PopopItemInsert(appkit::View* popup, int index, const unsigned short* text) {
  LoggingPlatformExceptions([&] {
    appkit::PopUpButton* p = PopUp(popup, "menu");
    const std::optional<std::u16string> title = Utf16Text(text);
    if (p == nullptr || !title) return;
    p->GetMenu().InsertItem(*title, u"", index);
    // After the menu changes, the button's shown title is set to match its selected item.
    p->SynchronizeTitleAndSelectedItem();
  });
}

void CocoaGlue_PopopItemDelete(appkit::View* popup, int index) {
  LoggingPlatformExceptions([&] {
    if (appkit::PopUpButton* p = PopUp(popup, "removeItemAtIndex:")) p->RemoveItemAtIndex(index);
  });
}

void CocoaGlue_PopopItemEnable(appkit::View* popup, int index, bool enable) {
  LoggingPlatformExceptions([&] {
    if (appkit::PopUpButton* p = PopUp(popup, "itemAtIndex:")) p->ItemAtIndex(index).SetEnabled(enable);
  });
}

void CocoaGlue_PopupItemClear(appkit::View* popup) {
  LoggingPlatformExceptions([&] {
    if (appkit::PopUpButton* p = PopUp(popup, "removeAllItems")) p->RemoveAllItems();
  });
}
