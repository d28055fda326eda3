// Loading a shared module the way the notation host loads a plug-in, and
// finding its functions by name: for the plug-in and for the toolbox
// companion alike. `what` names the module in messages ("plug-in x.so").
#ifndef FXHOST_CLI_MODULES_MODULE_SYMBOLS_H
#define FXHOST_CLI_MODULES_MODULE_SYMBOLS_H

#include <string>

#include "fxhost/base/result.h"

namespace fxhost::cli {

// dlopen with local binding, as a host keeps each plug-in's names to itself.
// Refuses a file that is not there, and says why one would not load.
Result<void*> OpenModule(const std::string& path, const std::string& kind);

// The address of name in the module, or a failure "<what> lacks the <role>
// <name>" (role: "entry point", "function").
Result<void*> ModuleSymbol(void* handle, const char* name, const std::string& what, const char* role);

// The same, stored in a typed slot.
template <typename T>
Status FindSymbol(void* handle, const char* name, T* slot, const std::string& what, const char* role) {
  const Result<void*> address = ModuleSymbol(handle, name, what, role);
  if (!address) return address.failure();
  *slot = reinterpret_cast<T>(*address);
  return {};
}

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_MODULES_MODULE_SYMBOLS_H
