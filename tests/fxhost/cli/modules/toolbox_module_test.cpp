// The toolbox companion as fxhost loads it: the plug-in's toolbox behind
// exports of its own, bound to fxhost's host functions, and nothing of the
// host interface exported in their place.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include "fxhost/cli/modules/toolbox_module.h"
#include "fxhost/document/score_document.h"
#include "fxhost/host/host_registration.h"
#include "fxhost/host/host_state.h"

namespace {

using fxhost::cli::ToolboxModule;

TEST(ToolboxModule, AnswersFromTheHostsDocumentThroughItsOwnBindings) {
  ASSERT_TRUE(fxhost::RegisterAsHostBundle());
  auto toolbox = ToolboxModule::Load(TOOLBOX_MODULE);
  ASSERT_TRUE(toolbox) << toolbox.error();
  ASSERT_TRUE((*toolbox)->Bind(0x05000000));
  const fxhost::cli::ToolboxFunctions& f = (*toolbox)->functions();
  EXPECT_EQ(f.finaleVersion(), 2000);

  fxhost::Document score(std::vector<std::int32_t>(23, 4096));
  fxhost::SetCurrentDocument(&score);
  fxhost::ResetHostCallCount();
  EXPECT_EQ(f.countItems(1), 23);
  EXPECT_EQ(f.countItems(3), 6);  // systems of four measures: 23 = 5 * 4 + 3
  EXPECT_GT(fxhost::HostCallCount(), 0u);
  fxhost::SetCurrentDocument(nullptr);

  // Neither a binding nor an entry point stands beside the host's functions.
  void* handle = dlopen(TOOLBOX_MODULE, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr);
  for (const char* name :
       {"FX_LoadEData", "FX_GetCurrentWindowInfo", "main", "FinaleExtensionInvoke", "UserPrefs"}) {
    EXPECT_EQ(dlsym(handle, name), nullptr) << name;
  }
  dlclose(handle);
}

TEST(ToolboxModule, LoadNamesWhatIsMissing) {
  auto missing = ToolboxModule::Load("/nonexistent/zirudid_toolbox.so");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "toolbox companion /nonexistent/zirudid_toolbox.so does not exist");
  // The platform library loads but has no toolbox.
  auto other = ToolboxModule::Load(PLATFORM_LIBRARY);
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error(),
            std::string("toolbox companion ") + PLATFORM_LIBRARY + " lacks the function FTX_CountItems");
  EXPECT_EQ(fxhost::cli::ToolboxPathBeside("/opt/zi/lib/zirudid.so"), "/opt/zi/lib/zirudid_toolbox.so");
  EXPECT_EQ(fxhost::cli::ToolboxPathBeside("zirudid.so"), "./zirudid_toolbox.so");
}

}  // namespace
