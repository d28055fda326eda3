/*
 * Reference counting shared by every platform object. Each Object constructor and destructor moves
 * a process-wide live count. CFRetain, CFRelease and CFGetRetainCount act on the Object base of a
 * CFTypeRef, and treat null as a no-op or zero.
 */
#include "platform/cf_object.h"

struct FXCFAllocator {
  const char* name;
};

namespace {
const FXCFAllocator kNullAllocator{"null"};
std::atomic<long> gLiveObjects{0};
}  // namespace

const CFAllocatorRef kCFAllocatorDefault = nullptr;  // null means the default, as on the system
const CFAllocatorRef kCFAllocatorNull = &kNullAllocator;

namespace fxplatform {
Object::Object() { gLiveObjects.fetch_add(1, std::memory_order_relaxed); }
Object::~Object() { gLiveObjects.fetch_sub(1, std::memory_order_relaxed); }
}  // namespace fxplatform

CFTypeRef CFRetain(CFTypeRef object) {
  if (object != nullptr) fxplatform::AsObject(object)->Retain();
  return object;
}

void CFRelease(CFTypeRef object) {
  if (object == nullptr) return;
  const fxplatform::Object* o = fxplatform::AsObject(object);
  // Release reports the count reaching zero. Deleting through the virtual destructor then runs the
  // derived type's cleanup.
  if (o->Release()) delete o;
}

CFIndex CFGetRetainCount(CFTypeRef object) {
  return object == nullptr ? 0 : fxplatform::AsObject(object)->RetainCount();
}

long FXPlatform_LiveObjectCount(void) { return gLiveObjects.load(std::memory_order_relaxed); }
