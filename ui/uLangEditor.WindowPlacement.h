#pragma once
// Where the main window was when it closed: the size and position of its
// normal (not maximised) state and whether it was maximised.
//
// Behaviour callers rely on:
// - Kept in the settings file in a section of its own, "Window", keys
//   "Left", "Top", "Width", "Height" (the client area of the normal state, in
//   the screen's coordinates) and "Maximized" (1 or 0). Save deletes the
//   section and writes it anew, after the editor's own sections (the window
//   saves it just before the recent-files list), so those keep their order
//   and keys.
// - Load is false, and the window keeps its designed place, when a key of
//   the rectangle is missing or its width or height is not positive.
// - FitToScreens brings a remembered client rectangle back onto the screens
//   there are now (a screen may have gone or become smaller since): with the
//   frame around it (title bar and borders, `frame`), no larger than the
//   screen that shows most of the framed window (the first screen when none
//   shows any), no smaller than the window's minimum unless the screen is
//   smaller still, and moved until the whole frame lies on that screen.

#include <QList>
#include <QMargins>
#include <QRect>

class TBRKIniFile;
class QWidget;

struct TLangEditorWindowPlacement {
    static constexpr char16_t Section[] = u"Window";

    QRect Normal;
    bool Maximized = false;

    bool Load(TBRKIniFile &settings);
    void Save(TBRKIniFile &settings) const;

    // screens: the available geometry of every screen, the primary first.
    static QRect FitToScreens(const QRect &remembered, const QList<QRect> &screens, const QSize &minimum,
                              const QMargins &frame = {});
};

// The window's side of it. The frame is what must be on the screen: before
// the window is shown its size is estimated from the style (title bar and
// border), afterwards it is the real one.
// - PlaceOnScreens puts a window at a client rectangle fitted with its frame
//   (FitToScreens over every screen, the primary first); on a screen smaller
//   than the window's minimum the minimum yields. `remembered` (when given)
//   is kept: while the window keeps the size it was put at, SavedNormal
//   gives its place with the remembered size, so that a smaller screen of
//   one run does not shrink the size the next run on a larger screen
//   restores; a size the user gave it is saved as it is.
// - RefitFrame, once the window is on the screen with a frame the window
//   system drew, moves and shrinks it again when that frame reaches off the
//   screen, if it still stands where PlaceOnScreens put it.
namespace LangEditorWindowPlace {
QMargins FrameMargins(const QWidget &window);
void PlaceOnScreens(QWidget &window, const QRect &client, bool remembered);
void RefitFrame(QWidget &window);
QRect SavedNormal(const QWidget &window);
} // namespace LangEditorWindowPlace
