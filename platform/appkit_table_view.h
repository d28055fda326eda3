// Our stand-in's table views (class NSTableView): rows whose number a data
// source gives, and a selection of rows.
//
// The number of rows is asked of the data source when it is set and again on
// every ReloadData, as the platform caches it in between; without a data
// source there are no rows. Selection operations take row indexes; an index
// outside the rows is not selected and deselecting it does nothing. A stand-in
// table cannot scroll, so it records the rows callers asked it to scroll to.
#ifndef PLATFORM_APPKIT_TABLE_VIEW_H
#define PLATFORM_APPKIT_TABLE_VIEW_H

#include <initializer_list>
#include <set>
#include <vector>

#include "platform/appkit_control.h"

namespace appkit {

// A set of row indexes, as the platform hands out a selection.
class APPKIT_API IndexSet {
 public:
  IndexSet() = default;
  IndexSet(std::initializer_list<long> indexes) : indexes_(indexes) {}

  long Count() const { return static_cast<long>(indexes_.size()); }
  bool Contains(long index) const { return indexes_.count(index) != 0; }
  // The smallest index; kNotFound for an empty set.
  long FirstIndex() const { return indexes_.empty() ? kNotFound : *indexes_.begin(); }
  long LastIndex() const { return indexes_.empty() ? kNotFound : *indexes_.rbegin(); }
  void Add(long index) { indexes_.insert(index); }
  void Remove(long index) { indexes_.erase(index); }
  std::set<long>::const_iterator begin() const { return indexes_.begin(); }
  std::set<long>::const_iterator end() const { return indexes_.end(); }
  friend bool operator==(const IndexSet&, const IndexSet&) = default;

 private:
  std::set<long> indexes_;
};

class TableView;

class APPKIT_API TableDataSource {
 public:
  virtual ~TableDataSource();
  virtual long NumberOfRowsInTableView(const TableView& table) const = 0;
};

class APPKIT_API TableView : public Control {
 public:
  explicit TableView(const Rect& frame);

  // Not owned; null removes it. Reads the number of rows anew.
  void SetDataSource(const TableDataSource* source);
  long NumberOfRows() const { return rows_; }
  // Asks the data source for the number of rows again; selected rows that
  // are gone are deselected.
  void ReloadData();

  const IndexSet& SelectedRowIndexes() const { return selected_; }
  // Selects the rows (those that exist), in addition to the selected ones
  // when extend is true, instead of them otherwise.
  void SelectRowIndexes(const IndexSet& rows, bool extend);
  void DeselectRow(long row);
  void SelectAll();
  void DeselectAll();
  bool IsRowSelected(long row) const { return selected_.Contains(row); }
  long NumberOfSelectedRows() const { return selected_.Count(); }
  // The row selected last that is still selected, else the last selected
  // row; -1 when no row is selected.
  long SelectedRow() const;

  void ScrollRowToVisible(long row) { scrolled_to_.push_back(row); }
  // Every row ScrollRowToVisible was asked for, oldest first.
  const std::vector<long>& ScrollRequests() const { return scrolled_to_; }

 protected:
  TableView(const Class& cls, const Rect& frame);

 private:
  const TableDataSource* source_ = nullptr;
  long rows_ = 0;
  IndexSet selected_;
  long last_selected_ = -1;
  std::vector<long> scrolled_to_;
};

}  // namespace appkit

#endif  // PLATFORM_APPKIT_TABLE_VIEW_H
