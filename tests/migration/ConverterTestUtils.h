#pragma once
// Small helpers of the migration tests: filling a document from text and
// showing every section, empty ones included, in document order.

#include "BRK.FileFormats.INI.h"

#include <QString>

namespace ConverterTest {

// Loads the text ("\n" line ends) and clears Modified, as the window does after
// reading a file.
inline void Load(TBRKIniFile &doc, const QString &text)
{
    doc.LoadFromText(text);
    doc.SetModified(false);
}

// "[name]" and the lines of every section in document order, one per line.
// Unlike a save, this also shows sections without lines and both of two
// sections with the same name.
inline QString Dump(TBRKIniFile &doc)
{
    QString text;
    TBRKIniFileSections &sections = doc.Sections();
    for (qsizetype i = 0; i < sections.Count(); ++i) {
        TBRKIniFileSection *section = sections.Items(i);
        text += QStringLiteral("[") + section->Name() + QStringLiteral("]\n");
        for (qsizetype j = 0; j < section->Count(); ++j)
            text += section->Strings(j) + u'\n';
    }
    return text;
}

} // namespace ConverterTest
