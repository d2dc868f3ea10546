#pragma once
// The user's language for the window: the editor's own texts and Qt's (the
// standard buttons, the file dialog, the context menus of the edit boxes).
//
// Behaviour callers rely on:
// - LangEditorLoadTranslations(locale) replaces what an earlier call
//   installed, so a test can switch between languages. Qt's texts come from
//   Qt's translations folder (qtbase_xx.qm); the editor's from a
//   "translations" folder beside the program, else the ones built into it
//   (":/i18n/oblu-lang-editor_xx.qm"), so a translator can try a new .qm
//   without rebuilding.
// - English, the language of the sources, needs no file but for the plural
//   forms of texts with a count ("1 match found", "2 matches found"); for a
//   language without a translation the texts stay English.
// - Returns true when the editor's own translation (for English: its plural
//   forms) was found.

#include <QLocale>

bool LangEditorLoadTranslations(const QLocale &locale);
