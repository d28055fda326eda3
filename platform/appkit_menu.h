// Our stand-in's menus: the application's main menu with the height of the
// menu bar that shows it, and menus of items, as a pop-up button shows them.
//
// A host program installs the main menu; until it does there is none, and a
// missing main menu has a bar height of 0.
//
// Asking for an item at an index the menu does not have raises a platform
// exception named "NSRangeException" (appkit_exception.h), as the platform does.
#ifndef PLATFORM_APPKIT_MENU_H
#define PLATFORM_APPKIT_MENU_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/appkit_base.h"

namespace appkit {

class APPKIT_API MenuItem {
 public:
  MenuItem(std::u16string title, std::u16string keyEquivalent);
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  const std::u16string& Title() const { return title_; }
  void SetTitle(std::u16string_view title) { title_.assign(title); }
  const std::u16string& KeyEquivalent() const { return key_equivalent_; }
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // On marks the item a pop-up button shows as selected.
  bool IsOn() const { return on_; }
  void SetOn(bool on) { on_ = on; }

 private:
  std::u16string title_;
  std::u16string key_equivalent_;
  bool enabled_ = true;
  bool on_ = false;
};

class APPKIT_API Menu {
 public:
  // A menu without items; as the main menu, its bar is menuBarHeight points tall.
  explicit Menu(double menuBarHeight = 0);
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  // Height in points of the menu bar in which this menu is shown.
  double MenuBarHeight() const { return menu_bar_height_; }

  long NumberOfItems() const { return static_cast<long>(items_.size()); }
  // Raises NSRangeException for an index outside 0 .. count - 1.
  MenuItem& ItemAtIndex(long index);
  const MenuItem& ItemAtIndex(long index) const;
  // A new item (enabled, off) at index 0 .. count; raises NSRangeException
  // for any other index. An item has no action in this stand-in.
  MenuItem& InsertItem(std::u16string title, std::u16string keyEquivalent, long index);
  MenuItem& AddItem(std::u16string title);
  // Raises NSRangeException for an index outside 0 .. count - 1.
  void RemoveItemAtIndex(long index);
  void RemoveAllItems() { items_.clear(); }

 private:
  void CheckIndex(long index, long count, const char* method) const;

  const double menu_bar_height_;
  std::vector<std::unique_ptr<MenuItem>> items_;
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
