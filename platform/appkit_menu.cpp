#include "platform/appkit_menu.h"

#include <mutex>
#include <utility>

namespace appkit {

namespace {

std::mutex gMainMenuMutex;

MenuRef& MainMenuSlot() {
  // Never destroyed, like the screens: late callers still get an answer.
  static auto* slot = new MenuRef;
  return *slot;
}

}  // namespace

Menu::Menu(double menuBarHeight) : menu_bar_height_(menuBarHeight) {}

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
