#pragma once
// The application-wide colour style of the editor: the desktop's own look,
// or the dark style (Fusion with a dark palette) the user picks in the View
// menu.
//
// Behaviour callers rely on:
// - SetDarkStyle(true) switches the whole application at once: the Fusion
//   style and DarkPalette() become the application's style and palette, so
//   every open window gets its ApplicationPaletteChange (the translation
//   table then takes its dark row colours). The style and palette in effect
//   before are remembered when the dark style is first switched on.
// - SetDarkStyle(false) brings the remembered style back (by its name; Fusion
//   stays when that style cannot be created again) and the application
//   palette follows the desktop (or the style) again, as it did before.
// - Switching to the state already in effect does nothing.
// - IsDarkPalette: the one rule by which the editor's windows pick their dark
//   colours, for the dark style and for a dark desktop palette alike.
// - The choice is kept in the settings file as "DarkStyle" in "UI", written
//   only while the dark style is on (so the file of a user who never used it
//   holds nothing of it); ReadSetting gives false for a missing or bad value.

#include <QPalette>
#include <QString>

class TBRKIniFile;

class TLangEditorStyle {
public:
    static void SetDarkStyle(bool dark);
    static bool IsDarkStyle();

    // Window, base and button colours dark, text light, highlight blue;
    // disabled text dimmed. Links light blue so that they stay readable.
    static QPalette DarkPalette();
    // A palette whose window colour is dark.
    static bool IsDarkPalette(const QPalette &palette);

    // Settings file: "UI", "DarkStyle" (1 when on; the key is removed when off).
    static bool ReadSetting(TBRKIniFile &settings);
    static void WriteSetting(TBRKIniFile &settings, bool dark);
};
