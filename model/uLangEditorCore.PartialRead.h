#pragma once
// A localization file that was read only in part: the document holds what
// came before the point where reading stopped, and a save over the file
// would drop everything after it. The window opens such a file read-only and
// oblu-lang-tool does not write it back in place; both learn the point from
// here, for every format:
// - Android: the XML breaks off (a merge conflict marker, a file cut at a
//   tag); the import's result names line and column.
// - .lng: text before the first section header. The INI reader gives such
//   lines no section, so they are not in the document at all (a file in an
//   encoding that was not recognised reads as nothing else). Everything else
//   a .lng can hold is read whole: a line that is neither a section nor a
//   key, a NUL character and a second section of the same name are kept as
//   lines, and bytes that are no UTF-8 are read in the ANSI code page.

#include <QString>

class TBRKIniFile;
struct TAndroidImportResult;

struct TLangPartialRead {
    QString FileName;     // the file read in part; empty when it was read whole
    qsizetype Line = 0;   // 1-based line where reading stopped
    qsizetype Column = 0; // 1-based column, in characters
    // What stopped the reading, in English: the XML reader's description, or
    // that text stands before the first section header.
    QString Reason;
    qsizetype EntriesRead = 0; // resources (Android) or lines (.lng) the document holds

    bool IsPartial() const { return !FileName.isEmpty(); }
    // "LINE:COLUMN", as compilers and editors name a place in a file.
    QString Position() const;
    // True when writing target would replace the file read in part: the same
    // path, a link to it or another name of it (a hard link).
    bool WouldWriteOver(const QString &target) const;
};

// Where an Android import stopped short of the end of fileName; not partial
// when the XML was read to its end.
TLangPartialRead AndroidPartialRead(const QString &fileName, const TAndroidImportResult &result);

// The first line of a .lng file with text before its first section header,
// which the INI reader leaves out; not partial when there is none (blank
// lines and byte-order marks are no text). doc is the document read from the
// file, for the count of what was read.
TLangPartialRead IniPartialRead(const QString &fileName, TBRKIniFile &doc);
