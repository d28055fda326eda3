// Process-wide services of the stand-in: the current event's modifier keys,
// opening URLs through the desktop's opener, and the machine's model.
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/appkit_event.h"
#include "platform/appkit_workspace.h"
#include "platform/system_values.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder of the test's own, removed after it.
class Scratch : public ::testing::Test {
 protected:
  // Each test gets a folder named after the process id and the test name, so different tests and
  // concurrent runs do not share files.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("appkit_services_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  // The opener and the firmware root are global settings. They are reset before the folder is
  // deleted so later tests neither use this test's opener nor read from a removed root.
  void TearDown() override {
    appkit::SetURLOpener("");
    FXPlatform_SetFirmwareRoot(nullptr);
    fs::remove_all(dir_);
  }
  // Write creates any missing parent folders first, so deep firmware paths can be filled in with
  // one call.
  void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Read returns the file's whole contents as raw bytes.
  std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  fs::path dir_;
};

// --- Events -------------------------------------------------------------------

TEST(CurrentEvent, CarriesTheModifierFlagsWhileSet) {
  // No event is current until one is set; passing nullopt clears it again.
  EXPECT_FALSE(appkit::CurrentEvent());
  appkit::SetCurrentEvent(appkit::Event{appkit::kEventModifierFlagShift | appkit::kEventModifierFlagOption});
  ASSERT_TRUE(appkit::CurrentEvent());
  EXPECT_EQ(appkit::CurrentEvent()->modifierFlags, 0xA0000u);  // bits 17 and 19
  appkit::SetCurrentEvent(std::nullopt);
  EXPECT_FALSE(appkit::CurrentEvent());
}

// --- Opening URLs -------------------------------------------------------------

TEST(OpenableURL, OnlyWebPagesAndMailAddresses) {
  // These all pass: http, https and mailto, with the scheme in any letter case, valid percent
  // escapes and a bracketed IPv6 host with a port.
  for (const char* url : {"http://example.org", "https://example.org/a?b=c#d", "HTTPS://EXAMPLE.ORG",
                          "mailto:someone@example.org", "http://x/%20y", "http://[::1]:8080/"}) {
    EXPECT_TRUE(appkit::IsOpenableURL(url)) << url;
  }
  // These are refused: other schemes, a missing scheme, an empty host or address, and spaces,
  // quotes, backticks, pipes, raw non-ASCII bytes, control characters, malformed escapes such as
  // %zz or %2, and a leading dash.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org", "example.org", "",
                          "http:", "http://", "http:///path", "http:example.org",
                          "mailto:", "http://exa mple.org", "http://x/\"y", "http://x/%zz", "http://x/%2",
                          "http://x/`id`", "http://x/|y", "http://x/\xC3\xA9", "http://x/\n", "-http://x"}) {
    EXPECT_FALSE(appkit::IsOpenableURL(url)) << url;
  }
}

// The script writes its argument count and then each argument on its own line. It adds an "input"
// line only if it could read a line from standard input.
TEST_F(Scratch, OpenerGetsTheUrlAsItsOneArgumentWithoutAShell) {
  const fs::path args = dir_ / "args";
  const fs::path opener = dir_ / "opener";
  // The opener records its arguments and whether it could read any input.
  Write(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + args.string() +
                    "'\nif read line; then echo input >> '" + args.string() + "'; fi\nexit 0\n");
  // owner_all includes the execute bit, which lets the script run as a program.
  fs::permissions(opener, fs::perms::owner_all);
  appkit::SetURLOpener(opener.string());
  EXPECT_EQ(appkit::URLOpener(), opener.string());

  // Characters a shell would act on reach the opener as they are.
  const std::string url = "https://example.org/a;b&c=$(id)'x'*";
  // The args file holds "1" and then the URL with ;, &, $( ), quotes and * untouched, and no
  // "input" line. So the URL arrived as one argument, and the opener found no line to read on
  // standard input.
  EXPECT_TRUE(appkit::OpenURL(url));
  EXPECT_EQ(Read(args), "1\n" + url + "\n");

  // A refused URL runs nothing.
  fs::remove(args);
  // A URL that IsOpenableURL refuses makes OpenURL return false before anything runs, so no args
  // file is created.
  EXPECT_FALSE(appkit::OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(fs::exists(args));
}

// A nonzero exit status and a missing opener program both make OpenURL return false.
TEST_F(Scratch, OpenerFailuresReportNotOpened) {
  const fs::path opener = dir_ / "failing-opener";
  Write(opener, "#!/bin/sh\nexit 4\n");
  fs::permissions(opener, fs::perms::owner_all);
  appkit::SetURLOpener(opener.string());
  EXPECT_FALSE(appkit::OpenURL("http://example.org"));
  appkit::SetURLOpener((dir_ / "no-such-opener").string());
  EXPECT_FALSE(appkit::OpenURL("http://example.org"));
  // An empty setting puts back the default opener, whose name URLOpener then reports.
  appkit::SetURLOpener("");
  EXPECT_EQ(appkit::URLOpener(), "xdg-open");
}

// --- The machine's model --------------------------------------------------------

TEST_F(Scratch, ModelIsTheFirmwareProductName) {
  // Setting the firmware root makes the model lookup read its files from under the test's folder.
  FXPlatform_SetFirmwareRoot(dir_.c_str());
  // The device-tree model is written as 8 bytes, with its own NUL byte at the end.
  Write(dir_ / "sys/firmware/devicetree/base/model", std::string("Board X\0", 8));
  std::size_t size = 0;
  // With a null buffer the call only reports, through size, how many bytes the value needs.
  ASSERT_EQ(FXPlatform_sysctlbyname("hw.model", nullptr, &size, nullptr, 0), 0);
  EXPECT_EQ(size, 8u);  // "Board X" and its terminator
  // The DMI product name comes first; its line end is not part of it.
  Write(dir_ / "sys/class/dmi/id/product_name", "ThinkStation P3\n");
  // Once the DMI product name exists it is used instead. Its 15 characters, without the newline,
  // plus a terminator give 16.
  ASSERT_EQ(FXPlatform_sysctlbyname("hw.model", nullptr, &size, nullptr, 0), 0);
  ASSERT_EQ(size, 16u);
  char model[32] = {};
  size = sizeof model;
  // With enough room the name and its terminator are copied, and size reports the 16 bytes used.
  ASSERT_EQ(FXPlatform_sysctlbyname("hw.model", model, &size, nullptr, 0), 0);
  EXPECT_STREQ(model, "ThinkStation P3");
  EXPECT_EQ(size, 16u);

  // A 4-byte buffer is too small for 16 bytes, so the call fails with ENOMEM and leaves the buffer
  // as it was.
  char small[4] = {'x', 'x', 'x', 'x'};
  size = sizeof small;
  errno = 0;
  EXPECT_EQ(FXPlatform_sysctlbyname("hw.model", small, &size, nullptr, 0), -1);
  EXPECT_EQ(errno, ENOMEM);
  EXPECT_EQ(small[0], 'x');  // nothing copied
  // Supplying a new value is refused with EPERM; a name with no entry gives ENOENT, and a null
  // name gives EINVAL.
  EXPECT_EQ(FXPlatform_sysctlbyname("hw.model", nullptr, &size, "new", 4), -1);
  EXPECT_EQ(errno, EPERM);
  EXPECT_EQ(FXPlatform_sysctlbyname("hw.ncpu", nullptr, &size, nullptr, 0), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(FXPlatform_sysctlbyname(nullptr, nullptr, &size, nullptr, 0), -1);
  EXPECT_EQ(errno, EINVAL);
}

// A DMI name that is blank after trimming counts as absent. With no device-tree model either, the
// call fails with ENOENT.
TEST_F(Scratch, MachineWithoutFirmwareNameHasNoModel) {
  FXPlatform_SetFirmwareRoot(dir_.c_str());
  Write(dir_ / "sys/class/dmi/id/product_name", " \n");  // blank: no name
  std::size_t size = 99;
  errno = 0;
  EXPECT_EQ(FXPlatform_sysctlbyname("hw.model", nullptr, &size, nullptr, 0), -1);
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
