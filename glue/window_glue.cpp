#include "glue/window_glue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit_exception.h"
#include "platform/appkit_log.h"
#include "platform/appkit_menu.h"

namespace {

// Truncation toward zero into 32 bits. Frames are the host's doubles and may
// lie outside the integer range (or be NaN); those saturate (NaN gives 0)
// instead of converting out of range.
std::int32_t TruncToInt32(double value) {
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  if (std::isnan(value)) return 0;
  if (value <= kMin) return std::numeric_limits<std::int32_t>::min();
  if (value >= kMax) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

// S: the y of the menu-bar screen's top edge, 0 when no screen holds the origin.
double MenuBarScreenTop() {
  const appkit::ScreenRef screen = CocoaGlue_ScreenWithMenuBar();
  return screen != nullptr ? screen->Frame().MaxY() : 0.0;
}

struct CFReleaser {
  void operator()(CFStringRef string) const { CFRelease(string); }
};
using OwnedString = std::unique_ptr<const FXCFString, CFReleaser>;

void LogPlatformException(const appkit::Exception& exception) {
  appkit::Log("%@ %@", {exception.Name(), exception.Reason()});
}

}  // namespace

CFStringRef CocoaGlue_GetStringFromUTF16(const unsigned short* text) {
  if (text == nullptr) return nullptr;
  std::size_t units = 0;
  while (text[units] != 0) ++units;
  return CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const std::uint8_t*>(text),
                                 static_cast<CFIndex>(units * sizeof(unsigned short)),
                                 kCFStringEncodingUTF16LE, false);
}

appkit::ScreenRef CocoaGlue_ScreenWithPoint(double x, double y) {
  // Half-open, as the platform's point-in-rectangle test: the left and bottom
  // edges belong to a screen, the right and top edges to whatever lies beyond.
  // Screens side by side thus never both claim a point on their shared edge.
  for (const appkit::ScreenRef& screen : appkit::Screens()) {
    const appkit::Rect& frame = screen->Frame();
    if (x >= frame.MinX() && x < frame.MaxX() && y >= frame.MinY() && y < frame.MaxY()) return screen;
  }
  return nullptr;
}

appkit::ScreenRef CocoaGlue_ScreenWithMenuBar() { return CocoaGlue_ScreenWithPoint(0.0, 0.0); }

int CocoaGlue_MenuBarHeight() {
  const appkit::MenuRef menu = appkit::MainMenu();
  return menu != nullptr ? TruncToInt32(menu->MenuBarHeight()) : 0;
}

appkit::Window* CocoaGlue_GetNSWindowFromDlg(OpaqueCocoaWindow* dialog) {
  return appkit::Window::FromHandle(dialog);
}

void CocoaGlue_SetWindowFocus(OpaqueCocoaWindow* dialog) {
  if (appkit::Window* window = CocoaGlue_GetNSWindowFromDlg(dialog)) window->MakeKeyAndOrderFront();
}

void CocoaGlue_GetWindowTitle(OpaqueCocoaWindow* dialog, unsigned short* buffer, unsigned long capacity) {
  // Without room for the terminator there is nothing that can be written.
  if (buffer == nullptr || capacity == 0) return;
  try {
    const appkit::Window* window = CocoaGlue_GetNSWindowFromDlg(dialog);
    const std::u16string title = window != nullptr ? window->Title() : std::u16string();
    const std::size_t count = std::min<std::size_t>(capacity - 1, title.size());
    std::copy_n(title.data(), count, buffer);
    buffer[count] = 0;
  } catch (const appkit::Exception& exception) {
    LogPlatformException(exception);
  }
}

void CocoaGlue_SetWindowTitle(OpaqueCocoaWindow* dialog, const unsigned short* title) {
  if (title == nullptr) return;
  try {
    const OwnedString string(CocoaGlue_GetStringFromUTF16(title));
    appkit::Window* window = CocoaGlue_GetNSWindowFromDlg(dialog);
    if (string == nullptr || window == nullptr) return;
    std::vector<UniChar> units(static_cast<std::size_t>(CFStringGetLength(string.get())));
    if (!units.empty()) {
      CFStringGetCharacters(string.get(), CFRangeMake(0, static_cast<CFIndex>(units.size())), units.data());
    }
    window->SetTitle(std::u16string(units.begin(), units.end()));
  } catch (const appkit::Exception& exception) {
    LogPlatformException(exception);
  }
}

void CocoaGlue_GetWindowRect(OpaqueCocoaWindow* dialog, GlueRect* rect) {
  if (rect == nullptr) return;
  const appkit::Window* window = CocoaGlue_GetNSWindowFromDlg(dialog);
  const appkit::Rect frame = window != nullptr ? window->Frame() : appkit::Rect{};
  const double screen_top = MenuBarScreenTop();
  const int menu_bar = CocoaGlue_MenuBarHeight();

  const std::int32_t left = TruncToInt32(frame.MinX());
  const std::int32_t right = TruncToInt32(frame.MinX() + frame.size.width);
  // Distance from the menu-bar screen's top down to the window's bottom edge.
  const double down_to_bottom = screen_top - frame.MinY();
  const std::int32_t bottom = TruncToInt32(menu_bar + down_to_bottom);
  // Measured up from the already truncated bottom edge.
  const std::int32_t top = TruncToInt32(bottom - frame.size.height);

  rect->left = left;
  rect->right = right;
  rect->bottom = bottom;
  rect->top = top;
}

void CocoaGlue_SetWindowPos(OpaqueCocoaWindow* dialog, int top, int left) {
  const double screen_top = MenuBarScreenTop();
  const int menu_bar = CocoaGlue_MenuBarHeight();
  // The platform y of the new top edge: the inverse of the measurement.
  const double top_edge = (screen_top - top) + menu_bar;
  // A remembered corner off every screen (a screen since removed, or no
  // remembered position at all) leaves the window where the host put it.
  if (CocoaGlue_ScreenWithPoint(left, top_edge) == nullptr) return;
  if (appkit::Window* window = CocoaGlue_GetNSWindowFromDlg(dialog)) {
    window->SetFrameTopLeftPoint(appkit::Point{static_cast<double>(left), top_edge});
  }
}

void CocoaGlue_SetWindowSize(OpaqueCocoaWindow* dialog, int height, int width) {
  appkit::Window* window = CocoaGlue_GetNSWindowFromDlg(dialog);
  if (window == nullptr) return;
  const appkit::Rect frame = window->Frame();
  // The origin is the bottom-left corner: moving it by the change of height
  // keeps the top edge where it was.
  const appkit::Rect resized =
      appkit::MakeRect(frame.MinX(), frame.MinY() + frame.size.height - height, width, height);
  window->SetFrame(resized, /*display=*/true, /*animate=*/false);
}
