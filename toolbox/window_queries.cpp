#include "toolbox/window_queries.h"

#include "frame/host/fx_functions.h"
#include "frame/host/fx_score_records.h"
#include "platform/cf_base.h"

namespace {

// One call of FX_GetCurrentWindowInfo. The host may leave a CoreFoundation
// object in the record for the caller to release: that happens exactly once,
// when the query ends, however it ends.
class WindowInfoQuery {
 public:
  WindowInfoQuery() = default;
  WindowInfoQuery(const WindowInfoQuery&) = delete;
  WindowInfoQuery& operator=(const WindowInfoQuery&) = delete;
  ~WindowInfoQuery() {
    if (info_.object != nullptr) CFRelease(info_.object);
    info_.object = nullptr;
  }

  // True when the host filled the record.
  bool Ask() { return FX_GetCurrentWindowInfo(&info_, PDK_INTERFACE_VERSION) != 0; }
  const FX_WINDOWINFO& Info() const { return info_; }

 private:
  FX_WINDOWINFO info_{};  // word 0, no object
};

}  // namespace

OpaqueCocoaWindow* FTX_GetDocumentWindow(void) {
  WindowInfoQuery query;
  return query.Ask() ? query.Info().window : nullptr;
}

short FTX_IsPageView(void) {
  WindowInfoQuery query;
  return query.Ask() ? query.Info().pageView : short{0};
}

short FTX_GetCurrentPage(void) {
  WindowInfoQuery query;
  return query.Ask() && query.Info().pageView != 0 ? query.Info().page : short{0};
}
