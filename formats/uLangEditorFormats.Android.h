#pragma once
// What an import of an Android string-resource file can tell its caller
// beyond the document it fills. TLocalizationFormatAndroid (declared in
// uLangEditorFormats.h) fills it through its Import overloads that take a
// TAndroidImportResult*; the plain Import of the format interface stays silent.
//
// The editor uses it to tell the user what the text model cannot show:
// - where reading stopped when the XML breaks part-way (the entries before the
//   break are imported, everything after it is not, and a save would write
//   only what was read);
// - how many children of <resources> are not plain <string> elements. Plurals
//   and string arrays hold their texts in <item> children, so they come in as
//   empty values, and a save drops them; other kinds (<dimen>, <color>, ...)
//   come in by their text and are saved back as <string>;
// - how many strings held inline markup such as <b>: only the text after the
//   last child element is imported.

#include <QList>
#include <QString>
#include <QStringList>

struct TAndroidImportResult {
    bool FileRead = false;       // the file (or stream) could be read; false for a missing file
    bool ResourcesFound = false; // a "resources" element was found and the document was filled from it
    bool XmlError = false;       // reading stopped at a well-formedness error
    qsizetype ErrorLine = 0;     // 1-based line where reading stopped (when XmlError)
    qsizetype ErrorColumn = 0;   // 1-based column, in characters (when XmlError)
    QString ErrorDescription;    // the reader's English description of the error

    qsizetype EntryCount = 0;            // children of <resources> written into the document
    qsizetype NonStringElementCount = 0; // of them, elements not named "string" (plurals, string-array, ...)
    QStringList NonStringElementKinds;   // their distinct element names, in order of first appearance
    qsizetype MarkupTextCount = 0;       // elements whose text was split by inline child elements
    // Messages of the resources whose names the document cannot hold (a name
    // with "=", a leading "[" or a line break); they are left out, the others
    // still come in.
    QStringList RefusedEntries;
};
