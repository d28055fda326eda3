// Inside the platform library: the common base of every object that a
// CFTypeRef can point at. A CFTypeRef is the address of this base, so every
// object kind derives from it first and singly.
#ifndef PLATFORM_CF_OBJECT_H
#define PLATFORM_CF_OBJECT_H

#include <atomic>

#include "platform/cf_base.h"

namespace fxplatform {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  void Retain() const { refs_.fetch_add(1, std::memory_order_relaxed); }
  // True when this was the last reference and the caller must delete.
  bool Release() const { return refs_.fetch_sub(1, std::memory_order_acq_rel) == 1; }
  long RetainCount() const { return refs_.load(std::memory_order_relaxed); }

 private:
  mutable std::atomic<long> refs_{1};
};

inline const Object* AsObject(CFTypeRef ref) { return static_cast<const Object*>(ref); }

}  // namespace fxplatform

#endif  // PLATFORM_CF_OBJECT_H
