/*
 * Owns its tabs through unique_ptr, so a tab's address stays the same and IndexOfTabViewItem can
 * find a tab by pointer. The selection is an index that starts at -1, becomes 0 when the first tab
 * is added, and is changed after that only by SelectTabViewItemAtIndex.
 */
#include "platform/appkit_tab_view.h"

#include <utility>

#include "platform/appkit_exception.h"

namespace appkit {

TabView::TabView(const Rect& frame) : View(classes::TabView(), frame) {}

TabViewItem& TabView::AddTabViewItem(std::u16string label) {
  items_.push_back(std::make_unique<TabViewItem>(std::move(label)));
  if (selected_ < 0) selected_ = 0;
  return *items_.back();
}

const TabViewItem* TabView::TabViewItemAtIndex(long index) const {
  if (index < 0 || index >= NumberOfTabViewItems()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

// A selected_ of -1 fails the range check and gives null.
const TabViewItem* TabView::SelectedTabViewItem() const { return TabViewItemAtIndex(selected_); }

long TabView::IndexOfTabViewItem(const TabViewItem* item) const {
  for (std::size_t i = 0; item != nullptr && i < items_.size(); ++i) {
    if (items_[i].get() == item) return static_cast<long>(i);
  }
  return kNotFound;
}

void TabView::SelectTabViewItemAtIndex(long index) {
  if (index < 0 || index >= NumberOfTabViewItems()) {
    throw RangeException("-[NSTabView selectTabViewItemAtIndex:]", index, NumberOfTabViewItems());
  }
  selected_ = index;
}

}  // namespace appkit
