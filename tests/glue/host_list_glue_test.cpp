// The list glue on the host's list control: fxhost's FXList, registered as
// the host registers it, reached through the class's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fxhost/host/host_list.h"
#include "glue/list_glue.h"
#include "platform/appkit_class.h"

namespace {

using Rows = std::vector<std::u16string>;

const unsigned short* U(const char16_t* text) { return reinterpret_cast<const unsigned short*>(text); }

class HostListGlue : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char16_t* row : {u"Violin", u"Viola", u"Cello"}) list_.AppendString(row);
  }
  fxhost::HostList list_{appkit::MakeRect(0, 0, 200, 100)};
};

TEST_F(HostListGlue, IsTheHostsClassByName) {
  const appkit::Class* cls = appkit::ClassFromString("FXList");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->Superclass(), &appkit::classes::TableView());
  EXPECT_TRUE(IsFXList(&list_));
  EXPECT_TRUE(list_.IsKindOfClass("NSTableView"));
  EXPECT_EQ(&fxhost::RegisterListClass(), cls);  // registered once
}

TEST_F(HostListGlue, AddReturnsTheNewRowsIndex) {
  EXPECT_EQ(CocoaGlue_ListItemCount(&list_), 3);
  EXPECT_EQ(CocoaGlue_ListItemAdd(&list_, U(u"Bass")), 3);  // a list of 3 rows: the fourth is row 3
  EXPECT_EQ(CocoaGlue_ListItemCount(&list_), 4);
  EXPECT_EQ(list_.Content(), (Rows{u"Violin", u"Viola", u"Cello", u"Bass"}));
  EXPECT_EQ(CocoaGlue_ListItemAdd(&list_, nullptr), -1);
}

TEST_F(HostListGlue, TextsAreReplacedDeletedAndClearedInShownRows) {
  CocoaGlue_ListItemSelect(&list_, 2, true);
  CocoaGlue_ListItemSetText(&list_, 1, U(u"Viola da gamba"));
  CocoaGlue_ListItemDelete(&list_, 0);
  EXPECT_EQ(list_.Content(), (Rows{u"Viola da gamba", u"Cello"}));
  EXPECT_EQ(CocoaGlue_ListItemCount(&list_), 2);  // the table was reloaded
  // Rows the list does not have: nothing happens.
  for (int index : {-1, 2, 1000}) {
    CocoaGlue_ListItemSetText(&list_, index, U(u"x"));
    CocoaGlue_ListItemDelete(&list_, index);
  }
  CocoaGlue_ListItemSetText(&list_, 0, nullptr);
  EXPECT_EQ(list_.Content(), (Rows{u"Viola da gamba", u"Cello"}));
  CocoaGlue_ListClear(&list_);
  EXPECT_EQ(CocoaGlue_ListItemCount(&list_), 0);
  EXPECT_EQ(CocoaGlue_ListItemCountSelected(&list_), 0);  // the selected row went with it
}

}  // namespace
