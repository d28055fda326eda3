// Our stand-in's menus, as far as window placement needs them: the
// application's main menu and the height of the menu bar that shows it.
//
// A host program installs the main menu; until it does there is none, and a
// missing main menu has a bar height of 0.
#ifndef PLATFORM_APPKIT_MENU_H
#define PLATFORM_APPKIT_MENU_H

#include <memory>

#include "platform/appkit_base.h"

namespace appkit {

class APPKIT_API Menu {
 public:
  explicit Menu(double menuBarHeight);
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  // Height in points of the menu bar in which this menu is shown.
  double MenuBarHeight() const { return menu_bar_height_; }

 private:
  const double menu_bar_height_;
};

using MenuRef = std::shared_ptr<const Menu>;

// The application's main menu, or null when none is installed.
APPKIT_API MenuRef MainMenu();
// Installs menu as the main menu; null removes it.
APPKIT_API void SetMainMenu(MenuRef menu);
// Installs a main menu whose bar is height points tall.
APPKIT_API void SetMainMenuBarHeight(double height);

}  // namespace appkit

#endif  // PLATFORM_APPKIT_MENU_H
