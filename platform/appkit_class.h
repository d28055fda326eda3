// Our stand-in's runtime classes of views: each view knows the class it was
// made as, classes know their superclass, and a class is found by its name at
// run time, as the platform's class lookup (NSClassFromString) finds it.
//
// The framework's own view classes exist from the start: NSView, NSControl,
// NSButton, NSPopUpButton (a kind of NSButton), NSSlider, NSStepper,
// NSTextField, NSTableView and NSTabView. A host program adds classes of its
// own (the notation host's list control "FXList") with RegisterClass; until
// it does, looking one up finds nothing.
#ifndef PLATFORM_APPKIT_CLASS_H
#define PLATFORM_APPKIT_CLASS_H

#include <string>
#include <string_view>
#include <utility>

#include "platform/appkit_base.h"

namespace appkit {

class APPKIT_API Class {
 public:
  Class(const Class&) = delete;
  Class& operator=(const Class&) = delete;

  const std::string& Name() const { return name_; }
  // Null for a root class (NSView).
  const Class* Superclass() const { return superclass_; }
  // True for this class and every class below it.
  bool IsSubclassOf(const Class& other) const;

 private:
  friend struct ClassRegistry;
  Class(std::string name, const Class* superclass) : name_(std::move(name)), superclass_(superclass) {}

  const std::string name_;
  const Class* const superclass_;
};

// The class of this name, or null when there is none (names are case sensitive).
APPKIT_API const Class* ClassFromString(std::string_view name);

// Adds a class below superclass and returns it. A name that is already taken
// returns the class that holds it when that class has the same superclass
// (registering twice is harmless), else null. An empty name is refused (null).
// Classes live as long as the process.
APPKIT_API const Class* RegisterClass(std::string_view name, const Class& superclass);

// The framework's classes, by the names above.
namespace classes {
APPKIT_API const Class& View();
APPKIT_API const Class& Control();
APPKIT_API const Class& Button();
APPKIT_API const Class& PopUpButton();
APPKIT_API const Class& Slider();
APPKIT_API const Class& Stepper();
APPKIT_API const Class& TextField();
APPKIT_API const Class& TableView();
APPKIT_API const Class& TabView();
}  // namespace classes

}  // namespace appkit

#endif  // PLATFORM_APPKIT_CLASS_H
