/*
 * Caches the data source's row count in rows_ and keeps the selection within it: SetDataSource and
 * ReloadData refresh the count, and selection calls skip rows outside it. last_selected_ remembers
 * the row added most recently, so that SelectedRow can prefer it.
 */
#include "platform/appkit_table_view.h"

#include <vector>

namespace appkit {

TableDataSource::~TableDataSource() = default;

TableView::TableView(const Rect& frame) : TableView(classes::TableView(), frame) {}

TableView::TableView(const Class& cls, const Rect& frame) : Control(cls, frame) {}

void TableView::SetDataSource(const TableDataSource* source) {
  source_ = source;
  ReloadData();
}

void TableView::ReloadData() {
  rows_ = source_ != nullptr ? source_->NumberOfRowsInTableView(*this) : 0;
  if (rows_ < 0) rows_ = 0;
  // The rows to drop are gathered first, because erasing from the set during the range-for would
  // invalidate its iterator.
  std::vector<long> gone;
  for (long row : selected_) {
    if (row >= rows_) gone.push_back(row);
  }
  for (long row : gone) selected_.Remove(row);
}

void TableView::SelectRowIndexes(const IndexSet& rows, bool extend) {
  if (!extend) selected_ = IndexSet();
  for (long row : rows) {
    if (row < 0 || row >= rows_) continue;
    selected_.Add(row);
    last_selected_ = row;
  }
}

void TableView::DeselectRow(long row) { selected_.Remove(row); }

void TableView::SelectAll() {
  for (long row = 0; row < rows_; ++row) selected_.Add(row);
  if (rows_ > 0) last_selected_ = rows_ - 1;
}

void TableView::DeselectAll() { selected_ = IndexSet(); }

long TableView::SelectedRow() const {
  if (selected_.Count() == 0) return -1;
  // If the last-selected row was deselected, say 5 out of {2, 5}, the largest remaining index, 2,
  // is used.
  return selected_.Contains(last_selected_) ? last_selected_ : selected_.LastIndex();
}

}  // namespace appkit
