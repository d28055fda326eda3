/*
 * Loads the toolbox companion the way a plug-in is loaded and fills ToolboxFunctions by name from
 * the FXHOST_TOOLBOX_FUNCTIONS list. Bind, called on a loaded module, then looks up and runs the
 * companion's InitializeGlobals and PDKTOOLS_StoreVersion. ToolboxPathBeside gives where the
 * companion sits next to the plug-in.
 */
#include "fxhost/cli/modules/toolbox_module.h"

#include <filesystem>

#include "fxhost/cli/modules/module_symbols.h"

namespace fxhost::cli {

namespace {

constexpr const char* kRole = "function";

std::string What(const std::string& path) { return "toolbox companion " + path; }

}  // namespace

Result<std::unique_ptr<ToolboxModule>> ToolboxModule::Load(const std::string& path) {
  // Local binding: its names stay its own, as a plug-in's do.
  const Result<void*> handle = OpenModule(path, "toolbox companion");
  if (!handle) return handle.failure();
  std::unique_ptr<ToolboxModule> module(new ToolboxModule(*handle, path));
  ToolboxFunctions& f = module->functions_;
  const std::string what = What(path);
// Each expansion stringizes the function name for the lookup and returns at the first name that is
// missing.
#define FXHOST_TOOLBOX_FIND(member, function)                                          \
  if (Status found = FindSymbol(*handle, #function, &f.member, what, kRole); !found) { \
    return found.failure();                                                            \
  }
  FXHOST_TOOLBOX_FUNCTIONS(FXHOST_TOOLBOX_FIND)
#undef FXHOST_TOOLBOX_FIND
  return module;
}

Status ToolboxModule::Bind(int rawHostVersion) {
  using InitializeGlobalsProc = int (*)();
  using StoreVersionProc = void (*)(int);
  InitializeGlobalsProc initialize = nullptr;
  StoreVersionProc storeVersion = nullptr;
  const std::string what = What(path_);
  // Both are found before either runs, so nothing is called in a companion that lacks one of them.
  if (Status found = FindSymbol(handle_, "InitializeGlobals", &initialize, what, kRole); !found) return found;
  if (Status found = FindSymbol(handle_, "PDKTOOLS_StoreVersion", &storeVersion, what, kRole); !found) {
    return found;
  }
  // A nonzero result counts as failure, and the version is then not stored.
  if (initialize() != 0) return Fail("toolbox companion " + path_ + " found no host to bind to");
  storeVersion(rawHostVersion);
  return {};
}

std::string ToolboxPathBeside(const std::string& pluginPath) {
  std::filesystem::path directory = std::filesystem::path(pluginPath).parent_path();
  // A bare file name would make the loader search the library path, not here.
  if (directory.empty()) directory = ".";
  // For "/opt/x/zirudid.so" this gives "/opt/x/zirudid_toolbox.so"; for a bare "zirudid.so" it
  // gives "./zirudid_toolbox.so".
  return (directory / "zirudid_toolbox.so").string();
}

}  // namespace fxhost::cli
