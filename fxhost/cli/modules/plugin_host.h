// One plug-in's life in the simulated host, driven in the host's order:
// main, version, init, enumerate, then menu status and invoke as often as
// the user likes, terminate at the end.
#ifndef FXHOST_CLI_MODULES_PLUGIN_HOST_H
#define FXHOST_CLI_MODULES_PLUGIN_HOST_H

#include <cstdint>
#include <string>

#include "frame/host/fx_extension.h"
#include "fxhost/cli/modules/plugin_module.h"

namespace fxhost::cli {

// The version fxhost tells a plug-in when no --host-version says otherwise,
// and the interface version a save passes unless told another.
constexpr std::uint32_t kDefaultHostVersion = 0x1B200000;

// "0x1B200000": how fxhost writes host versions.
std::string HexWord(std::uint32_t value);

struct StartReport {
  int mainResult = 0;
  std::uint32_t hostVersion = 0;
  std::uint32_t negotiatedVersion = 0;
  int initResult = 0;
  unsigned char initFlags = 0;  // the byte as the plug-in left it (the host passes 0)
  short enumerateResult = 0;
  ExtensionEnumRecord entry{};
  short secondEntryResult = 0;  // index 1: 0 means there is no second entry
};

class PluginHost {
 public:
  explicit PluginHost(const PluginModule& module) : module_(module) {}
  ~PluginHost();

  // Binds the plug-in to the host, negotiates, initialises and enumerates.
  StartReport Start(std::uint32_t hostVersion);
  int MenuStatus() const;
  // The window is the host's document window, the dialog's parent.
  short Invoke(OpaqueCocoaWindow* window, EREGION* region) const;
  // Tells the plug-in the host is done with it; the destructor does it too.
  void Terminate();

 private:
  const PluginModule& module_;
  bool started_ = false;
  bool terminated_ = false;
};

// UTF-16 text of the record, up to its terminator or the field's end.
std::string MenuEntryFieldText(const std::uint16_t* field, std::size_t units);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_MODULES_PLUGIN_HOST_H
