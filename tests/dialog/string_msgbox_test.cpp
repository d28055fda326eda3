// The one-text message dialog procedure: what it asks of the host for each
// message, and what it answers.
#include "dialog/string_msgbox.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/dialog/recording_host.h"

namespace {

using Calls = std::vector<std::string>;

// Leaves the two globals as each test found them.
class StringMsgBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_id_ = STRINGMSGBOX_dlgID;
    saved_text_ = STRINGMSGBOX_MsgBoxString;
    testhost::Reset();
    testhost::Dialog() = dialog_;
  }
  void TearDown() override {
    STRINGMSGBOX_dlgID = saved_id_;
    STRINGMSGBOX_MsgBoxString = saved_text_;
    for (int version : testhost::Versions()) EXPECT_EQ(version, PDK_INTERFACE_VERSION);
  }

  // The procedure only hands the handle on, so any distinct address will do.
  int window_stand_in_ = 0;
  OpaqueCocoaWindow* const dialog_ = reinterpret_cast<OpaqueCocoaWindow*>(&window_stand_in_);

 private:
  short saved_id_ = 0;
  const char* saved_text_ = nullptr;
};

TEST_F(StringMsgBoxTest, GlobalsStartEmpty) {
  EXPECT_EQ(STRINGMSGBOX_dlgID, 0);
  EXPECT_EQ(STRINGMSGBOX_MsgBoxString, nullptr);
}

struct MessageCase {
  const char* name;
  unsigned int message;
  long param1;
  bool answer;
  Calls calls;
};
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class MessageTest : public StringMsgBoxTest, public testing::WithParamInterface<MessageCase> {};

TEST_P(MessageTest, Answers) {
  const MessageCase& c = GetParam();
  STRINGMSGBOX_dlgID = 7;
  STRINGMSGBOX_MsgBoxString = "Hello";
  int data = 0;
  EXPECT_EQ(QKFXMAC_StringMsgBoxsDlgProc(dialog_, c.message, c.param1, 99, &data), c.answer);
  EXPECT_EQ(testhost::Calls(), c.calls);
}

const MessageCase kMessageCases[] = {
    {"InitShowsText", DLGMSG_INIT, 0, true, {"FX_SetDlgString dialog 7 \"Hello\""}},
    {"OkEnds", DLGMSG_COMMAND, 1, false, {"FX_EndDialog dialog"}},
    {"CancelEnds", DLGMSG_COMMAND, 2, false, {"FX_EndDialog dialog"}},
    {"OtherCommandIgnored", DLGMSG_COMMAND, 3, false, {}},
    {"CommandZeroIgnored", DLGMSG_COMMAND, 0, false, {}},
    {"OtherMessageIgnored", 0xF8D, 1, false, {}},
};
INSTANTIATE_TEST_SUITE_P(Procedure, MessageTest, testing::ValuesIn(kMessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A text not set yet reaches the host as the empty text, never as null.
TEST_F(StringMsgBoxTest, InitWithoutTextShowsEmptyText) {
  STRINGMSGBOX_dlgID = 3;
  STRINGMSGBOX_MsgBoxString = nullptr;
  EXPECT_TRUE(QKFXMAC_StringMsgBoxsDlgProc(dialog_, DLGMSG_INIT, 0, 0, nullptr));
  EXPECT_EQ(testhost::Calls(), Calls{"FX_SetDlgString dialog 3 \"\""});
}

}  // namespace
