// A host program that drives the plug-in module's entry points the way a host
// does, including orders a careful host would not use (init without a version
// call), and prints what it saw as key=value lines.
//
//   lifecycle_host <plugin> <finale|ext> <scenario> [arguments]
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/host/fx_extension.h"
#include "fxhost/document/score_document.h"
#include "fxhost/host/host_registration.h"
#include "fxhost/host/host_state.h"
#include "platform/cf_string.h"

namespace {

// dlopen handle set in main. gExt selects the Ext_ names instead of the Finale ones.
void* gModule = nullptr;
bool gExt = false;

// Exits with 3 when a symbol is missing. The test merges stderr, so a failed exit-code check shows
// the missing name.
void* Need(const char* name) {
  void* address = dlsym(gModule, name);
  if (address == nullptr) {
    std::fprintf(stderr, "module lacks %s\n", name);
    std::exit(3);
  }
  return address;
}

// Looks the entry point up again on each call, under the name family chosen on the command line.
template <typename T>
T Entry(const char* finale_name, const char* ext_name) {
  return reinterpret_cast<T>(Need(gExt ? ext_name : finale_name));
}

// Booleans print as 0 or 1, which is what lifecycle_test compares against.
void Print(const std::string& key, long long value) { std::printf("%s=%lld\n", key.c_str(), value); }
// Each UTF-16 unit is narrowed to one char. Printing stops at the first zero unit or after count
// units.
void PrintText(const std::string& key, const std::uint16_t* units, size_t count) {
  std::string text;
  for (size_t i = 0; i < count && units[i] != 0; ++i) text.push_back(static_cast<char>(units[i]));
  std::printf("%s=%s\n", key.c_str(), text.c_str());
}

int CallMain() {
  // Static storage keeps argv valid after the call. It is null-terminated, with argc 1.
  static char program[] = "lifecycle_host";
  static char* arguments[] = {program, nullptr};
  return reinterpret_cast<FX_BundleMainProc>(Need("main"))(1, arguments);
}

auto Version() { return Entry<FX_ExtensionVersionProc>("FinaleExtensionVersion", "Ext_getversion"); }
auto Init() { return Entry<FX_ExtensionInitProc>("FinaleExtensionInit", "Ext_init"); }
auto Enumerate() {
  return Entry<FX_ExtensionEnumerateProc>("FinaleExtensionEnumerate_UTF16", "Ext_enumerate_UTF16");
}
auto MenuStatus() {
  return Entry<FX_ExtensionMenuStatusProc>("FinaleExtensionGetMenuStatus", "Ext_getmenustatus");
}
auto Terminate() { return Entry<FX_ExtensionTerminateProc>("FinaleExtensionTerminate", "Ext_terminate"); }

// Every version given: the answer and what the version store kept.
int ScenarioVersions(const std::vector<std::string>& versions) {
  // Reads back the version the module stored, to compare with the answer it returned.
  auto raw = reinterpret_cast<int (*)()>(Need("PDKTOOLS_RawFXTVersion"));
  for (const auto& text : versions) {
    // Base 0 accepts a 0x prefix. The key uses the text exactly as given, such as
    // answer_0x80000000.
    const auto v = static_cast<std::uint32_t>(std::stoul(text, nullptr, 0));
    Print("answer_" + text, Version()(v));
    Print("stored_" + text, static_cast<std::uint32_t>(raw()));
  }
  return 0;
}

// Init with a flags byte that has other bits set, after an optional version call.
int ScenarioInit(const std::vector<std::string>& args) {
  if (!args.empty()) Version()(static_cast<std::uint32_t>(std::stoul(args[0], nullptr, 0)));
  // Bit 0 is clear and bits 2, 5 and 7 are set. lifecycle_test expects either this value or 0xA5,
  // with only bit 0 added.
  unsigned char flags = 0xA4;
  Print("init_result", Init()(nullptr, &flags));
  Print("flags", flags);
  return 0;
}

int ScenarioEnumerate() {
  ExtensionEnumRecord record;
  // Fills the record with 0xAB bytes, so any unit the module writes shows up as a change.
  std::memset(&record, 0xAB, sizeof record);  // what the host had in the record
  // Index 1 is past the single entry. The record must come back with every byte still 0xAB.
  Print("index1_result", Enumerate()(nullptr, 1, &record));
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  bool untouched = true;
  for (size_t i = 0; i < sizeof record; ++i) untouched = untouched && bytes[i] == 0xAB;
  Print("index1_record_untouched", untouched);

  Print("index0_result", Enumerate()(nullptr, 0, &record));
  PrintText("menu_text", record.menuText, 128);
  PrintText("description", record.description, 128);
  PrintText("short_name", record.shortName, 128);
  Print("attributes", record.attributes);
  // Units from the end of the text up to unit 63 are zero; from 64 on, the host's.
  struct Field {
    const char* name;
    const std::uint16_t* units;
  } fields[] = {
      {"menu_text", record.menuText}, {"description", record.description}, {"short_name", record.shortName}};
  for (const Field& f : fields) {
    // Counts units up to the first zero, at most 128.
    size_t length = 0;
    while (length < 128 && f.units[length] != 0) ++length;
    bool zeros = true, kept = true;
    for (size_t i = length; i < 64; ++i) zeros = zeros && f.units[i] == 0;
    // The memset left every unit from 64 on as 0xABAB. Any other value means the module wrote
    // there.
    for (size_t i = 64; i < 128; ++i) kept = kept && f.units[i] == 0xABAB;
    Print(std::string(f.name) + "_length", static_cast<long long>(length));
    Print(std::string(f.name) + "_zero_to_63", zeros);
    Print(std::string(f.name) + "_host_units_kept", kept);
  }
  ExtensionEnumRecord second;
  std::memset(&second, 0xAB, sizeof second);
  // Index -1 fills a fresh 0xAB record. The memcmp passes only if this fills the whole record
  // exactly as index 0 did.
  Print("index_minus1_result", Enumerate()(nullptr, -1, &second));
  Print("index_minus1_same", std::memcmp(&second, &record, sizeof record) == 0);
  return 0;
}

// Menu status follows the host's selection.
int ScenarioMenuStatus() {
  // Registers the host bundle and a current document before main, so the menu-status entry can
  // query the selection.
  fxhost::RegisterAsHostBundle();
  fxhost::Document score({4096, 4096});
  fxhost::SetCurrentDocument(&score);
  Print("main", CallMain());
  Print("status_without_selection", MenuStatus()() != 0);
  EREGION region{};
  region.startMeasure = 1;
  region.endMeasure = 2;
  // Selects measures 1 to 2, through the end of measure 2.
  region.endPosition = kRegionToMeasureEnd;
  score.Select(region);
  Print("status_with_selection", MenuStatus()() != 0);
  // Clears the current document before the local score is destroyed.
  fxhost::SetCurrentDocument(nullptr);
  return 0;
}

// The settings last until terminate; a new init starts from the defaults.
int ScenarioTerminateAndInit() {
  // UserPrefs is read as int16 values, in the order of the names array below.
  auto* prefs = reinterpret_cast<std::int16_t*>(Need("UserPrefs"));
  Version()(0x1B200000);
  unsigned char flags = 0;
  Init()(nullptr, &flags);
  // Sets non-default values that must survive terminate, then be reset by the next init.
  prefs[2] = 150;   // startBpm
  prefs[8] = 0;     // afterRegion
  prefs[12] = 300;  // dialogLeft
  prefs[13] = 200;  // dialogTop
  Terminate()();
  Print("after_terminate_start_bpm", prefs[2]);
  Init()(nullptr, &flags);
  const char* names[] = {"start_unit",    "start_modifier", "start_bpm",   "start_aux",    "stop_unit",
                         "stop_modifier", "stop_bpm",       "stop_aux",    "after_region", "spare1",
                         "spare2",        "has_tempo_data", "dialog_left", "dialog_top"};
  for (int i = 0; i < 14; ++i) Print(names[i], prefs[i]);
  return 0;
}

}  // namespace

// Exits with 2 on bad usage, a failed dlopen or an unknown scenario; Need exits with 3. Otherwise
// the scenario's return value is the exit code.
int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s PLUGIN finale|ext SCENARIO [ARGS...]\n", argv[0]);
    return 2;
  }
  // RTLD_NOW resolves every symbol at load time, so a missing import fails here instead of in
  // mid-scenario.
  gModule = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (gModule == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  // Any value other than "ext" selects the Finale name family.
  gExt = std::string(argv[2]) == "ext";
  const std::string scenario = argv[3];
  const std::vector<std::string> args(argv + 4, argv + argc);
  if (scenario == "versions") return ScenarioVersions(args);
  if (scenario == "init") return ScenarioInit(args);
  if (scenario == "enumerate") return ScenarioEnumerate();
  if (scenario == "menu-status") return ScenarioMenuStatus();
  if (scenario == "terminate-init") return ScenarioTerminateAndInit();
  std::fprintf(stderr, "unknown scenario %s\n", scenario.c_str());
  return 2;
}
