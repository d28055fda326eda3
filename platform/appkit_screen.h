// Our stand-in's screens: the displays attached to the machine, each with its
// frame in the global screen space, in the platform's order of screens.
//
// There is no display hardware here, so a host program (or a test) decides
// which screens exist. Until it does there are none. Whether a point lies on
// a screen is the platform's PointInRect of the screen's frame.
#ifndef PLATFORM_APPKIT_SCREEN_H
#define PLATFORM_APPKIT_SCREEN_H

#include <memory>
#include <vector>

#include "platform/appkit_base.h"

namespace appkit {

class APPKIT_API Screen {
 public:
  explicit Screen(const Rect& frame);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  const Rect& Frame() const { return frame_; }

 private:
  const Rect frame_;
};

using ScreenRef = std::shared_ptr<const Screen>;

// The screens in the platform's order, read anew on every call. A screen
// object stays valid for as long as someone holds it, also after the screens
// have been replaced; it is then simply no longer in the list.
APPKIT_API std::vector<ScreenRef> Screens();

// Replaces all screens by new ones with these frames, in this order. An empty
// list means no screen at all.
APPKIT_API void SetScreenFrames(const std::vector<Rect>& frames);

}  // namespace appkit

#endif  // PLATFORM_APPKIT_SCREEN_H
