// Our stand-in's pop-up buttons (class NSPopUpButton, a kind of NSButton):
// a button that shows the selected item of its menu. The selected item is the
// menu's item that is on; the button's integer value is its index (-1 when
// none is selected).
//
// Item operations with an index the menu does not have raise NSRangeException,
// as the platform does. A fault (SetFault) can be installed that every item
// operation raises first, so that callers' handling of platform exceptions
// can be seen.
#ifndef PLATFORM_APPKIT_POPUP_BUTTON_H
#define PLATFORM_APPKIT_POPUP_BUTTON_H

#include <functional>
#include <string>

#include "platform/appkit_button.h"
#include "platform/appkit_menu.h"

namespace appkit {

class APPKIT_API PopUpButton : public Button {
 public:
  explicit PopUpButton(const Rect& frame);

  // The menu of items; changing it directly is allowed, and
  // SynchronizeTitleAndSelectedItem brings the button up to date.
  Menu& GetMenu();
  long NumberOfItems() const;
  MenuItem& ItemAtIndex(long index);
  std::u16string ItemTitleAtIndex(long index) const;
  void AddItemWithTitle(std::u16string title);
  void RemoveItemAtIndex(long index);
  void RemoveAllItems();
  // Selects the first item when none is selected and there is one.
  void SynchronizeTitleAndSelectedItem();

  long IndexOfSelectedItem() const;
  // Selects the item at index; an index outside the menu selects none.
  void SelectItemAtIndex(long index);
  // The selected item's title, empty when none is selected.
  std::u16string TitleOfSelectedItem() const;

  int IntValue() const override { return static_cast<int>(IndexOfSelectedItem()); }
  void SetIntValue(int value) override { SelectItemAtIndex(value); }
  double DoubleValue() const override { return static_cast<double>(IndexOfSelectedItem()); }
  void SetDoubleValue(double value) override;

  // Installs fault as the start of every item operation above: whatever it
  // throws the operation raises, changing nothing. An empty function removes it.
  void SetFault(std::function<void()> fault) { fault_ = std::move(fault); }

 private:
  void Fault() const {
    if (fault_) fault_();
  }

  Menu menu_;
  std::function<void()> fault_;
};

}  // namespace appkit

#endif  // PLATFORM_APPKIT_POPUP_BUTTON_H
