// A host program for the plug-in module, as a real host would be: it exports a
// few host functions by name from the executable (linked with -rdynamic),
// lacks all the others, loads the module with dlopen and drives one scenario
// named on the command line. It prints what it saw as key=value lines.
//
//   binding_test_host <scenario> <path to zirudid.so>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "frame/host/fx_functions.h"
#include "platform/cf_bundle.h"

namespace {
int gHostStartEdits = 0;
int gHostEndEdits = 0;
int gDecoyCalls = 0;
}  // namespace

// The host functions this host offers. Their declarations come from the shared
// host interface, so a signature that drifts from it does not compile.
extern "C" {
short FX_GetMaxLayers(int) { return 99; }
short FX_StartFinaleEdit(const char*, int) {
  ++gHostStartEdits;
  return 5;
}
short FX_EndFinaleEdit(int) {
  ++gHostEndEdits;
  return 7;
}
short FX_GetCurERegions(void*, void*, void*, int) { return 1; }

// A function of the same name as one of the plug-in's own: the plug-in's main
// must still call its own InitializeGlobals.
__attribute__((visibility("default"))) int InitializeGlobals(void) {
  ++gDecoyCalls;
  return -1;
}
}

namespace {

void* gModule = nullptr;

template <typename T>
T Symbol(const char* name) {
  void* address = dlsym(gModule, name);
  if (address == nullptr) {
    std::fprintf(stderr, "module lacks %s\n", name);
    std::exit(3);
  }
  return reinterpret_cast<T>(address);
}

void Print(const char* key, long value) { std::printf("%s=%ld\n", key, value); }

using MainFn = int (*)(int, char**);
using BundleFn = CFBundleRef (*)(void);

void* RegisteredResolver(const char* name, void*) {
  static short (*const max_layers)(int) = [](int) -> short { return 77; };
  return std::strcmp(name, "FX_GetMaxLayers") == 0 ? reinterpret_cast<void*>(max_layers) : nullptr;
}

int RunMainBundle(char** argv) {
  auto plugin_main = Symbol<MainFn>("main");
  auto bundle_ref = Symbol<BundleFn>("GetFinaleBundleRef");
  Print("bundle_before_main", bundle_ref() != nullptr);
  Print("main_zero_count", plugin_main(0, argv));
  Print("main_null_pointer", plugin_main(1, nullptr));
  Print("bundle_after_refused_main", bundle_ref() != nullptr);
  Print("main", plugin_main(1, argv));
  Print("bundle_after_main", bundle_ref() != nullptr);
  Print("bundle_is_main_bundle", bundle_ref() == CFBundleGetMainBundle());
  Print("decoy_calls", gDecoyCalls);

  long before = FXPlatform_FunctionLookupCount();
  Print("max_layers", Symbol<FX_GetMaxLayers_t>("FX_GetMaxLayers")(PDK_INTERFACE_VERSION));
  Print("lookups_first_call", FXPlatform_FunctionLookupCount() - before);
  before = FXPlatform_FunctionLookupCount();
  Print("max_layers_again", Symbol<FX_GetMaxLayers_t>("FX_GetMaxLayers")(PDK_INTERFACE_VERSION));
  Print("lookups_second_call", FXPlatform_FunctionLookupCount() - before);

  // The plug-in's own code calls FX_GetCurERegions by name. This executable
  // exports a function of that name, yet the call must go through the
  // plug-in's binding, which looks the host's function up once.
  before = FXPlatform_FunctionLookupCount();
  Print("menu_status", Symbol<int (*)()>("FinaleExtensionGetMenuStatus")());
  Print("lookups_menu_status", FXPlatform_FunctionLookupCount() - before);

  Print("count_parts", Symbol<FX_CountParts_t>("FX_CountParts")(PDK_INTERFACE_VERSION));
  Print("part_name_is_blank",
        std::strcmp(Symbol<FX_GetPartName_t>("FX_GetPartName")(1, PDK_INTERFACE_VERSION), " ") == 0);
  Print("text_encoding", Symbol<FX_GetTextEncoding_t>("FX_GetTextEncoding")(PDK_INTERFACE_VERSION));
  Print("dialog",
        Symbol<FX_Dialog_t>("FX_Dialog")(20128, nullptr, nullptr, 0x3001, nullptr, PDK_INTERFACE_VERSION));

  auto* edit_depth = Symbol<int*>("FinaleEditDepth");
  auto end_edit = Symbol<FX_EndFinaleEdit_t>("FX_EndFinaleEdit");
  Print("end_edit_unopened", end_edit(PDK_INTERFACE_VERSION));
  Print("host_end_edits_unopened", gHostEndEdits);
  Print("start_edit", Symbol<FX_StartFinaleEdit_t>("FX_StartFinaleEdit")("undo", PDK_INTERFACE_VERSION));
  Print("host_start_edits", gHostStartEdits);
  Print("edit_depth_open", *edit_depth);
  Print("end_edit", end_edit(PDK_INTERFACE_VERSION));
  Print("host_end_edits", gHostEndEdits);
  Print("edit_depth_closed", *edit_depth);
  return 0;
}

int RunBindingBeforeMain(char** argv) {
  auto max_layers = Symbol<FX_GetMaxLayers_t>("FX_GetMaxLayers");
  Print("max_layers_before_main", max_layers(PDK_INTERFACE_VERSION));
  // Had the plug-in's call of FX_GetCurERegions bound to this executable's
  // function of that name, the entry would be enabled before main.
  auto menu_status = Symbol<int (*)()>("FinaleExtensionGetMenuStatus");
  Print("menu_status_before_main", menu_status());
  Print("main", Symbol<MainFn>("main")(1, argv));
  Print("max_layers_after_main", max_layers(PDK_INTERFACE_VERSION));
  Print("menu_status_after_main", menu_status());
  // A binding first used after main finds the host's function.
  Print("start_edit_after_main",
        Symbol<FX_StartFinaleEdit_t>("FX_StartFinaleEdit")("undo", PDK_INTERFACE_VERSION));
  return 0;
}

int RunRegisteredBundle(char** argv) {
  FXPlatform_RegisterBundleResolver(FX_HOST_BUNDLE_IDENTIFIER, &RegisteredResolver, nullptr);
  auto plugin_main = Symbol<MainFn>("main");
  auto bundle_ref = Symbol<BundleFn>("GetFinaleBundleRef");
  Print("main", plugin_main(1, argv));
  CFBundleRef first = bundle_ref();
  Print("bundle_is_main_bundle", first == CFBundleGetMainBundle());
  Print("max_layers", Symbol<FX_GetMaxLayers_t>("FX_GetMaxLayers")(PDK_INTERFACE_VERSION));
  // The executable exports FX_StartFinaleEdit, but the registered bundle is the host.
  Print("start_edit", Symbol<FX_StartFinaleEdit_t>("FX_StartFinaleEdit")("undo", PDK_INTERFACE_VERSION));
  Print("host_start_edits", gHostStartEdits);
  // A second main keeps the bundle the first one bound.
  FXPlatform_RegisterBundleResolver(FX_HOST_BUNDLE_IDENTIFIER, &RegisteredResolver, nullptr);
  Print("second_main", plugin_main(1, argv));
  Print("bundle_unchanged", bundle_ref() == first);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s main-bundle|before-main|registered PLUGIN\n", argv[0]);
    return 2;
  }
  gModule = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
  if (gModule == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  const std::string scenario = argv[1];
  if (scenario == "main-bundle") return RunMainBundle(argv);
  if (scenario == "before-main") return RunBindingBeforeMain(argv);
  if (scenario == "registered") return RunRegisteredBundle(argv);
  std::fprintf(stderr, "unknown scenario %s\n", argv[1]);
  return 2;
}
