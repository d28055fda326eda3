/*
 * Wraps a Menu that the button owns and forwards item operations to it, each calling Fault first
 * so that an installed fault throws before anything changes. The selection lives in the items' on
 * flags: IndexOfSelectedItem returns the first item that is on, SelectItemAtIndex turns on one
 * item or none, and the int and double values read and write that index.
 */
#include "platform/appkit_popup_button.h"

#include <cmath>
#include <utility>

namespace appkit {

PopUpButton::PopUpButton(const Rect& frame)
    : Button(classes::PopUpButton(), frame, u"", ButtonType::kMomentaryPush) {}

Menu& PopUpButton::GetMenu() {
  Fault();
  return menu_;
}

long PopUpButton::NumberOfItems() const {
  Fault();
  return menu_.NumberOfItems();
}

MenuItem& PopUpButton::ItemAtIndex(long index) {
  Fault();
  return menu_.ItemAtIndex(index);
}

std::u16string PopUpButton::ItemTitleAtIndex(long index) const {
  Fault();
  return menu_.ItemAtIndex(index).Title();
}

void PopUpButton::AddItemWithTitle(std::u16string title) {
  Fault();
  menu_.AddItem(std::move(title));
}

void PopUpButton::RemoveItemAtIndex(long index) {
  Fault();
  menu_.RemoveItemAtIndex(index);
}

void PopUpButton::RemoveAllItems() {
  Fault();
  menu_.RemoveAllItems();
}

void PopUpButton::SynchronizeTitleAndSelectedItem() {
  Fault();
  // Item 0 is selected only when nothing is on, so an existing selection stays as it is.
  if (IndexOfSelectedItem() < 0 && menu_.NumberOfItems() > 0) menu_.ItemAtIndex(0).SetOn(true);
}

long PopUpButton::IndexOfSelectedItem() const {
  for (long i = 0; i < menu_.NumberOfItems(); ++i) {
    if (menu_.ItemAtIndex(i).IsOn()) return i;
  }
  return -1;
}

void PopUpButton::SelectItemAtIndex(long index) {
  for (long i = 0; i < menu_.NumberOfItems(); ++i) menu_.ItemAtIndex(i).SetOn(i == index);
}

std::u16string PopUpButton::TitleOfSelectedItem() const {
  const long selected = IndexOfSelectedItem();
  return selected >= 0 ? menu_.ItemAtIndex(selected).Title() : std::u16string();
}

// Truncates toward zero, so 2.9 selects item 2; NaN fails the magnitude test and selects nothing.
void PopUpButton::SetDoubleValue(double value) {
  // Values no menu could reach select nothing, as any index outside the menu does.
  SelectItemAtIndex(std::fabs(value) < 1e15 ? static_cast<long>(value) : -1);
}

}  // namespace appkit
