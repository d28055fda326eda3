#include "platform/cf_bundle.h"

#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// A bundle is one loaded code object, or a resolver given by a host program.
// Bundles live as long as the process: references handed out stay valid.
struct FXCFBundle {
  enum class Kind { kObject, kResolver };
  Kind kind = Kind::kObject;
  void* handle = nullptr;            // kObject: the dlopen handle
  const link_map* object = nullptr;  // kObject: the object whose symbols count
  FXPlatform_BundleResolver resolve = nullptr;
  void* context = nullptr;
  std::atomic<bool> active{true};
};

namespace {

std::mutex gRegistryMutex;
std::map<std::string, FXCFBundle*>& Registry() {
  static auto* registry = new std::map<std::string, FXCFBundle*>;
  return *registry;
}
// Bundles replaced or unregistered stay allocated: a caller may still hold one.
std::vector<FXCFBundle*>& Retired() {
  static auto* retired = new std::vector<FXCFBundle*>;
  return *retired;
}
std::atomic<long> gLookups{0};

std::string ToUtf8(CFStringRef string) {
  if (string == nullptr) return {};
  // Each UTF-16 unit needs at most three UTF-8 bytes.
  std::vector<char> buffer(static_cast<size_t>(CFStringGetLength(string)) * 3 + 1);
  if (!CFStringGetCString(string, buffer.data(), static_cast<CFIndex>(buffer.size()),
                          kCFStringEncodingUTF8)) {
    return {};
  }
  return std::string(buffer.data());
}

const link_map* ObjectOf(void* handle) {
  link_map* map = nullptr;
  if (handle == nullptr || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0) return nullptr;
  return map;
}

// The address must be defined by the bundle's own object: a name that the
// object does not export may still be found in one of its dependencies (or,
// for the executable, in any globally loaded library), and that is not the
// bundle's function.
void* OwnSymbol(const FXCFBundle& bundle, const char* name) {
  void* address = dlsym(bundle.handle, name);
  if (address == nullptr) return nullptr;
  Dl_info info;
  link_map* owner = nullptr;
  if (dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0) return nullptr;
  return owner == bundle.object ? address : nullptr;
}

}  // namespace

CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef identifier) {
  const std::string id = ToUtf8(identifier);
  std::lock_guard<std::mutex> lock(gRegistryMutex);
  auto it = Registry().find(id);
  if (it == Registry().end() || !it->second->active.load()) return nullptr;
  return it->second;
}

CFBundleRef CFBundleGetMainBundle(void) {
  static FXCFBundle* main_bundle = []() -> FXCFBundle* {
    void* handle = dlopen(nullptr, RTLD_LAZY);
    const link_map* object = ObjectOf(handle);
    if (object == nullptr) return nullptr;
    auto* bundle = new FXCFBundle;
    bundle->handle = handle;
    bundle->object = object;
    return bundle;
  }();
  return main_bundle;
}

Boolean CFBundleIsExecutableLoaded(CFBundleRef bundle) { return bundle != nullptr; }

void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef name) {
  gLookups.fetch_add(1, std::memory_order_relaxed);
  if (bundle == nullptr || name == nullptr || !bundle->active.load()) return nullptr;
  const std::string symbol = ToUtf8(name);
  if (symbol.empty()) return nullptr;
  if (bundle->kind == FXCFBundle::Kind::kResolver) {
    return bundle->resolve(symbol.c_str(), bundle->context);
  }
  return OwnSymbol(*bundle, symbol.c_str());
}

namespace {
bool Register(const char* identifier, FXCFBundle* bundle) {
  std::lock_guard<std::mutex> lock(gRegistryMutex);
  FXCFBundle*& slot = Registry()[identifier];
  if (slot != nullptr) {
    slot->active.store(false);  // the old one answers nothing from now on
    Retired().push_back(slot);
  }
  slot = bundle;
  return true;
}
}  // namespace

bool FXPlatform_RegisterBundle(const char* identifier, void* dlHandle) {
  if (identifier == nullptr) return false;
  const link_map* object = ObjectOf(dlHandle);
  if (object == nullptr) return false;
  auto* bundle = new FXCFBundle;
  bundle->handle = dlHandle;
  bundle->object = object;
  return Register(identifier, bundle);
}

bool FXPlatform_RegisterBundleResolver(const char* identifier, FXPlatform_BundleResolver resolve,
                                       void* context) {
  if (identifier == nullptr || resolve == nullptr) return false;
  auto* bundle = new FXCFBundle;
  bundle->kind = FXCFBundle::Kind::kResolver;
  bundle->resolve = resolve;
  bundle->context = context;
  return Register(identifier, bundle);
}

void FXPlatform_UnregisterBundle(const char* identifier) {
  if (identifier == nullptr) return;
  std::lock_guard<std::mutex> lock(gRegistryMutex);
  auto it = Registry().find(identifier);
  if (it == Registry().end()) return;
  it->second->active.store(false);
  Retired().push_back(it->second);
  Registry().erase(it);
}

long FXPlatform_FunctionLookupCount(void) { return gLookups.load(std::memory_order_relaxed); }
