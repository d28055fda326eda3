// The dialog-script reader (--dialog, --dialog-file). Every action it reads,
// written back as the action's own text, reads back as that one action; a
// refusal names the script and a line of it.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fxhost/dialogs/dialog_user.h"

namespace {

bool Same(const fxhost::UserAction& a, const fxhost::UserAction& b) {
  return a.kind == b.kind && a.control == b.control && a.on == b.on && a.text == b.text &&
         a.answer == b.answer && a.x == b.x && a.y == b.y;
}

int LineCount(const std::string& text) {
  int lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const fxhost::Result<std::vector<fxhost::UserAction>> actions = fxhost::ParseScript(text, "script");
  if (!actions) {
    // "script:<line>: ...", the line one of the script's.
    const std::string& error = actions.error();
    FUZZ_CHECK(error.rfind("script:", 0) == 0, "no place in: " + error);
    const int line = std::atoi(error.c_str() + 7);
    FUZZ_CHECK(line >= 1 && line <= LineCount(text), "no line of the script in: " + error);
    return 0;
  }
  for (const fxhost::UserAction& action : *actions) {
    FUZZ_CHECK(action.kind != fxhost::ActionKind::kShow && action.kind != fxhost::ActionKind::kHelp,
               "a script may not use " + action.Text());
    const std::string written = action.Text();
    const fxhost::Result<std::vector<fxhost::UserAction>> again = fxhost::ParseScript(written, "again");
    FUZZ_CHECK(again.ok() && again->size() == 1 && Same(again->front(), action),
               "'" + written + "' does not read back" + (again ? "" : ": " + again.error()));
  }
  return 0;
}
