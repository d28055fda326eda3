// Our stand-in's events, as far as callers look at them: the application's
// current event (the one being handled) and the modifier keys held with it.
//
// There is no input device here: a host program sets the current event while
// it hands an input to its windows, and clears it after. Without one, no
// modifier key is down.
#ifndef PLATFORM_APPKIT_EVENT_H
#define PLATFORM_APPKIT_EVENT_H

#include <cstdint>
#include <optional>

#include "platform/appkit_base.h"

namespace appkit {

// Bits of an event's modifier flags.
constexpr std::uint64_t kEventModifierFlagShift = 1ull << 17;
constexpr std::uint64_t kEventModifierFlagControl = 1ull << 18;
constexpr std::uint64_t kEventModifierFlagOption = 1ull << 19;
constexpr std::uint64_t kEventModifierFlagCommand = 1ull << 20;

struct Event {
  std::uint64_t modifierFlags = 0;
};

// The event being handled, if any.
APPKIT_API std::optional<Event> CurrentEvent();
// Sets (or, with nothing, clears) the current event.
APPKIT_API void SetCurrentEvent(std::optional<Event> event);

}  // namespace appkit

#endif  // PLATFORM_APPKIT_EVENT_H
