#include "platform/appkit_menu.h"

#include <mutex>
#include <string>
#include <utility>

#include "platform/appkit_exception.h"

namespace appkit {

namespace {

std::mutex gMainMenuMutex;

MenuRef& MainMenuSlot() {
  // Never destroyed, like the screens: late callers still get an answer.
  static auto* slot = new MenuRef;
  return *slot;
}

}  // namespace

MenuItem::MenuItem(std::u16string title, std::u16string keyEquivalent)
    : title_(std::move(title)), key_equivalent_(std::move(keyEquivalent)) {}

Menu::Menu(double menuBarHeight) : menu_bar_height_(menuBarHeight) {}

void Menu::CheckIndex(long index, long count, const char* method) const {
  if (index >= 0 && index < count) return;
  throw RangeException(std::string("-[NSMenu ") + method + "]", index, count);
}

MenuItem& Menu::ItemAtIndex(long index) {
  CheckIndex(index, NumberOfItems(), "itemAtIndex:");
  return *items_[static_cast<std::size_t>(index)];
}

const MenuItem& Menu::ItemAtIndex(long index) const {
  CheckIndex(index, NumberOfItems(), "itemAtIndex:");
  return *items_[static_cast<std::size_t>(index)];
}

MenuItem& Menu::InsertItem(std::u16string title, std::u16string keyEquivalent, long index) {
  // One past the last item is where an item is appended.
  CheckIndex(index, NumberOfItems() + 1, "insertItemWithTitle:action:keyEquivalent:atIndex:");
  auto item = std::make_unique<MenuItem>(std::move(title), std::move(keyEquivalent));
  return **items_.insert(items_.begin() + index, std::move(item));
}

MenuItem& Menu::AddItem(std::u16string title) { return InsertItem(std::move(title), u"", NumberOfItems()); }

void Menu::RemoveItemAtIndex(long index) {
  CheckIndex(index, NumberOfItems(), "removeItemAtIndex:");
  items_.erase(items_.begin() + index);
}

MenuRef MainMenu() {
  std::lock_guard<std::mutex> lock(gMainMenuMutex);
  return MainMenuSlot();
}

void SetMainMenu(MenuRef menu) {
  std::lock_guard<std::mutex> lock(gMainMenuMutex);
  MainMenuSlot().swap(menu);
  // The previous menu is released after the lock, when menu goes out of scope.
}

void SetMainMenuBarHeight(double height) { SetMainMenu(std::make_shared<const Menu>(height)); }

}  // namespace appkit
