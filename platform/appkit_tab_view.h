// Our stand-in's tab views (class NSTabView): a row of labelled tabs, one of
// them selected. Selecting a tab at an index the view does not have raises
// NSRangeException, as the platform does.
#ifndef PLATFORM_APPKIT_TAB_VIEW_H
#define PLATFORM_APPKIT_TAB_VIEW_H

#include <memory>
#include <string>
#include <vector>

#include "platform/appkit_view.h"

namespace appkit {

class APPKIT_API TabViewItem {
 public:
  explicit TabViewItem(std::u16string label) : label_(std::move(label)) {}
  const std::u16string& Label() const { return label_; }

 private:
  std::u16string label_;
};

class APPKIT_API TabView : public View {
 public:
  explicit TabView(const Rect& frame);

  // Adds a tab at the end; the first tab added is selected.
  TabViewItem& AddTabViewItem(std::u16string label);
  long NumberOfTabViewItems() const { return static_cast<long>(items_.size()); }
  // Null for an index outside the tabs.
  const TabViewItem* TabViewItemAtIndex(long index) const;
  // Null when there is no tab.
  const TabViewItem* SelectedTabViewItem() const;
  // The tab's index; kNotFound for null or a tab of another view.
  long IndexOfTabViewItem(const TabViewItem* item) const;
  // Raises NSRangeException for an index outside 0 .. count - 1.
  void SelectTabViewItemAtIndex(long index);

 private:
  std::vector<std::unique_ptr<TabViewItem>> items_;
  long selected_ = -1;
};

}  // namespace appkit

#endif  // PLATFORM_APPKIT_TAB_VIEW_H
