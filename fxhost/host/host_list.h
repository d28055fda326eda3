// The host's list control, class "FXList" (frame/host/fx_list.h): a table
// view whose rows are the texts of its content, which is its own data source.
#ifndef FXHOST_HOST_HOST_LIST_H
#define FXHOST_HOST_HOST_LIST_H

#include <string>
#include <string_view>
#include <vector>

#include "frame/host/fx_list.h"
#include "fxhost/base/export.h"

namespace fxhost {

// Registers the class "FXList", below NSTableView, with the platform; once
// per process, later calls return the same class. RegisterAsHostBundle
// registers it too, so that plug-ins find the host's class by name.
FXHOST_API const appkit::Class& RegisterListClass();

class FXHOST_API HostList final : public FXList, private appkit::TableDataSource {
 public:
  explicit HostList(const appkit::Rect& frame);

  std::vector<std::u16string>& Content() override { return content_; }
  const std::vector<std::u16string>& Content() const override { return content_; }
  void AppendString(std::u16string_view text) override;

 private:
  long NumberOfRowsInTableView(const appkit::TableView& table) const override;
  std::vector<std::u16string> content_;
};

}  // namespace fxhost

#endif  // FXHOST_HOST_HOST_LIST_H
