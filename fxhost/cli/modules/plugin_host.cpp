#include "fxhost/cli/modules/plugin_host.h"

#include <cstdio>
#include <string_view>

#include "fxhost/dialogs/dialog_text.h"
#include "fxhost/host/host_state.h"
#include "platform/autorelease_pool.h"

namespace fxhost::cli {

std::string HexWord(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

namespace {

// Runs one call into the plug-in in a pool of its own, drained when the call
// returns, as the host's event loop drains its pool after each event.
template <typename Call>
auto InPool(Call call) {
  const appkit::AutoreleasePool pool;
  return call();
}

}  // namespace

PluginHost::~PluginHost() { Terminate(); }

StartReport PluginHost::Start(std::uint32_t hostVersion) {
  StartReport report;
  const EntryPoints& e = module_.entry();
  // main only checks that it gets something; a host passes its own arguments.
  static char program[] = "fxhost";
  static char* arguments[] = {program, nullptr};
  report.mainResult = InPool([&] { return e.main(1, arguments); });
  report.hostVersion = hostVersion;
  // The host is the version it says it is: its records take that version's forms.
  SetHostVersion(static_cast<std::int32_t>(hostVersion));
  report.negotiatedVersion = InPool([&] { return e.version(hostVersion); });
  report.initResult = InPool([&] { return e.init(nullptr, &report.initFlags); });
  report.enumerateResult = InPool([&] { return e.enumerate(nullptr, 0, &report.entry); });
  ExtensionEnumRecord second{};
  report.secondEntryResult = InPool([&] { return e.enumerate(nullptr, 1, &second); });
  started_ = true;
  return report;
}

int PluginHost::MenuStatus() const {
  return InPool([&] { return module_.entry().menuStatus(); });
}

short PluginHost::Invoke(OpaqueCocoaWindow* window, EREGION* region) const {
  return InPool([&] { return module_.entry().invoke(window, nullptr, region); });
}

void PluginHost::Terminate() {
  if (!started_ || terminated_) return;
  InPool([&] { module_.entry().terminate(); });
  terminated_ = true;
}

std::string MenuEntryFieldText(const std::uint16_t* field, std::size_t units) {
  std::size_t length = 0;
  while (length < units && field[length] != 0) ++length;
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(field), length));
}

}  // namespace fxhost::cli
