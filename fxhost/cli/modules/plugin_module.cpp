#include "fxhost/cli/modules/plugin_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>
#include <system_error>

#include "fxhost/base/file_io.h"
#include "fxhost/cli/modules/module_symbols.h"

namespace fxhost::cli {

namespace {

// A module built with a sanitizer needs that sanitizer's runtime in the host
// process, loaded first; dlopen'ing it into a plain host either fails on an
// undefined __asan_ / __ubsan_ symbol or has the runtime end the process
// with exit status 1, which would read as a cancelled dialog. The module's
// dynamic symbol names give its sanitizer away before it is loaded.
std::string SanitizerMissingFromHost(const std::string& path) {
  struct Runtime {
    const char* name;
    const char* symbol;  // imported by every module the sanitizer built
  };
  constexpr Runtime kRuntimes[] = {{"AddressSanitizer", "__asan_init"},
                                   {"UndefinedBehaviorSanitizer", "__ubsan_handle_"},
                                   {"ThreadSanitizer", "__tsan_init"}};
  constexpr std::size_t kMaxModuleBytes = std::size_t{512} << 20;
  const Result<std::string> bytes = ReadFileCapped(path, kMaxModuleBytes, "a plug-in module");
  if (!bytes) return {};  // dlopen says what is wrong with it
  std::string missing;
  for (const Runtime& runtime : kRuntimes) {
    if (bytes->find(runtime.symbol) == std::string::npos) continue;
    // The host has the runtime when it was built with it too.
    const std::string_view symbol(runtime.symbol);
    const std::string probe =
        symbol.back() == '_' ? std::string(symbol) + "type_mismatch_v1" : std::string(symbol);
    if (dlsym(RTLD_DEFAULT, probe.c_str()) != nullptr) continue;
    missing += (missing.empty() ? "" : " and ") + std::string(runtime.name);
  }
  return missing;
}

}  // namespace

Result<std::unique_ptr<PluginModule>> PluginModule::Load(const std::string& path, EntryFamily family) {
  if (const std::string missing = SanitizerMissingFromHost(path); !missing.empty()) {
    return Fail("plug-in " + path + " was built with " + missing +
                ", which this fxhost was not; run the fxhost built beside it (build-san/bin/fxhost for the "
                "sanitizer build)");
  }
  const Result<void*> handle = OpenModule(path, "plug-in");
  if (!handle) return handle.failure();
  std::unique_ptr<PluginModule> module(new PluginModule(*handle, path));
  EntryPoints& e = module->entry_;
  const bool ext = family == EntryFamily::kExt;
  const std::string what = "plug-in " + path;
  auto find = [&](const char* name, auto* slot) {
    return FindSymbol(*handle, name, slot, what, "entry point");
  };
  const Status found[] = {
      find("main", &e.main),
      find(ext ? "Ext_getversion" : "FinaleExtensionVersion", &e.version),
      find(ext ? "Ext_init" : "FinaleExtensionInit", &e.init),
      find(ext ? "Ext_enumerate_UTF16" : "FinaleExtensionEnumerate_UTF16", &e.enumerate),
      find(ext ? "Ext_getmenustatus" : "FinaleExtensionGetMenuStatus", &e.menuStatus),
      find(ext ? "Ext_invoke" : "FinaleExtensionInvoke", &e.invoke),
      find(ext ? "Ext_terminate" : "FinaleExtensionTerminate", &e.terminate),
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
  return (self.parent_path().parent_path() / "lib" / "zirudid.so").string();
}

}  // namespace fxhost::cli
