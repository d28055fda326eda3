// fxhost's layout resource of the Accel/Rit dialog against the ids the
// plug-in addresses (dialog/accelrit_controls.h): every control the plug-in
// reads or sets is there, of the kind it expects, and nothing else claims
// those ids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog/accelrit_controls.h"
#include "fxhost/dialogs/dialog_layout.h"
#include "tempo/beat_units.h"
#include "tempo/settings.h"

namespace {

using fxhost::ControlKind;

struct Expected {
  short id;
  ControlKind kind;
  std::string group;  // radio buttons
  short field = 0;    // arrows
};

std::vector<Expected> ControlsThePluginAddresses() {
  std::vector<Expected> controls = {
      {QKTM_ID_OK, ControlKind::kButton, ""},
      {QKTM_ID_CANCEL, ControlKind::kButton, ""},
      {QKTM_ID_START_DOTTED, ControlKind::kCheckBox, ""},
      {QKTM_ID_START_TEMPO, ControlKind::kNumber, ""},
      {QKTM_ID_START_ARROWS, ControlKind::kArrows, "", QKTM_ID_START_TEMPO},
      {QKTM_ID_STOP_DOTTED, ControlKind::kCheckBox, ""},
      {QKTM_ID_STOP_TEMPO, ControlKind::kNumber, ""},
      {QKTM_ID_STOP_ARROWS, ControlKind::kArrows, "", QKTM_ID_STOP_TEMPO},
      {QKTM_ID_REMOVE, ControlKind::kButton, ""},
  };
  // One radio button per beat unit in each unit group, one per choice after the region.
  for (int unit = 0; unit < kBeatUnitCount; ++unit) {
    controls.push_back({static_cast<short>(QKTM_ID_START_UNIT0 + unit), ControlKind::kRadio, "start unit"});
    controls.push_back({static_cast<short>(QKTM_ID_STOP_UNIT0 + unit), ControlKind::kRadio, "stop unit"});
  }
  for (int after = 0; after < kAfterRegionCount; ++after) {
    controls.push_back({static_cast<short>(QKTM_ID_AFTER0 + after), ControlKind::kRadio, "after region"});
  }
  return controls;
}

TEST(AccelRitLayout, CarriesEveryControlThePluginAddresses) {
  EXPECT_EQ(fxhost::BuiltInLayoutErrors(), std::vector<std::string>{});
  const fxhost::DialogLayout* layout = fxhost::FindDialogLayout(QKTM_DLG_ACCELRIT);
  ASSERT_NE(layout, nullptr);
  EXPECT_GT(layout->width, 0);
  EXPECT_GT(layout->height, 0);
  for (const Expected& e : ControlsThePluginAddresses()) {
    const fxhost::ControlSpec* control = layout->Find(e.id);
    ASSERT_NE(control, nullptr) << e.id;
    EXPECT_EQ(control->kind, e.kind) << e.id;
    EXPECT_EQ(control->group, e.group) << e.id;
    EXPECT_FALSE(control->label.empty()) << e.id;
    if (e.kind == ControlKind::kArrows) {
      EXPECT_EQ(control->field, e.field) << e.id;
      EXPECT_EQ(control->min, QKTM_TEMPO_MIN) << e.id;
      EXPECT_EQ(control->max, QKTM_TEMPO_MAX) << e.id;
      EXPECT_EQ(control->step, 1) << e.id;
    }
  }
  // The unit groups and the choices run in the order of their values.
  EXPECT_EQ(layout->Find(QKTM_ID_START_UNIT0 + kBeatQuarter)->label, "Quarter");
  EXPECT_EQ(layout->Find(QKTM_ID_STOP_UNIT0 + kBeatWhole)->label, "Whole");
  EXPECT_EQ(layout->Find(QKTM_ID_AFTER0 + kAfterStartAfter)->label,
            "Back to the start tempo after the region");
  EXPECT_TRUE(layout->Find(QKTM_ID_OK)->isDefault);
}

TEST(AccelRitLayout, HasNoControlsBeyondTwoLabels) {
  // Besides what the plug-in addresses, the layout holds the two labels of
  // the tempo fields (ids 9 and 18, which the plug-in never addresses).
  const fxhost::DialogLayout* layout = fxhost::FindDialogLayout(QKTM_DLG_ACCELRIT);
  ASSERT_NE(layout, nullptr);
  const std::vector<Expected> addressed = ControlsThePluginAddresses();
  std::vector<short> others;
  for (const fxhost::ControlSpec& control : layout->controls) {
    bool known = false;
    for (const Expected& e : addressed) known = known || e.id == control.id;
    if (!known) {
      others.push_back(control.id);
      EXPECT_EQ(control.kind, ControlKind::kLabel) << control.id;
    }
  }
  EXPECT_EQ(others, (std::vector<short>{9, 18}));
}

}  // namespace
