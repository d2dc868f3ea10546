#pragma once
// How much of a localization is done, for the line under the validation
// banner: "1,234 of 1,500 entries translated (82%)".
//
// Behaviour callers rely on:
// - An entry is a row of the translation table whose template value is not
//   empty (section "File" left out, sections and keys taken once ignoring
//   case, as the table takes them); it counts as translated when its state is
//   vsValid. Entries only the localization has, or with an empty template
//   value, are unused and count for neither side.
// - CountProgress over the documents counts every entry whatever a search or
//   the invalid-only option leaves in the table; over a table it counts that
//   table's rows (the same figures when the table holds every row).
// - Percent() rounds down, so 100% means complete; 0 entries give 100%.

#include <QLocale>
#include <QString>

class TBRKIniFile;
class TLangEditorTable;

struct TLangEditorProgress {
    qsizetype Translated = 0;
    qsizetype Total = 0;
    int Percent() const;
    friend bool operator==(const TLangEditorProgress &, const TLangEditorProgress &) = default;
};

TLangEditorProgress CountProgress(TBRKIniFile &localization, TBRKIniFile &tmpl);
TLangEditorProgress CountProgress(const TLangEditorTable &table);
// "1,234 of 1,500 entries translated (82%)" in the user's language (Qt's
// translation), the numbers grouped as the locale \a numbers groups them
// (the window passes the user's locale).
QString ProgressText(const TLangEditorProgress &progress,
                     const QLocale &numbers = QLocale(QLocale::English, QLocale::UnitedStates));
