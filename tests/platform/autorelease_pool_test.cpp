// The autorelease pools of the platform stand-in: what a pool is given it
// releases when it drains, once per time it was given; pools nest per thread.
#include <gtest/gtest.h>

#include <thread>

#include "platform/autorelease_pool.h"
#include "platform/cf_string.h"

namespace {

class AutoreleasePoolTest : public ::testing::Test {
 protected:
  void SetUp() override { liveAtStart_ = FXPlatform_LiveObjectCount(); }
  void TearDown() override { EXPECT_EQ(FXPlatform_LiveObjectCount(), liveAtStart_) << "objects leaked"; }

  // Objects alive now that were not at the start of the test.
  long Live() const { return FXPlatform_LiveObjectCount() - liveAtStart_; }

  static CFStringRef NewString(const char* text) {
    return CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingUTF8);
  }

 private:
  long liveAtStart_ = 0;
};

TEST_F(AutoreleasePoolTest, ObjectsLiveUntilThePoolDrains) {
  {
    const appkit::AutoreleasePool pool;
    CFStringRef s = NewString("abc");
    EXPECT_EQ(CFAutorelease(s), s);
    EXPECT_EQ(Live(), 1);
    EXPECT_EQ(CFGetRetainCount(s), 1) << "the pool holds the reference it was given, and takes no other";
    EXPECT_EQ(CFStringGetLength(s), 3);
  }
  EXPECT_EQ(Live(), 0);
}

TEST_F(AutoreleasePoolTest, AnInnerPoolDrainsOnlyWhatItWasGiven) {
  const appkit::AutoreleasePool outer;
  CFAutorelease(NewString("outer"));
  {
    const appkit::AutoreleasePool inner;
    CFAutorelease(NewString("inner"));
    EXPECT_EQ(Live(), 2);
  }
  EXPECT_EQ(Live(), 1) << "the inner pool's object is gone, the outer pool's stays";
  CFAutorelease(NewString("outer again"));  // the outer pool is the innermost again
  EXPECT_EQ(Live(), 2);
}

TEST_F(AutoreleasePoolTest, DrainingAPoolDrainsThePoolsPushedAfterIt) {
  void* outer = FXPlatform_AutoreleasePoolPush();
  CFAutorelease(NewString("outer"));
  void* inner = FXPlatform_AutoreleasePoolPush();
  CFAutorelease(NewString("inner"));
  FXPlatform_AutoreleasePoolPop(outer);
  EXPECT_EQ(Live(), 0);
  FXPlatform_AutoreleasePoolPop(inner);  // gone with the outer one: nothing to do
  FXPlatform_AutoreleasePoolPop(outer);  // drained twice: nothing to do
  EXPECT_EQ(Live(), 0);
}

TEST_F(AutoreleasePoolTest, AnObjectGivenTwiceIsReleasedTwice) {
  CFStringRef s = NewString("twice");
  {
    const appkit::AutoreleasePool pool;
    CFRetain(s);
    CFAutorelease(s);
    CFAutorelease(s);
    EXPECT_EQ(CFGetRetainCount(s), 2);
  }
  EXPECT_EQ(Live(), 0) << "both references given to the pool are released";
}

TEST_F(AutoreleasePoolTest, AKeptObjectOutlivesTheDrain) {
  CFStringRef kept = nullptr;
  {
    const appkit::AutoreleasePool pool;
    kept = static_cast<CFStringRef>(CFRetain(CFAutorelease(NewString("kept"))));
  }
  EXPECT_EQ(Live(), 1);
  EXPECT_EQ(CFGetRetainCount(kept), 1);
  CFRelease(kept);
}

TEST_F(AutoreleasePoolTest, NullIsGivenBackAndNothingIsHeld) {
  const appkit::AutoreleasePool pool;
  EXPECT_EQ(CFAutorelease(nullptr), nullptr);
}

// Without a pool the object waits for the thread's end instead of leaking:
// the thread drains its own pool as it ends.
TEST_F(AutoreleasePoolTest, WithoutAPoolTheThreadsEndDrains) {
  long liveInThread = -1;
  std::thread thread([&] {
    CFAutorelease(NewString("no pool"));
    liveInThread = Live();
  });
  thread.join();
  EXPECT_EQ(liveInThread, 1);
  EXPECT_EQ(Live(), 0);
}

// A token names the pool of one thread only: another thread's drain of it
// does nothing.
TEST_F(AutoreleasePoolTest, AnotherThreadCannotDrainAPool) {
  void* pool = FXPlatform_AutoreleasePoolPush();
  CFAutorelease(NewString("mine"));
  std::thread([pool] { FXPlatform_AutoreleasePoolPop(pool); }).join();
  EXPECT_EQ(Live(), 1);
  FXPlatform_AutoreleasePoolPop(pool);
  EXPECT_EQ(Live(), 0);
}

}  // namespace
