#include "platform/appkit_screen.h"

#include <mutex>

namespace appkit {

namespace {

std::mutex gScreensMutex;

std::vector<ScreenRef>& ScreenList() {
  // Never destroyed: host programs may still ask for screens while the
  // process shuts down.
  static auto* screens = new std::vector<ScreenRef>;
  return *screens;
}

}  // namespace

Screen::Screen(const Rect& frame) : frame_(frame) {}

std::vector<ScreenRef> Screens() {
  std::lock_guard<std::mutex> lock(gScreensMutex);
  return ScreenList();
}

void SetScreenFrames(const std::vector<Rect>& frames) {
  std::vector<ScreenRef> screens;
  screens.reserve(frames.size());
  for (const Rect& frame : frames) screens.push_back(std::make_shared<const Screen>(frame));
  std::lock_guard<std::mutex> lock(gScreensMutex);
  ScreenList().swap(screens);
  // The old list is dropped after the lock is released; screens that a caller
  // still holds live on.
}

}  // namespace appkit
