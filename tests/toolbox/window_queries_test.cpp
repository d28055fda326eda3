// The window queries against fxhost's document window, and the fixed
// answers of the key state and translation queries.
#include <gtest/gtest.h>

#include "fxhost/host/window_info.h"
#include "platform/appkit_window.h"
#include "platform/cf_base.h"
#include "tests/toolbox/toolbox_host.h"
#include "toolbox/key_state.h"
#include "toolbox/translation.h"
#include "toolbox/window_queries.h"

namespace {

class WindowQueries : public toolboxtest::ToolboxTest {
 protected:
  void SetUp() override {
    ToolboxTest::SetUp();
    fxhost::LayoutModel layout = toolboxtest::Layout(1, 8, 2);  // four pages
    layout.currentPage = 3;
    UseLayout(8, layout);
  }
  void TearDown() override {
    fxhost::SetFrontDocumentWindow(nullptr);
    ToolboxTest::TearDown();
  }
  appkit::Window window_{appkit::MakeRect(0, 0, 800, 600), u"Score"};
};

TEST_F(WindowQueries, WithoutADocumentWindowTheHostCallFails) {
  EXPECT_EQ(FTX_GetDocumentWindow(), nullptr);
  EXPECT_EQ(FTX_IsPageView(), 0);
  EXPECT_EQ(FTX_GetCurrentPage(), 0);
}

TEST_F(WindowQueries, ThePageViewShowsItsPage) {
  fxhost::SetFrontDocumentWindow(&window_);
  const long live = FXPlatform_LiveObjectCount();
  EXPECT_EQ(FTX_GetDocumentWindow(), window_.Handle());
  EXPECT_EQ(FTX_IsPageView(), 1);
  EXPECT_EQ(FTX_GetCurrentPage(), 3);
  // Each answer came with a title string of the host's, and each was released.
  EXPECT_EQ(FXPlatform_LiveObjectCount(), live);
}

TEST_F(WindowQueries, AnotherViewHasNoCurrentPage) {
  fxhost::SetFrontDocumentWindow(&window_);
  document_.MutableLayout().pageView = false;
  const long live = FXPlatform_LiveObjectCount();
  EXPECT_EQ(FTX_IsPageView(), 0);
  // The host still reports page 3; the query answers 0 for a scroll view.
  EXPECT_EQ(FTX_GetCurrentPage(), 0);
  EXPECT_EQ(FTX_GetDocumentWindow(), window_.Handle());
  EXPECT_EQ(FXPlatform_LiveObjectCount(), live);
}

TEST(FixedAnswers, KeysAreNeverHeld) {
  EXPECT_EQ(FTX_KeyPressed(), 0);
  EXPECT_EQ(QKGEN_ControlShiftKeyPressed(), 0);
}

TEST(FixedAnswers, TranslationAnswersEmptyOrTheTablesFirstText) {
  short out = 7;
  EXPECT_STREQ(FTX_TranslateID(12, 0, 3, &out), "");
  EXPECT_EQ(out, 7);
  const FTX_TRANSLATIONRECORD table[] = {{"Tempo"}, {"Zeitmaß"}};
  EXPECT_STREQ(FTX_TranslateFromTable(table, 1, "Zeitmaß", 2, &out), "Tempo");
  EXPECT_STREQ(FTX_TranslateFromTable(table, 0, nullptr, 99, nullptr), "Tempo");
  EXPECT_EQ(out, 7);
  EXPECT_STREQ(FTX_TranslateFromTable(nullptr, 0, nullptr, 0, nullptr), "");
}

}  // namespace
