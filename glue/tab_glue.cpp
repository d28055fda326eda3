#include "glue/tab_glue.h"

#include <cstdint>

#include "platform/appkit_tab_view.h"

namespace {

appkit::TabView* Tabs(appkit::View* view) {
  if (view == nullptr || !view->IsKindOfClass(&appkit::classes::TabView())) return nullptr;
  return dynamic_cast<appkit::TabView*>(view);
}

}  // namespace

int CocoaGlue_TabGetCurrTab(appkit::View* view) {
  const appkit::TabView* tabs = Tabs(view);
  if (tabs == nullptr) return -1;
  // No tab gives the not-found marker, which is -1 in 32 bits.
  return static_cast<int>(static_cast<std::int32_t>(tabs->IndexOfTabViewItem(tabs->SelectedTabViewItem())));
}

void CocoaGlue_TabSetCurrTab(appkit::View* view, int index) {
  appkit::TabView* tabs = Tabs(view);
  // The platform raises for an index past the last tab; nothing here catches
  // that, so it is not asked.
  if (tabs == nullptr || index < 0 || index >= tabs->NumberOfTabViewItems()) return;
  tabs->SelectTabViewItemAtIndex(index);
}
