// The plug-in's score toolbox, reached from the host program through the
// toolbox companion (zirudid_toolbox.so): the plug-in's own object files
// linked with the toolbox's functions exported. It is loaded like a plug-in
// (dlopen, names looked up), bound to the host's functions by the host's
// bundle identifier, and told the host version that the plug-in keeps, so
// that its answers are those the plug-in's toolbox gives inside the plug-in.
#ifndef FXHOST_CLI_MODULES_TOOLBOX_MODULE_H
#define FXHOST_CLI_MODULES_TOOLBOX_MODULE_H

#include <memory>
#include <string>

#include "frame/finalepdk/version_store.h"
#include "fxhost/base/result.h"
#include "toolbox/document_options.h"
#include "toolbox/instrument_lists.h"
#include "toolbox/layout_info.h"
#include "toolbox/page_layout.h"
#include "toolbox/record_access.h"
#include "toolbox/score_counting.h"
#include "toolbox/staff_visibility.h"
#include "toolbox/window_queries.h"

namespace fxhost::cli {

// The toolbox functions the host program asks, as X(member, function): one
// list drives both the struct and the lookup by name.
#define FXHOST_TOOLBOX_FUNCTIONS(X)                \
  X(countItems, FTX_CountItems)                    \
  X(countStaves, QKGEN_CountNoOfStaves)            \
  X(countInstruments, FTX_CountInstruments)        \
  X(isStaffHidden, QKGEN_IsStaffHidden)            \
  X(unitStyle, QKGEN_GetCurrentUnitStyle)          \
  X(extractedPart, QKGEN_ExtractedPartSelected)    \
  X(avoidCollisions, QKGEN_AvoidCollisionSelected) \
  X(loadOther, FTX_LoadOther)                      \
  X(systemRangeOnPage, FTX_SystemRangeOnPage)      \
  X(findPageForSystem, QKGEN_FindPageForSystem)    \
  X(getLayoutInfo, FTX_GetLayoutInfo)              \
  X(isPageView, FTX_IsPageView)                    \
  X(currentPage, FTX_GetCurrentPage)               \
  X(finaleVersion, FTX_FinaleVersion)

// Typed by the toolbox's own declarations.
struct ToolboxFunctions {
// A member name cannot be parenthesised.
#define FXHOST_TOOLBOX_MEMBER(member, function) \
  decltype(&(function)) member = nullptr;  // NOLINT(bugprone-macro-parentheses)
  FXHOST_TOOLBOX_FUNCTIONS(FXHOST_TOOLBOX_MEMBER)
#undef FXHOST_TOOLBOX_MEMBER
};

class ToolboxModule {
 public:
  // Loads the companion and finds its functions; the failure names the file
  // and, when it loaded, the missing function.
  static Result<std::unique_ptr<ToolboxModule>> Load(const std::string& path);
  ToolboxModule(const ToolboxModule&) = delete;
  ToolboxModule& operator=(const ToolboxModule&) = delete;
  // Stays mapped, as a plug-in does: its bindings live as long as the process.
  ~ToolboxModule() = default;

  // Binds the toolbox to the host registered under the host's bundle
  // identifier and stores the host version, as the plug-in's main and
  // version entry point do for the plug-in.
  Status Bind(int rawHostVersion);

  const ToolboxFunctions& functions() const { return functions_; }
  const std::string& path() const { return path_; }

 private:
  ToolboxModule(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  void* handle_;
  std::string path_;
  ToolboxFunctions functions_;
};

// The companion built beside the plug-in module at pluginPath.
std::string ToolboxPathBeside(const std::string& pluginPath);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_MODULES_TOOLBOX_MODULE_H
