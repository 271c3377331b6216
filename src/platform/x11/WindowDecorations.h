#pragma once
// Asks the window manager for exactly the decorations a form has. Qt tells an X11 window
// manager only which functions a window allows, and some (openbox) keep the minimise
// and maximise buttons whatever the functions say; the decorations of the Motif hints
// are what removes them. Elsewhere (Wayland, offscreen) the window flags alone serve.

class QWidget;

namespace korvane {

enum class FixedBorder {
    TitleOnly,     // fixed border and title, no control box: cannot be moved or closed by the frame
    MovableNoMenu, // fixed border and title, no control box, moved by its title bar
    MovableClose,  // fixed border, title and close button: a dialog without minimise or maximise
};

// Applied whenever the window is shown, before the window manager maps it.
void requestDecorations(QWidget& window, FixedBorder border);

} // namespace korvane
