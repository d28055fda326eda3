// A picture of a dialog window as SVG, drawn from its views: the window with
// its title bar and title, and each view that is not hidden at its position
// with what it shows - buttons (the default one highlighted), radio buttons
// and check boxes with their state and title, text fields with their text,
// static texts, steppers, sliders, pop-up buttons with the selected item,
// tables with their rows (the host's lists with their texts) and tab views
// with their tabs. The view with the keyboard focus has a focus ring;
// disabled controls are dimmed. Views of other kinds are drawn only as what
// their subviews draw.
#ifndef FXHOST_DIALOGS_DIALOG_PICTURE_H
#define FXHOST_DIALOGS_DIALOG_PICTURE_H

#include <string>

#include "fxhost/base/export.h"
#include "platform/appkit_window.h"

namespace fxhost {

// A standalone SVG document, with a margin around the window for its shadow.
FXHOST_API std::string DialogPictureSvg(const appkit::Window& window);

}  // namespace fxhost

#endif  // FXHOST_DIALOGS_DIALOG_PICTURE_H
