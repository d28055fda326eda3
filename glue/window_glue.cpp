#include "glue/window_glue.h"

#include <optional>
#include <string>

#include "glue/platform_exceptions.h"
#include "glue/utf16_buffers.h"
#include "platform/appkit_menu.h"

namespace {

// S: the y of the menu-bar screen's top edge, 0 when no screen holds the origin.
double MenuBarScreenTop() {
  const appkit::ScreenRef screen = CocoaGlue_ScreenWithMenuBar();
  return screen != nullptr ? screen->Frame().MaxY() : 0.0;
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
  for (const appkit::ScreenRef& screen : appkit::Screens()) {
    if (appkit::PointInRect(appkit::Point{x, y}, screen->Frame())) return screen;
  }
  return nullptr;
}

appkit::ScreenRef CocoaGlue_ScreenWithMenuBar() { return CocoaGlue_ScreenWithPoint(0.0, 0.0); }

int CocoaGlue_MenuBarHeight() {
  const appkit::MenuRef menu = appkit::MainMenu();
  return menu != nullptr ? appkit::TruncToInt32(menu->MenuBarHeight()) : 0;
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
  LoggingPlatformExceptions([&] {
    const appkit::Window* window = CocoaGlue_GetNSWindowFromDlg(dialog);
    CopyToUtf16Buffer(window != nullptr ? window->Title() : std::u16string(), buffer, capacity);
  });
}

void CocoaGlue_SetWindowTitle(OpaqueCocoaWindow* dialog, const unsigned short* title) {
  LoggingPlatformExceptions([&] {
    const std::optional<std::u16string> text = Utf16Text(title);
    appkit::Window* window = CocoaGlue_GetNSWindowFromDlg(dialog);
    if (text && window != nullptr) window->SetTitle(*text);
  });
}

void CocoaGlue_GetWindowRect(OpaqueCocoaWindow* dialog, GlueRect* rect) {
  if (rect == nullptr) return;
  const appkit::Window* window = CocoaGlue_GetNSWindowFromDlg(dialog);
  const appkit::Rect frame = window != nullptr ? window->Frame() : appkit::Rect{};
  const double screen_top = MenuBarScreenTop();
  const int menu_bar = CocoaGlue_MenuBarHeight();

  const std::int32_t left = appkit::TruncToInt32(frame.MinX());
  const std::int32_t right = appkit::TruncToInt32(frame.MinX() + frame.size.width);
  // Distance from the menu-bar screen's top down to the window's bottom edge.
  const double down_to_bottom = screen_top - frame.MinY();
  const std::int32_t bottom = appkit::TruncToInt32(menu_bar + down_to_bottom);
  // Measured up from the already truncated bottom edge.
  const std::int32_t top = appkit::TruncToInt32(bottom - frame.size.height);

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
