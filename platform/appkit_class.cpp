/*
 * Keeps one process-wide table from class name to Class, filled with the framework's classes on
 * first use. Lookups and registrations lock the table's mutex. Each Class is owned by its map
 * entry, so the pointers handed out stay valid for the process. IsSubclassOf takes no lock: it
 * only follows superclass pointers, which never change once set.
 */
#include "platform/appkit_class.h"

#include <map>
#include <memory>
#include <mutex>

namespace appkit {

// The classes by name. Never destroyed: views made during static teardown
// still need their classes.
struct ClassRegistry {
  std::mutex mutex;
  // std::less<> lets find take a string_view without building a std::string.
  std::map<std::string, std::unique_ptr<Class>, std::less<>> by_name;
  // The framework's own classes, there from the start.
  struct {
    const Class* view;
    const Class* control;
    const Class* button;
    const Class* popup_button;
    const Class* slider;
    const Class* stepper;
    const Class* text_field;
    const Class* table_view;
    const Class* tab_view;
  } builtins{};

  // Under the lock.
  const Class* Add(std::string_view name, const Class* superclass) {
    // try_emplace leaves an existing entry alone, so a name keeps the first Class made for it.
    auto [it, inserted] = by_name.try_emplace(std::string(name));
    if (inserted) it->second.reset(new Class(std::string(name), superclass));
    return it->second.get();
  }

  static ClassRegistry& Instance() {
    // Built once, on the first call from any accessor, under thread-safe static initialization;
    // each superclass is added before the classes below it.
    static auto* registry = [] {
      auto* r = new ClassRegistry;
      auto& b = r->builtins;
      b.view = r->Add("NSView", nullptr);
      b.control = r->Add("NSControl", b.view);
      b.button = r->Add("NSButton", b.control);
      b.popup_button = r->Add("NSPopUpButton", b.button);
      b.slider = r->Add("NSSlider", b.control);
      b.stepper = r->Add("NSStepper", b.control);
      b.text_field = r->Add("NSTextField", b.control);
      b.table_view = r->Add("NSTableView", b.control);
      b.tab_view = r->Add("NSTabView", b.view);
      return r;
    }();
    return *registry;
  }
};

bool Class::IsSubclassOf(const Class& other) const {
  // For NSPopUpButton the walk visits NSPopUpButton, NSButton, NSControl, NSView, then null, so
  // asking about NSControl returns true at the third class visited.
  for (const Class* c = this; c != nullptr; c = c->superclass_) {
    if (c == &other) return true;
  }
  return false;
}

const Class* ClassFromString(std::string_view name) {
  ClassRegistry& registry = ClassRegistry::Instance();
  std::lock_guard<std::mutex> lock(registry.mutex);
  const auto it = registry.by_name.find(name);
  return it != registry.by_name.end() ? it->second.get() : nullptr;
}

const Class* RegisterClass(std::string_view name, const Class& superclass) {
  if (name.empty()) return nullptr;
  ClassRegistry& registry = ClassRegistry::Instance();
  std::lock_guard<std::mutex> lock(registry.mutex);
  const auto it = registry.by_name.find(name);
  // The framework's names are in the table too: registering "NSButton" below NSControl returns the
  // built-in class, and below NSView it gives null.
  if (it != registry.by_name.end()) {
    return it->second->Superclass() == &superclass ? it->second.get() : nullptr;
  }
  return registry.Add(name, &superclass);
}

namespace classes {

// Each accessor goes through Instance, so the built-ins exist even when first asked for during
// static initialization.
const Class& View() { return *ClassRegistry::Instance().builtins.view; }
const Class& Control() { return *ClassRegistry::Instance().builtins.control; }
const Class& Button() { return *ClassRegistry::Instance().builtins.button; }
const Class& PopUpButton() { return *ClassRegistry::Instance().builtins.popup_button; }
const Class& Slider() { return *ClassRegistry::Instance().builtins.slider; }
const Class& Stepper() { return *ClassRegistry::Instance().builtins.stepper; }
const Class& TextField() { return *ClassRegistry::Instance().builtins.text_field; }
const Class& TableView() { return *ClassRegistry::Instance().builtins.table_view; }
const Class& TabView() { return *ClassRegistry::Instance().builtins.tab_view; }

}  // namespace classes

}  // namespace appkit
