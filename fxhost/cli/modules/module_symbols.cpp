/*
 * Opens a shared module and looks up its exported symbols, turning each failure into a message
 * that names the module.
 */
#include "fxhost/cli/modules/module_symbols.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace fxhost::cli {

Result<void*> OpenModule(const std::string& path, const std::string& kind) {
  std::error_code ec;
  // An error while checking also counts as absent, and is reported without throwing.
  if (!std::filesystem::exists(path, ec)) return Fail(kind + " " + path + " does not exist");
  // RTLD_NOW resolves every undefined symbol at once, so a missing one fails here rather than at a
  // later call.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    return Fail("cannot load " + kind + " " + path + ": " + (why != nullptr ? why : "unknown reason"));
  }
  return handle;
}

Result<void*> ModuleSymbol(void* handle, const char* name, const std::string& what, const char* role) {
  void* address = dlsym(handle, name);
  if (address == nullptr) return Fail(what + " lacks the " + role + " " + name);
  return address;
}

}  // namespace fxhost::cli
