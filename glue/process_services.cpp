/*
 * Process-wide services: opening a URL, reading modifier keys from the current event, the
 * machine's model identifier, and writing to the system log. The model comes from the "hw.model"
 * system value, queried for its size and then its bytes, with "Unknown Mac" as the fallback
 * whenever that fails.
 */
#include "glue/process_services.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <vector>

#include "glue/utf16_buffers.h"
#include "platform/appkit_event.h"
#include "platform/appkit_log.h"
#include "platform/appkit_workspace.h"
#include "platform/cf_string.h"
#include "platform/system_values.h"

namespace {

constexpr const char* kUnknownModel = "Unknown Mac";

// Gives 1 only when there is a current event and its modifier flags include flag; otherwise 0.
int ModifierDown(std::uint64_t flag) {
  const std::optional<appkit::Event> event = appkit::CurrentEvent();
  return event && (event->modifierFlags & flag) != 0 ? 1 : 0;
}

// The value of "hw.model" as text: asked for its size first, then for its bytes.
OwnedCFString ModelString() {
  std::size_t size = 0;
  // A failed size query counts as size 0, which leads straight to the fallback.
  if (FXPlatform_sysctlbyname("hw.model", nullptr, &size, nullptr, 0) != 0) size = 0;
  if (size != 0) {
    std::vector<char> bytes(size + 1, '\0');  // one more, so that the text always ends
    if (FXPlatform_sysctlbyname("hw.model", bytes.data(), &size, nullptr, 0) == 0) {
      OwnedCFString model(
          CFStringCreateWithCString(kCFAllocatorDefault, bytes.data(), kCFStringEncodingUTF8));
      // Bytes that do not convert as UTF-8 give a null string, and the fallback is used.
      if (model != nullptr) return model;
    }
  }
  return OwnedCFString(CFStringCreateWithCString(kCFAllocatorDefault, kUnknownModel, kCFStringEncodingUTF8));
}

}  // namespace

// A null url returns false without asking the platform.
bool CocoaGlue_LoadURL(const char* url) { return url != nullptr && appkit::OpenURL(url); }

int CocoaGlue_OptionState() { return ModifierDown(appkit::kEventModifierFlagOption); }

int CocoaGlue_ShiftState() { return ModifierDown(appkit::kEventModifierFlagShift); }

char* CocoaGlue_GetModelIdentifier(char* buffer, unsigned long capacity) {
  if (buffer == nullptr || capacity == 0) return buffer;
  const OwnedCFString model = ModelString();
  // The capacity is clamped to LONG_MAX so that it fits the signed CFIndex.
  const auto size = static_cast<CFIndex>(std::min<unsigned long>(capacity, LONG_MAX));
  CFStringGetCString(model.get(), buffer, size, kCFStringEncodingUTF8);
  return buffer;
}

void CocoaGlue_LogMessage(const char* text) {
  const OwnedCFString string(text != nullptr
                                 ? CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingUTF8)
                                 : nullptr);
  // A null text, or one that fails to convert as UTF-8, logs "(null)".
  if (string == nullptr) {
    appkit::Log("%@");  // no object: "(null)"
    return;
  }
  appkit::Log("%@", {text});
}
