#pragma once
// The localization model: the localization document with its information
// section and canonical save order, the template repository, the validation
// of one entry and the table helpers built on them.

#include "BRK.FileFormats.INI.h"

#include <QString>

// ===========================================================================
// Localization document (uLangEditorCore.cpp)
// ===========================================================================
//
// TLangIniFile is the document of one localization or template: an INI
// document whose information section is "File" (keys Name, Author, LangId,
// ANSICP, Icon, Help, VersionId; looked up ignoring case).
//
// Behaviour callers rely on:
// - Every save to a stream (and so SaveToFile, UpdateFile, Assign, Equals and
//   the format exports) first puts the document itself into canonical order,
//   and the order stays afterwards: sections sorted by name in natural order
//   ignoring case (Item2 before Item10), then the "File" section (any letter
//   case, name kept) moved to the front; the lines of every section sorted as
//   whole lines in natural order ignoring case (SortLogical). Sorting lines
//   notes a change, so Modified() is set after such a save (UpdateFile clears
//   it again when it saved). Sections whose names compare equal have no fixed
//   relative order.
// - The encoding given to SaveToStream is used as is; the .lng export gives
//   none, which writes UTF-16LE with FF FE.
// - VersionId() is ReadInteger("File", "VersionId", 0); callers write it with
//   WriteInteger("File", "VersionId", value).
// - With AutoSave, destroying the document saves in canonical order too.
class TLangIniFile : public TBRKIniFile {
public:
    explicit TLangIniFile(const QString &fileName = {}, bool autoSave = false);
    ~TLangIniFile() override;

    void SaveToStream(TBRKStream &stream, const TBRKEncoding *encoding) override;

    int VersionId();
    // The value divided by 1000, a point, then the hundreds and tens digits of
    // the remainder: 3550 -> "3.55", 4000 -> "4.00", 3519 -> "3.51".
    static QString VersionText(int versionId);

    // Natural, case-insensitive order of two section names (CompareLogical).
    static int CompareSections(const TBRKIniFileSection &a, const TBRKIniFileSection &b);
};

// ===========================================================================
// Template repository, entry validation and table helpers
// (uLangEditorCore.Templates.cpp, uLangEditorCore.Validation.cpp)
// ===========================================================================
// -- declarations of the template repository and validation begin here --

// -- declarations of the template repository and validation end here --
