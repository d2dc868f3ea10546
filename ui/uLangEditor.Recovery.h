#pragma once
// The recovery copy of a localization with unsaved changes, so that a crash
// or a killed session does not take the translator's work with it.
//
// Behaviour callers rely on:
// - The copy lives in Folder(): "recovery/" in the editor's own data folder
//   (LangEditorUserDataFolder(), ~/.local/share/oblu-lang-editor/, beside the
//   translation memory and the save copies), or the folder set for testing.
//   A copy an earlier build left in the folder named after the program
//   (QStandardPaths::AppDataLocation + "recovery/") is moved there first, so
//   that it is still offered. It is two files: "Recovery.txt", the document's sections as INI
//   text in UTF-8, and "Recovery.ini", what the editor needs to show it again
//   (the document's file name, empty for one never saved; the template name;
//   the time of the copy; where the file was read only in part, when it was). Write puts the text first and
//   the description last, each by a safe save, so a copy whose description exists is whole.
// - Write does not touch the document (no reordering, Modified() unchanged).
// - Exists() is true when a whole copy is there; Read fills a TInfo and the
//   document (emptied first) and returns false when there is no whole copy.
// - Remove deletes both files; nothing happens when there are none.

#include <QDateTime>
#include <QString>

class TBRKIniFile;

class TLangEditorRecovery {
public:
    struct TInfo {
        QString FileName;
        QString TemplateName;
        QDateTime Saved;
        // Line and column where reading FileName stopped, for a document read
        // from it only in part; 0 for one read whole. The restored copy must
        // not be saved over that file either.
        qsizetype PartialLine = 0;
        qsizetype PartialColumn = 0;
    };

    TLangEditorRecovery() = delete;

    static QString Folder();
    // Where earlier builds kept the copy (the program's AppDataLocation).
    static QString LegacyFolder();
    // An empty folder goes back to the per-user data folder.
    static void SetFolderForTesting(const QString &folder);

    // Raises EBRKError when the folder or a file cannot be written.
    static void Write(TBRKIniFile &doc, const TInfo &info);
    static bool Exists();
    static bool Read(TBRKIniFile &doc, TInfo &info);
    static void Remove();
};
