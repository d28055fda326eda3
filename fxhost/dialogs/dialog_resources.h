// The dialog layouts built into libfxhost.so: the files of fxhost/dialogs/resources/
// as they were at build time (the build generates their definition from the
// files themselves, so a layout is edited as data, never as code).
#ifndef FXHOST_DIALOGS_DIALOG_RESOURCES_H
#define FXHOST_DIALOGS_DIALOG_RESOURCES_H

#include <span>
#include <string_view>

namespace fxhost {

struct EmbeddedResource {
  std::string_view name;  // the file's name, "dialog_20128.json"
  std::string_view text;  // its bytes
};

// Every built-in layout file, in file name order.
std::span<const EmbeddedResource> DialogResources();

}  // namespace fxhost

#endif  // FXHOST_DIALOGS_DIALOG_RESOURCES_H
