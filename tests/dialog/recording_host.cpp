/*
 * Fakes the host's dialog functions for the tests: each fake formats its arguments into one log
 * line through Name, Number and Text, and Record appends that line to Calls together with its
 * interface version. The log, the versions, the field values, the alert answer and the expected
 * dialog handle live in function-local statics shared by every test, and Reset clears all of them
 * except the handle. Resolve maps host function names to the fakes, and a global test environment
 * registers Resolve under the host's bundle identifier and initializes the bindings before the
 * first test runs.
 */
#include "tests/dialog/recording_host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "frame/finalepdk/bundle_binding.h"
#include "frame/host/fx_functions.h"
#include "platform/cf_bundle.h"

namespace testhost {

std::vector<std::string>& Calls() {
  // Built on first use and kept for the whole process; only Reset empties it.
  static std::vector<std::string> calls;
  return calls;
}
std::vector<int>& Versions() {
  static std::vector<int> versions;
  return versions;
}
std::map<short, double>& Fields() {
  static std::map<short, double> fields;
  return fields;
}
short& AlertAnswer() {
  static short answer = FX_ANSWER_OK;
  return answer;
}
OpaqueCocoaWindow*& Dialog() {
  static OpaqueCocoaWindow* dialog = nullptr;
  return dialog;
}

// Dialog is not reset here, so each fixture sets it after calling Reset.
void Reset() {
  Calls().clear();
  Versions().clear();
  Fields().clear();
  AlertAnswer() = FX_ANSWER_OK;
}

namespace {

// Any other pointer prints as its %p address, so a call that carries the wrong handle stands out
// in the log.
std::string Name(const void* pointer) {
  if (pointer == nullptr) return "null";
  if (pointer == Dialog()) return "dialog";
  char text[32];
  std::snprintf(text, sizeof text, "%p", pointer);
  return text;
}

// %.17g prints enough digits to tell any two doubles apart, so 11.25 reads "11.25" and any
// rounding shows up as extra digits.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string Text(const char* text) { return text != nullptr ? std::string("\"") + text + "\"" : "null"; }

void Record(std::string call, int version) {
  Calls().push_back(std::move(call));
  Versions().push_back(version);
}

void ShowHideDlgItem(OpaqueCocoaWindow* dialog, short item, short show, int version) {
  Record("FX_ShowHideDlgItem " + Name(dialog) + " " + std::to_string(item) + " " + std::to_string(show),
         version);
}

short AlertMessage(void* owner, unsigned short style, int reserved, const char* text, int version) {
  Record("FX_AlertMessage " + Name(owner) + " " + std::to_string(style) + " " + std::to_string(reserved) +
             " " + Text(text),
         version);
  return AlertAnswer();
}

void GetDlgItemUser(OpaqueCocoaWindow* dialog, short item, short mode, double* value, int version) {
  Record("FX_GetDlgItemUser " + Name(dialog) + " " + std::to_string(item) + " " + std::to_string(mode),
         version);
  // operator[] makes an unseeded control read as 0.0 and adds it to the map.
  if (value != nullptr) *value = Fields()[item];
}

void SetDlgItemUser(OpaqueCocoaWindow* dialog, short item, short mode, double value, int version) {
  Record("FX_SetDlgItemUser " + Name(dialog) + " " + std::to_string(item) + " " + std::to_string(mode) + " " +
             Number(value),
         version);
  Fields()[item] = value;
}

void SetDlgString(OpaqueCocoaWindow* dialog, short item, const char* text, int version) {
  Record("FX_SetDlgString " + Name(dialog) + " " + std::to_string(item) + " " + Text(text), version);
}

void EndDialog(OpaqueCocoaWindow* dialog, int version) { Record("FX_EndDialog " + Name(dialog), version); }

// The casts pin each function to the host interface's declared signature.
void* Resolve(const char* name, void*) {
  static const std::map<std::string, void*> kFunctions = {
      {"FX_ShowHideDlgItem", reinterpret_cast<void*>(static_cast<FX_ShowHideDlgItem_t>(&ShowHideDlgItem))},
      {"FX_AlertMessage", reinterpret_cast<void*>(static_cast<FX_AlertMessage_t>(&AlertMessage))},
      {"FX_GetDlgItemUser", reinterpret_cast<void*>(static_cast<FX_GetDlgItemUser_t>(&GetDlgItemUser))},
      {"FX_SetDlgItemUser", reinterpret_cast<void*>(static_cast<FX_SetDlgItemUser_t>(&SetDlgItemUser))},
      {"FX_SetDlgString", reinterpret_cast<void*>(static_cast<FX_SetDlgString_t>(&SetDlgString))},
      {"FX_EndDialog", reinterpret_cast<void*>(static_cast<FX_EndDialog_t>(&EndDialog))},
  };
  // A name without a fake resolves to nullptr.
  const auto it = kFunctions.find(name);
  return it != kFunctions.end() ? it->second : nullptr;
}

// Bindings resolve their function once per process, on first use: the host
// must be registered and the bundle bound before any test calls a helper.
class HostEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(FXPlatform_RegisterBundleResolver(FX_HOST_BUNDLE_IDENTIFIER, &Resolve, nullptr));
    // The whole run fails unless InitializeGlobals returns 0.
    ASSERT_EQ(InitializeGlobals(), 0);
  }
};

// Added during static initialization, so googletest runs the environment's SetUp before the first
// test in this binary.
[[maybe_unused]] testing::Environment* const kHostEnvironment =
    testing::AddGlobalTestEnvironment(new HostEnvironment);

}  // namespace

}  // namespace testhost
