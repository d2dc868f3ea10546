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
// - FitToScreens brings a remembered rectangle back onto the screens there
//   are now (a screen may have gone or become smaller since): no larger than
//   the screen that shows most of it (the first screen when none shows any),
//   no smaller than the window's minimum, and moved until it lies on that
//   screen.

#include <QList>
#include <QRect>

class TBRKIniFile;

struct TLangEditorWindowPlacement {
    static constexpr char16_t Section[] = u"Window";

    QRect Normal;
    bool Maximized = false;

    bool Load(TBRKIniFile &settings);
    void Save(TBRKIniFile &settings) const;

    // screens: the available geometry of every screen, the primary first.
    static QRect FitToScreens(const QRect &remembered, const QList<QRect> &screens, const QSize &minimum);
};
