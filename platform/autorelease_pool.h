// Our stand-in for the platform's autorelease pools. Some of the platform's
// calls hand back an object the caller does not own (a string made by a
// class method such as stringWithFormat:): the object has been given to the
// innermost pool, which releases it when the pool drains. A caller that keeps
// such an object retains it; one that only looks at it does nothing.
//
// Pools nest per thread, as the platform's do: an object goes to the newest
// pool, and draining a pool drains the pools pushed after it first. The host's
// event loop drains a pool after each event it hands out, so an object given
// to a pool lives at least until the call that made it has returned.
#ifndef PLATFORM_AUTORELEASE_POOL_H
#define PLATFORM_AUTORELEASE_POOL_H

#include "platform/cf_base.h"

// Starts a pool on this thread and returns its token for the drain.
FXPLATFORM_API void* FXPlatform_AutoreleasePoolPush(void);
// Drains the pool of the token, and first every pool pushed after it: each
// object is released once for each time it was given to the pool. A token
// that names no live pool of this thread is a programming error and is
// ignored.
FXPLATFORM_API void FXPlatform_AutoreleasePoolPop(void* pool);
// Gives one reference to object to the innermost pool and returns object
// (null stays null). Without a pool the object waits in the thread's own
// pool, which drains when the thread ends, instead of leaking.
FXPLATFORM_API CFTypeRef CFAutorelease(CFTypeRef object);

namespace appkit {

// A pool for the length of a scope, as an @autoreleasepool block is.
class AutoreleasePool {
 public:
  AutoreleasePool() : token_(FXPlatform_AutoreleasePoolPush()) {}
  ~AutoreleasePool() { FXPlatform_AutoreleasePoolPop(token_); }
  AutoreleasePool(const AutoreleasePool&) = delete;
  AutoreleasePool& operator=(const AutoreleasePool&) = delete;

 private:
  void* token_;
};

}  // namespace appkit

#endif  // PLATFORM_AUTORELEASE_POOL_H
