#include "fxhost/host/host_list.h"

#include <functional>
#include <stdexcept>

namespace fxhost {

const appkit::Class& RegisterListClass() {
  static const appkit::Class& listClass = [] {
    const appkit::Class* cls = appkit::RegisterClass(FXList::kClassName, appkit::classes::TableView());
    // Only another class of the same name below another class could stand in the way.
    if (cls == nullptr) throw std::logic_error("the class FXList is taken by a class that is no table view");
    return std::cref(*cls);
  }();
  return listClass;
}

HostList::HostList(const appkit::Rect& frame) : FXList(RegisterListClass(), frame) { SetDataSource(this); }

void HostList::AppendString(std::u16string_view text) {
  content_.emplace_back(text);
  ReloadData();
}

long HostList::NumberOfRowsInTableView(const appkit::TableView&) const {
  return static_cast<long>(content_.size());
}

}  // namespace fxhost
