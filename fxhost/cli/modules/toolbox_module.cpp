#include "fxhost/cli/modules/toolbox_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace fxhost::cli {

namespace {

template <typename T>
Status Find(void* handle, const char* name, T* slot, const std::string& path) {
  void* address = dlsym(handle, name);
  if (address == nullptr) return Fail("toolbox companion " + path + " lacks the function " + name);
  *slot = reinterpret_cast<T>(address);
  return {};
}

}  // namespace

Result<std::unique_ptr<ToolboxModule>> ToolboxModule::Load(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return Fail("toolbox companion " + path + " does not exist");
  // Local binding: its names stay its own, as a plug-in's do.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    return Fail("cannot load toolbox companion " + path + ": " + (why != nullptr ? why : "unknown reason"));
  }
  std::unique_ptr<ToolboxModule> module(new ToolboxModule(handle, path));
  ToolboxFunctions& f = module->functions_;
  for (const Status& found : {
           Find(handle, "FTX_CountItems", &f.countItems, path),
           Find(handle, "QKGEN_CountNoOfStaves", &f.countStaves, path),
           Find(handle, "FTX_CountInstruments", &f.countInstruments, path),
           Find(handle, "QKGEN_IsStaffHidden", &f.isStaffHidden, path),
           Find(handle, "QKGEN_GetCurrentUnitStyle", &f.unitStyle, path),
           Find(handle, "QKGEN_ExtractedPartSelected", &f.extractedPart, path),
           Find(handle, "QKGEN_AvoidCollisionSelected", &f.avoidCollisions, path),
           Find(handle, "FTX_LoadOther", &f.loadOther, path),
           Find(handle, "FTX_SystemRangeOnPage", &f.systemRangeOnPage, path),
           Find(handle, "QKGEN_FindPageForSystem", &f.findPageForSystem, path),
           Find(handle, "FTX_GetLayoutInfo", &f.getLayoutInfo, path),
           Find(handle, "FTX_IsPageView", &f.isPageView, path),
           Find(handle, "FTX_GetCurrentPage", &f.currentPage, path),
           Find(handle, "FTX_FinaleVersion", &f.finaleVersion, path),
       }) {
    if (!found) return found.failure();
  }
  return module;
}

Status ToolboxModule::Bind(int rawHostVersion) {
  using InitializeGlobalsProc = int (*)();
  using StoreVersionProc = void (*)(int);
  InitializeGlobalsProc initialize = nullptr;
  StoreVersionProc storeVersion = nullptr;
  if (Status found = Find(handle_, "InitializeGlobals", &initialize, path_); !found) return found;
  if (Status found = Find(handle_, "PDKTOOLS_StoreVersion", &storeVersion, path_); !found) return found;
  if (initialize() != 0) return Fail("toolbox companion " + path_ + " found no host to bind to");
  storeVersion(rawHostVersion);
  return {};
}

std::string ToolboxPathBeside(const std::string& pluginPath) {
  std::filesystem::path directory = std::filesystem::path(pluginPath).parent_path();
  // A bare file name would make the loader search the library path, not here.
  if (directory.empty()) directory = ".";
  return (directory / "zirudid_toolbox.so").string();
}

}  // namespace fxhost::cli
