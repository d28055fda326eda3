/*
 * Glue calls for lists. Row counts, selection and scrolling go through Table, which accepts any
 * table view. Row texts go through HostList, which accepts only the host's list, whose Content
 * vector holds the texts; every change to Content is followed by ReloadData so that the table
 * shows it. Counts and indexes handed back pass through Row32, which cuts them to 32 bits.
 */
#include "glue/list_glue.h"

#include <cstdint>
#include <optional>
#include <string>

#include "frame/host/fx_list.h"
#include "glue/utf16_buffers.h"
#include "platform/appkit_table_view.h"

namespace {

// The class check and the cast must both succeed, or there is no table view.
appkit::TableView* Table(appkit::View* view) {
  if (view == nullptr || !view->IsKindOfClass(&appkit::classes::TableView())) return nullptr;
  return dynamic_cast<appkit::TableView*>(view);
}

// The host's list, or null for any other view.
FXList* HostList(appkit::View* view) { return IsFXList(view) ? dynamic_cast<FXList*>(view) : nullptr; }

// The negative test comes first, so -1 is never converted to a huge unsigned index.
bool HasRow(FXList& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.Content().size();
}

// Row numbers as the glue hands them out: 32 bits, so the not-found marker is -1.
int Row32(long row) { return static_cast<int>(static_cast<std::int32_t>(row)); }

}  // namespace

// Checks by class name, so subclasses of the host's list also count.
bool IsFXList(appkit::View* view) { return view != nullptr && view->IsKindOfClass(FXList::kClassName); }

int CocoaGlue_ListItemCount(appkit::View* list) {
  const appkit::TableView* table = Table(list);
  return table != nullptr ? Row32(table->NumberOfRows()) : 0;
}

int CocoaGlue_ListItemCountSelected(appkit::View* list) {
  const appkit::TableView* table = Table(list);
  return table != nullptr ? Row32(table->NumberOfSelectedRows()) : 0;
}

void CocoaGlue_ListItemSelect(appkit::View* list, int index, bool select) {
  appkit::TableView* table = Table(list);
  if (table == nullptr) return;
  if (select) {
    // Passing extend adds the row to the current selection rather than replacing it.
    table->SelectRowIndexes(appkit::IndexSet{index}, /*extend=*/true);
  } else {
    table->DeselectRow(index);
  }
}

void CocoaGlue_ListSelectAll(appkit::View* list, int all) {
  appkit::TableView* table = Table(list);
  if (table == nullptr) return;
  if (all != 0) {
    table->SelectAll();
  } else {
    table->DeselectAll();
  }
}

bool CocoaGlue_ListItemIsSelected(appkit::View* list, int index) {
  const appkit::TableView* table = Table(list);
  return table != nullptr && table->IsRowSelected(index);
}

int CocoaGlue_ListItemFirstSelected(appkit::View* list) {
  const appkit::TableView* table = Table(list);
  // A missing table and an empty selection both give kNotFound, which Row32 turns into -1.
  return Row32(table != nullptr ? table->SelectedRowIndexes().FirstIndex() : appkit::kNotFound);
}

void CocoaGlue_ListItemSetText(appkit::View* list, int index, const unsigned short* text) {
  FXList* host_list = HostList(list);
  const std::optional<std::u16string> units = Utf16Text(text);
  // A null text or an index outside the rows leaves the list unchanged.
  if (host_list == nullptr || !units || !HasRow(*host_list, index)) return;
  host_list->Content()[static_cast<std::size_t>(index)] = *units;
  host_list->ReloadData();
}

int CocoaGlue_ListItemAdd(appkit::View* list, const unsigned short* text) {
  FXList* host_list = HostList(list);
  const std::optional<std::u16string> units = Utf16Text(text);
  if (host_list == nullptr || !units) return -1;
  host_list->AppendString(*units);
  // The new row is the last one: after adding to a list of three rows, this returns 3.
  return Row32(host_list->NumberOfRows() - 1);
}

void CocoaGlue_ListItemDelete(appkit::View* list, int index) {
  FXList* host_list = HostList(list);
  if (host_list == nullptr || !HasRow(*host_list, index)) return;
  // Rows after index move up by one.
  host_list->Content().erase(host_list->Content().begin() + index);
  host_list->ReloadData();
}

void CocoaGlue_ListClear(appkit::View* list) {
  FXList* host_list = HostList(list);
  if (host_list == nullptr) return;
  host_list->Content().clear();
  host_list->ReloadData();
}

void CocoaGlue_ListAutoscroll(appkit::View* list) {
  appkit::TableView* table = Table(list);
  if (table == nullptr) return;
  // SelectedRow is the last selected row. It is scrolled to first, so the first selected row is
  // the one scrolled to last.
  const long last = table->SelectedRow();
  if (Row32(last) >= 0) table->ScrollRowToVisible(last);
  const long first = table->SelectedRowIndexes().FirstIndex();
  if (Row32(first) >= 0) table->ScrollRowToVisible(first);
}
