/*
 * Loads a plug-in shared library with dlopen and looks up the entry points a host calls, storing
 * them in a PluginModule. Load refuses the module unless every entry point of the chosen family is
 * present. Symbol looks up any further name on the same handle, and DefaultPluginPath finds the
 * library installed beside the executable.
 */
#include "fxhost/cli/plugin_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace fxhost::cli {

namespace {
template <typename T>
Status Find(void* handle, const char* name, T* slot, const std::string& path) {
  void* address = dlsym(handle, name);
  if (address == nullptr) return Fail("plug-in " + path + " lacks the entry point " + name);
  *slot = reinterpret_cast<T>(address);
  return {};
}
}  // namespace

Result<std::unique_ptr<PluginModule>> PluginModule::Load(const std::string& path, EntryFamily family) {
  std::error_code ec;
  // Checking that the file exists first gives a plain message for a wrong path, instead of the
  // loader's own wording.
  if (!std::filesystem::exists(path, ec)) return Fail("plug-in " + path + " does not exist");
  // Local binding, as a host keeps each plug-in's names to itself.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    return Fail("cannot load plug-in " + path + ": " + (why != nullptr ? why : "unknown reason"));
  }
  // From here the module owns the handle; its destructor leaves the library mapped, so returning a
  // failure below does not unload it.
  std::unique_ptr<PluginModule> module(new PluginModule(handle, path));
  EntryPoints& e = module->entry_;
  const bool ext = family == EntryFamily::kExt;
  // Every lookup runs before any result is checked; the loop then reports the first missing one in
  // this order, with main checked first for both families.
  const Status found[] = {
      Find(handle, "main", &e.main, path),
      Find(handle, ext ? "Ext_getversion" : "FinaleExtensionVersion", &e.version, path),
      Find(handle, ext ? "Ext_init" : "FinaleExtensionInit", &e.init, path),
      Find(handle, ext ? "Ext_enumerate_UTF16" : "FinaleExtensionEnumerate_UTF16", &e.enumerate, path),
      Find(handle, ext ? "Ext_getmenustatus" : "FinaleExtensionGetMenuStatus", &e.menuStatus, path),
      Find(handle, ext ? "Ext_invoke" : "FinaleExtensionInvoke", &e.invoke, path),
      Find(handle, ext ? "Ext_terminate" : "FinaleExtensionTerminate", &e.terminate, path),
  };
  for (const Status& entry : found) {
    if (!entry) return entry.failure();
  }
  return module;
}

// The module stays mapped: a host does not unload plug-ins while it runs,
// and the plug-in's once-resolved bindings live as long as the process.
PluginModule::~PluginModule() = default;

void* PluginModule::Symbol(const char* name) const { return dlsym(handle_, name); }

std::string DefaultPluginPath() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  // An executable at PREFIX/bin/fxhost gives PREFIX/lib plus the library's name; if /proc/self/exe
  // cannot be read, the path is empty.
  return (self.parent_path().parent_path() / "lib" / "zirudid.so").string();
}

}  // namespace fxhost::cli
