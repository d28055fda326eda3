// A plug-in module loaded the way the notation host loads one: dlopen, then
// the entry points looked up by name, from either family of names.
#ifndef FXHOST_CLI_MODULES_PLUGIN_MODULE_H
#define FXHOST_CLI_MODULES_PLUGIN_MODULE_H

#include <memory>
#include <string>

#include "frame/host/fx_extension.h"
#include "fxhost/base/result.h"

namespace fxhost::cli {

enum class EntryFamily {
  kFinaleExtension,  // FinaleExtensionVersion, FinaleExtensionInit, ...
  kExt,              // Ext_getversion, Ext_init, ...
};

struct EntryPoints {
  FX_BundleMainProc main = nullptr;
  FX_ExtensionVersionProc version = nullptr;
  FX_ExtensionInitProc init = nullptr;
  FX_ExtensionEnumerateProc enumerate = nullptr;
  FX_ExtensionMenuStatusProc menuStatus = nullptr;
  FX_ExtensionInvokeProc invoke = nullptr;
  FX_ExtensionTerminateProc terminate = nullptr;
};

class PluginModule {
 public:
  // Loads the module and finds every entry point. A failure names the file
  // and, when the file loaded, the first missing entry point.
  static Result<std::unique_ptr<PluginModule>> Load(const std::string& path, EntryFamily family);
  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  const EntryPoints& entry() const { return entry_; }
  const std::string& path() const { return path_; }
  // Any other exported symbol of the module, or null.
  void* Symbol(const char* name) const;

 private:
  PluginModule(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  void* handle_;
  std::string path_;
  EntryPoints entry_;
};

// The module built beside the running fxhost (../lib/zirudid.so from the
// program's directory), or empty when it cannot be told.
std::string DefaultPluginPath();

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_MODULES_PLUGIN_MODULE_H
