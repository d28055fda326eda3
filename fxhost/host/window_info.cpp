/*
 * Keeps a pointer to the front document window, set from outside through SetFrontDocumentWindow
 * and read back when window information is asked for. FX_GetCurrentWindowInfo answers only when a
 * score, a front window and a buffer are all present. It fills a zeroed FX_WINDOWINFO with a new
 * title string, the window handle and the layout's page view and page, then copies the record
 * whole into the caller's buffer.
 */
#include "fxhost/host/window_info.h"

#include <cstring>
#include <string>

#include "frame/host/fx_functions.h"
#include "frame/host/fx_score_records.h"
#include "fxhost/document/score_document.h"
#include "fxhost/host/host_state.h"
#include "platform/cf_string.h"

namespace fxhost {

namespace {
// Not owned; null until a window is set.
appkit::Window* gFrontDocumentWindow = nullptr;
}

void SetFrontDocumentWindow(appkit::Window* window) { gFrontDocumentWindow = window; }
appkit::Window* FrontDocumentWindow() { return gFrontDocumentWindow; }

}  // namespace fxhost

extern "C" {

FXHOST_API short FX_GetCurrentWindowInfo(void* info, int version) {
  fxhost::CountHostCall();
  const fxhost::Document* document = fxhost::CurrentDocument();
  appkit::Window* window = fxhost::FrontDocumentWindow();
  short result = 0;
  // Zero-initialised, so any field not set below reads 0; on failure it is never copied, leaving
  // the caller's buffer untouched.
  FX_WINDOWINFO record{};
  if (info != nullptr && document != nullptr && window != nullptr) {
    const std::u16string title = window->Title();
    // The UTF-16 code units of the title pass straight through as UniChar. The Create call yields
    // a string that the caller must release.
    record.object =
        CFStringCreateWithCharacters(kCFAllocatorDefault, reinterpret_cast<const UniChar*>(title.data()),
                                     static_cast<CFIndex>(title.size()));
    record.window = window->Handle();
    record.pageView = document->Layout().pageView ? 1 : 0;
    // currentPage is narrowed to 16 bits to fit the record's page field.
    record.page = static_cast<std::int16_t>(document->Layout().currentPage);
    std::memcpy(info, &record, sizeof record);
    result = 1;
  }
  // The temporary string built for the trace lives until the end of the full call, so its c_str
  // pointer stays valid while TraceHostCall runs.
  fxhost::TraceHostCall("FX_GetCurrentWindowInfo(%s, 0x%X) -> %d%s", info == nullptr ? "null" : "buffer",
                        static_cast<unsigned>(version), result,
                        result != 0
                            ? (record.pageView != 0 ? " (page view, page " + std::to_string(record.page) + ")"
                                                    : std::string(" (scroll view)"))
                                  .c_str()
                            : "");
  return result;
}

}  // extern "C"
