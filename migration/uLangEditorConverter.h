#pragma once
// Version migration of localization documents.
//
// Every localization states in "File" / "VersionId" the product build whose
// layout it follows. When a product renames a dialog section, moves a key to a
// shared section or drops messages between builds, a file made for the older
// build no longer fits its template. The migration table lists, per product and
// build, the step that turns a document of one build into the layout of the
// next; TOBLULangEditorConverter::Convert walks that table from the document's
// build towards the template's build and finally stamps the document with the
// template's build.
//
// The converter works on the in-memory document only: it never reads the
// template, never writes to disk, never asks the user and never fails on input
// (a step whose sections or keys are missing does nothing for them).

#include <QList>
#include <QString>

class TBRKIniFile;

// One upgrade step: edits the document in place, from the layout of one build
// to that of the next. Steps see the document only (not the builds) and return
// nothing. nullptr means "no step": the row only renumbers the document.
using TConverterStep = void (*)(TBRKIniFile &doc);

// One row of the migration table.
struct TConverterInfo {
    QString Product;               // product key the row applies to, compared ignoring case
    qint32 FromVersionId = 0;      // the "VersionId" a document must have for the row to apply
    qint32 ToVersionId = 0;        // the "VersionId" the document has after the row (> FromVersionId)
    TConverterStep Step = nullptr; // the upgrade step, or nullptr for a row that only renumbers
};

class TOBLULangEditorConverter {
public:
    TOBLULangEditorConverter() = delete;

    // Runs the migration chain on `doc` (in practice the localization, a
    // TLangIniFile, right after it was read and its Modified flag cleared).
    //
    // productKey: the product part of the template's file name (everything
    //   before the last "-"; empty when the name has none), e.g. "OBLU" or
    //   "Plugin-Nimbo". Matched against the rows ignoring case.
    // targetVersion: the template's "VersionId" (0 when it has none).
    //
    // The walk: let current = ReadInteger("File", "VersionId", 0). The first
    // row of Table() whose Product equals productKey ignoring case, whose
    // FromVersionId equals current and whose ToVersionId is not greater than
    // targetVersion is taken: its step runs on the document, then the row's
    // ToVersionId is written as "File" / "VersionId" (WriteInteger, section and
    // key created when missing), and the walk starts again with the new build.
    // When no row matches and the document's build differs from targetVersion,
    // targetVersion is written as "File" / "VersionId".
    //
    // What callers rely on:
    // - Afterwards the document's version id is always targetVersion (also when
    //   it is older, newer, not in the table, or the product has no rows).
    // - A row that would pass the target is never taken; the document is then
    //   only restamped with the target.
    // - Every change made here (by a step or by a stamp) sets the document's
    //   Modified flag. A document already at targetVersion is not touched at
    //   all, so its Modified flag stays as it was.
    // - A step's edits are not undone when the walk stops later on.
    //
    // Returns true when this call changed the document (any step edit or
    // stamp, each of which sets Modified), i.e. when "Your localization has
    // been updated to v%s" is due; false when it left the document as it was.
    // The document's Modified flag ends up as it was before the call, or-ed
    // with the result, so a caller that cleared it after loading may test
    // either the flag or the result.
    static bool Convert(TBRKIniFile &doc, const QString &productKey, qint32 targetVersion);
    // The same for a document whose file format keeps no version (versionKept
    // false, the Android files): every reopen would find no version and the
    // walk would stamp it again, so a walk that changed nothing but the stamp
    // is no change: false, and the Modified flag stays as it was. That holds
    // when the stamp had to create the "File" section too (a translation
    // without information strings).
    static bool Convert(TBRKIniFile &doc, const QString &productKey, qint32 targetVersion, bool versionKept);

    // The process-wide migration table, in its fixed order (the chain takes
    // the first row that matches). It is built on the first call, which is
    // thread-safe; the program calls it once during start-up so that it is
    // filled before the first window exists. Read-only afterwards and released
    // at exit.
    static const QList<TConverterInfo> &Table();
};
