#include "fxhost/cli/plugin_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace fxhost::cli {

namespace {
template <typename T>
bool Find(void* handle, const char* name, T* slot, const std::string& path, std::string* error) {
  void* address = dlsym(handle, name);
  if (address == nullptr) {
    *error = "plug-in " + path + " lacks the entry point " + name;
    return false;
  }
  *slot = reinterpret_cast<T>(address);
  return true;
}
}  // namespace

std::unique_ptr<PluginModule> PluginModule::Load(const std::string& path, EntryFamily family,
                                                 std::string* error) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    *error = "plug-in " + path + " does not exist";
    return nullptr;
  }
  // Local binding, as a host keeps each plug-in's names to itself.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    *error = "cannot load plug-in " + path + ": " + (why != nullptr ? why : "unknown reason");
    return nullptr;
  }
  std::unique_ptr<PluginModule> module(new PluginModule(handle, path));
  EntryPoints& e = module->entry_;
  const bool ext = family == EntryFamily::kExt;
  const bool ok =
      Find(handle, "main", &e.main, path, error) &&
      Find(handle, ext ? "Ext_getversion" : "FinaleExtensionVersion", &e.version, path, error) &&
      Find(handle, ext ? "Ext_init" : "FinaleExtensionInit", &e.init, path, error) &&
      Find(handle, ext ? "Ext_enumerate_UTF16" : "FinaleExtensionEnumerate_UTF16", &e.enumerate, path,
           error) &&
      Find(handle, ext ? "Ext_getmenustatus" : "FinaleExtensionGetMenuStatus", &e.menuStatus, path, error) &&
      Find(handle, ext ? "Ext_invoke" : "FinaleExtensionInvoke", &e.invoke, path, error) &&
      Find(handle, ext ? "Ext_terminate" : "FinaleExtensionTerminate", &e.terminate, path, error);
  if (!ok) return nullptr;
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
  return (self.parent_path().parent_path() / "lib" / "zirudid.so").string();
}

}  // namespace fxhost::cli
