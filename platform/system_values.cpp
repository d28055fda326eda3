/*
 * Answers the one named value, hw.model, by reading the machine model from firmware table files
 * under a replaceable root directory. The root is kept behind a mutex. MachineModel copies it
 * under the lock and reads the files outside it, trying the DMI product name before the device
 * tree model.
 */
#include "platform/system_values.h"

#include <errno.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>

namespace {

std::mutex gRootMutex;
std::string& FirmwareRoot() {
  // Created on first use and never destroyed, so the root is not torn down at program exit.
  static auto* root = new std::string("/");
  return *root;
}

// The file's text up to its first zero byte, trailing blanks removed; nothing
// when the file cannot be read or holds only blanks.
std::optional<std::string> FirmwareText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // find returns npos when there is no zero byte, and min then keeps the whole text.
  text.erase(std::min(text.find('\0'), text.size()));
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  if (text.empty()) return std::nullopt;
  return text;
}

std::optional<std::string> MachineModel() {
  std::string root;
  {
    std::lock_guard<std::mutex> lock(gRootMutex);
    root = FirmwareRoot();
  }
  // Adds the separator so that a root given as "/tmp/m" still yields "/tmp/m/sys/...".
  if (root.empty() || root.back() != '/') root += '/';
  for (const char* table : {"sys/class/dmi/id/product_name", "sys/firmware/devicetree/base/model"}) {
    if (std::optional<std::string> model = FirmwareText(root + table)) return model;
  }
  return std::nullopt;
}

int Failure(int error) {
  errno = error;
  return -1;
}

}  // namespace

int FXPlatform_sysctlbyname(const char* name, void* value, std::size_t* size, const void* newValue,
                            std::size_t /*newSize*/) {
  if (name == nullptr || size == nullptr) return Failure(EINVAL);
  if (newValue != nullptr) return Failure(EPERM);
  if (std::strcmp(name, "hw.model") != 0) return Failure(ENOENT);
  const std::optional<std::string> model = MachineModel();
  if (!model) return Failure(ENOENT);
  // Room for the terminator: a model "Foo" needs 4 bytes.
  const std::size_t needed = model->size() + 1;
  if (value == nullptr) {
    *size = needed;
    return 0;
  }
  if (*size < needed) return Failure(ENOMEM);
  std::memcpy(value, model->c_str(), needed);
  *size = needed;
  return 0;
}

void FXPlatform_SetFirmwareRoot(const char* directory) {
  std::lock_guard<std::mutex> lock(gRootMutex);
  FirmwareRoot() = directory != nullptr ? directory : "/";
}
