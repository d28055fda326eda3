/*
 * Keeps the current event in one process-wide slot, and the mutex makes each read and each
 * replacement happen whole.
 */
#include "platform/appkit_event.h"

#include <mutex>

namespace appkit {

namespace {
std::mutex gEventMutex;
std::optional<Event> gCurrentEvent;
}  // namespace

std::optional<Event> CurrentEvent() {
  std::lock_guard<std::mutex> lock(gEventMutex);
  return gCurrentEvent;
}

void SetCurrentEvent(std::optional<Event> event) {
  std::lock_guard<std::mutex> lock(gEventMutex);
  gCurrentEvent = event;
}

}  // namespace appkit
