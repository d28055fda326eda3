#include "platform/autorelease_pool.h"

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Tokens are unique over all threads, so that one thread's token never names
// another thread's pool.
std::atomic<std::uintptr_t> gLastToken{0};

struct Pool {
  std::uintptr_t token;
  std::vector<CFTypeRef> objects;  // one entry per reference given, oldest first
};

// Releases the references newest first, as the platform drains a pool. What
// a release gives to the pools in turn is taken up by the caller's loop.
void ReleaseAll(std::vector<CFTypeRef>& objects) {
  while (!objects.empty()) {
    const CFTypeRef object = objects.back();
    objects.pop_back();
    CFRelease(object);
  }
}

// The pools of one thread. The first, which is never popped, holds what is
// given with no pool in place; it drains with the thread.
class PoolStack {
 public:
  PoolStack() { pools_.push_back(Pool{0, {}}); }
  ~PoolStack() { PopThrough(0); }
  PoolStack(const PoolStack&) = delete;
  PoolStack& operator=(const PoolStack&) = delete;

  std::uintptr_t Push() {
    const std::uintptr_t token = gLastToken.fetch_add(1, std::memory_order_relaxed) + 1;
    pools_.push_back(Pool{token, {}});
    return token;
  }

  // A failure to hold the reference gives it back before the failure goes on:
  // the caller owns nothing, so nothing else would release it.
  void Add(CFTypeRef object) {
    try {
      pools_.back().objects.push_back(object);
    } catch (...) {
      CFRelease(object);
      throw;
    }
  }

  // Drains the pools from the newest down to the one of token and pops them;
  // the thread's own pool (token 0) is drained but stays.
  void PopThrough(std::uintptr_t token) {
    if (!Holds(token)) return;
    while (true) {
      Pool& top = pools_.back();
      if (!top.objects.empty()) {
        // Moved out first: a release may add to the pools and move them.
        std::vector<CFTypeRef> objects = std::move(top.objects);
        top.objects.clear();
        ReleaseAll(objects);
        continue;
      }
      const bool last = top.token == token;
      if (top.token != 0) pools_.pop_back();
      if (last) return;
    }
  }

 private:
  bool Holds(std::uintptr_t token) const {
    for (const Pool& pool : pools_) {
      if (pool.token == token) return true;
    }
    return false;
  }

  std::vector<Pool> pools_;
};

PoolStack& ThreadPools() {
  thread_local PoolStack pools;
  return pools;
}

}  // namespace

void* FXPlatform_AutoreleasePoolPush(void) { return reinterpret_cast<void*>(ThreadPools().Push()); }

void FXPlatform_AutoreleasePoolPop(void* pool) {
  const auto token = reinterpret_cast<std::uintptr_t>(pool);
  if (token != 0) ThreadPools().PopThrough(token);
}

CFTypeRef CFAutorelease(CFTypeRef object) {
  if (object != nullptr) ThreadPools().Add(object);
  return object;
}
