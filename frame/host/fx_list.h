// The host's list control: a table view of the class named "FXList", whose
// rows are texts. The host registers the class and makes the lists; a
// plug-in finds the class by its name at run time and, on a view of that
// class, reaches the rows through the two operations below besides the table
// view's own. Without the host there is no such class and no such view.
#ifndef FRAME_HOST_FX_LIST_H
#define FRAME_HOST_FX_LIST_H

#include <string>
#include <string_view>
#include <vector>

#include "platform/appkit_table_view.h"

class FXList : public appkit::TableView {
 public:
  static constexpr const char* kClassName = "FXList";

  // The row texts in order. The table shows changes made here after ReloadData.
  virtual std::vector<std::u16string>& Content() = 0;
  virtual const std::vector<std::u16string>& Content() const = 0;
  // Adds a row with the text at the end and shows it at once.
  virtual void AppendString(std::u16string_view text) = 0;

 protected:
  // cls is the host's registered class of this name.
  FXList(const appkit::Class& cls, const appkit::Rect& frame) : appkit::TableView(cls, frame) {}
};

#endif  // FRAME_HOST_FX_LIST_H
