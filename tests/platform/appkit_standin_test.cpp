// The window framework stand-in: log formatting and capture, screens, the
// main menu, windows and the platform exception.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/appkit_exception.h"
#include "platform/appkit_log.h"
#include "platform/appkit_menu.h"
#include "platform/appkit_screen.h"
#include "platform/appkit_window.h"

namespace {

using appkit::MakeRect;

// --- Log ----------------------------------------------------------------------

TEST(LogTest, FormatFillsPlaceholdersInOrder) {
  // Each %@ takes the next argument in order. A missing argument prints "(null)", extra arguments
  // are dropped, and %% becomes %. Other specifiers and a lone trailing % stay as written.
  // Inserted arguments are not scanned again, so "%@%%" appears literally.
  EXPECT_EQ(appkit::FormatLogMessage("%@ %@", {"Name", "Reason"}), "Name Reason");
  EXPECT_EQ(appkit::FormatLogMessage("%@ %@", {"Name"}), "Name (null)");
  EXPECT_EQ(appkit::FormatLogMessage("%@", {"a", "b"}), "a");
  EXPECT_EQ(appkit::FormatLogMessage("100%% %@", {"done"}), "100% done");
  EXPECT_EQ(appkit::FormatLogMessage("%d %s %", {"x"}), "%d %s %");
  EXPECT_EQ(appkit::FormatLogMessage("[%@]", {"%@%%"}), "[%@%%]");  // objects are not formats
}

// "yyyy-mm-dd hh:mm:ss.mmm appkit_standin_test[pid] message\n".
bool IsStampedLine(const std::string& line, const std::string& message) {
  // Each 'D' in the pattern must match a digit and every other character must match exactly. This
  // checks the shape of the timestamp without depending on its value.
  const std::string stamp = "DDDD-DD-DD DD:DD:DD.DDD ";
  if (line.size() < stamp.size()) return false;
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(line[i])) != 0;
    if (stamp[i] == 'D' ? !digit : line[i] != stamp[i]) return false;
  }
  // After the stamp must come the program name with '[', at least one digit of process id, then "]
  // ", the message and exactly one newline.
  const std::string name = "appkit_standin_test[";
  std::size_t at = stamp.size();
  if (line.compare(at, name.size(), name) != 0) return false;
  at += name.size();
  const std::size_t digits_start = at;
  while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])) != 0) ++at;
  if (at == digits_start) return false;
  return line.substr(at) == "] " + message + "\n";
}

TEST(LogTest, WithoutCaptureWritesStampedLineToStandardError) {
  // Standard error is redirected to a temporary file, and dup keeps the original descriptor so
  // dup2 can restore it. Flushing before and after the switch keeps buffered output on the correct
  // side of it.
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  dup2(fileno(file), STDERR_FILENO);
  appkit::Log("%@ %@", {"Name", "Reason"});
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);

  // Rewinding is needed because writing left the file position at the end.
  std::rewind(file);
  std::string written;
  char chunk[256];
  while (std::size_t n = std::fread(chunk, 1, sizeof chunk, file)) written.append(chunk, n);
  std::fclose(file);
  EXPECT_TRUE(IsStampedLine(written, "Name Reason")) << written;
}

// Captures stack: the newest one receives the messages, and once it ends the one before it
// receives them again.
TEST(LogTest, NewestCaptureGetsMessages) {
  auto outer = std::make_unique<appkit::LogCapture>();
  {
    appkit::LogCapture inner;
    appkit::Log("inner");
    EXPECT_EQ(inner.Messages(), std::vector<std::string>{"inner"});
  }
  appkit::Log("outer");
  EXPECT_EQ(outer->Messages(), std::vector<std::string>{"outer"});

  // Ending an older capture first leaves the newer one in place.
  auto newer = std::make_unique<appkit::LogCapture>();
  outer.reset();
  appkit::Log("after");
  EXPECT_EQ(newer->Messages(), std::vector<std::string>{"after"});
}

// --- Screens and menu ---------------------------------------------------------

TEST(ScreenTest, KeepsOrderAndHeldScreensStayValid) {
  // Screens are returned in the order their frames were given.
  appkit::SetScreenFrames({MakeRect(0, 0, 1440, 900), MakeRect(-1024, 0, 1024, 768)});
  const auto screens = appkit::Screens();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0]->Frame(), MakeRect(0, 0, 1440, 900));
  EXPECT_EQ(screens[1]->Frame(), MakeRect(-1024, 0, 1024, 768));

  // Replacing the frame list empties Screens(), but screens obtained earlier still report their
  // frames.
  appkit::SetScreenFrames({});
  EXPECT_TRUE(appkit::Screens().empty());
  EXPECT_EQ(screens[1]->Frame(), MakeRect(-1024, 0, 1024, 768));
}

TEST(MenuTest, MainMenuCarriesBarHeight) {
  // After the bar height is set a main menu exists and reports that height; SetMainMenu(nullptr)
  // then removes it.
  appkit::SetMainMenuBarHeight(22);
  ASSERT_NE(appkit::MainMenu(), nullptr);
  EXPECT_EQ(appkit::MainMenu()->MenuBarHeight(), 22);
  appkit::SetMainMenu(nullptr);
  EXPECT_EQ(appkit::MainMenu(), nullptr);
}

// --- Windows ------------------------------------------------------------------

TEST(WindowTest, TopLeftPointKeepsSize) {
  // Frames use a bottom-left origin. Moving the top-left corner to (10, 800) puts the bottom edge
  // at 800 - 300 = 500, keeps the size and counts one frame change.
  appkit::Window window(MakeRect(100, 500, 400, 300));
  window.SetFrameTopLeftPoint({10, 800});
  EXPECT_EQ(window.Frame(), MakeRect(10, 800 - 300, 400, 300));
  EXPECT_EQ(window.FrameChangeRecord().count, 1);
}

TEST(WindowTest, SetFrameRecordsFlags) {
  appkit::Window window(MakeRect(100, 500, 400, 300));
  // The last frame change records both flags, so display reads true and animate reads false.
  window.SetFrame(MakeRect(1, 2, 3, 4), true, false);
  EXPECT_EQ(window.Frame(), MakeRect(1, 2, 3, 4));
  EXPECT_EQ(window.FrameChangeRecord().count, 1);
  EXPECT_TRUE(window.FrameChangeRecord().display);
  EXPECT_FALSE(window.FrameChangeRecord().animate);
}

TEST(WindowTest, HandleRoundTrip) {
  appkit::Window window(MakeRect(0, 0, 1, 1));
  // The handle maps back to the same Window object.
  EXPECT_EQ(appkit::Window::FromHandle(window.Handle()), &window);
}

TEST(WindowTest, TitleFaultRaisesAndKeepsTitle) {
  appkit::Window window(MakeRect(0, 0, 1, 1), u"kept");
  // While the fault is installed, SetTitle raises it. The exception's what() joins the name and
  // reason with ": ".
  window.SetTitleFault([] { appkit::Exception("Busy", "try later").Raise(); });
  try {
    window.SetTitle(u"new");
    FAIL() << "no exception";
  } catch (const appkit::Exception& e) {
    EXPECT_EQ(e.Name(), "Busy");
    EXPECT_EQ(e.Reason(), "try later");
    EXPECT_STREQ(e.what(), "Busy: try later");
  }
  // Even reading the title raises while the fault is in place. Once the fault is removed, the
  // title shows that the failed SetTitle left "kept".
  EXPECT_THROW(window.Title(), std::exception);
  window.SetTitleFault(nullptr);
  EXPECT_EQ(window.Title(), u"kept");
  window.SetTitle(u"new");
  EXPECT_EQ(window.Title(), u"new");
}

TEST(WindowTest, KeyAndOrder) {
  // A new window is hidden until it is made key and ordered front. Each such call moves that
  // window to the front of OrderedWindows and makes it the key window.
  auto first = std::make_unique<appkit::Window>(MakeRect(0, 0, 1, 1));
  appkit::Window second(MakeRect(0, 0, 1, 1));
  EXPECT_FALSE(first->IsVisible());
  first->MakeKeyAndOrderFront();
  second.MakeKeyAndOrderFront();
  EXPECT_EQ(appkit::Window::KeyWindow(), &second);
  EXPECT_EQ(appkit::Window::OrderedWindows(), (std::vector<appkit::Window*>{&second, first.get()}));

  first->MakeKeyAndOrderFront();
  EXPECT_EQ(appkit::Window::OrderedWindows(), (std::vector<appkit::Window*>{first.get(), &second}));
  first.reset();  // a destroyed key window leaves no key window behind
  EXPECT_EQ(appkit::Window::KeyWindow(), nullptr);
  EXPECT_EQ(appkit::Window::OrderedWindows(), std::vector<appkit::Window*>{&second});

  second.MakeKeyAndOrderFront();
  // OrderOut hides the window, and the window also stops being key.
  second.OrderOut();
  EXPECT_FALSE(second.IsVisible());
  EXPECT_FALSE(second.IsKeyWindow());
}

}  // namespace
