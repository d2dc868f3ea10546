#pragma once
// The editor's own settings file, without any widget: where the file lives,
// what its sections and keys hold, and the column-layout record of the
// translation table. The main window reads the file once at start-up and
// writes it once when it is destroyed (uLangEditor.Dialogs.Main.Settings.cpp);
// everything it reads goes through ReadEditorSettings, so the reading rules
// can be tested and fed hostile files without a window.
//
// Behaviour callers rely on:
// - File: the executable's path with its extension replaced by ".ini" (one
//   without extension gets ".ini" appended), beside the executable only for a
//   portable program folder: one that can be written and holds its own
//   "Data" folder of templates (the build tree, a copied program folder).
//   Otherwise (an installed program) the file of the same name in the user's
//   configuration folder "oblu-lang-editor" ($XDG_CONFIG_HOME, else
//   ~/.config): never in a system folder, even when run as root.
// - Sections and keys:
//     "General"   "ShowInvalidValuesOnly" (1/0), "DefaultLanguage" (template
//                 name), "LastPathImport", "LastPathOpen" (folders, may be
//                 empty), "LastProject" (full path; only when the document
//                 has a file name), written in this order.
//     "UI"        "Table.ColumnsData": the column layout in hexadecimal
//                 (EncodeColumnsData); written always.
//     "FolderBrowser", "FolderBrowser.MRU": what the folder-selection dialog
//                 keeps; carried through as the sections' text.
// - Reading never fails: a missing key, a bad number or a bad hexadecimal
//   value gives the default (option off, empty folders, no project, the
//   columns as designed).
// - WriteEditorSettings deletes the whole "General" section before writing
//   it, so a key that is not written disappears (no "LastProject" after a
//   run whose document was never saved) and "General" moves behind the other
//   sections. The document is always modified afterwards.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

class TBRKIniFile;

// One column of the translation table as the layout record keeps it.
struct TLangEditorColumnLayout {
    int Position = 0;       // display position, 0-based (0..255)
    int SortDirection = -1; // the table's sort direction value minus 1; -1 when not sorting
    int SortPlace = -1;     // place in the sort order; -1 when not sorted
    bool Visible = true;
    int Width = 0; // pixels (0..65535)

    friend bool operator==(const TLangEditorColumnLayout &, const TLangEditorColumnLayout &) = default;
};

// 7 bytes per column in column order: position (1 byte); sort direction
// (1 byte, FF when not sorting); sort place (signed 16-bit little-endian, -1
// when not sorted); 1 visible / 0 hidden; width (unsigned 16-bit
// little-endian). Values outside their field are clamped into it.
QByteArray EncodeColumnsData(const QList<TLangEditorColumnLayout> &columns);
// One layout per complete record; the bytes of an incomplete last record are
// ignored. A byte 0 of the visible field is hidden, any other visible.
QList<TLangEditorColumnLayout> DecodeColumnsData(QByteArrayView data);
// The logical column shown at each display position, for a table of
// `columnCount` columns of which the first records.size() have a layout:
// columns are ordered by their recorded position (a column without record,
// or with a position past the last column, keeps its own index as position),
// ties broken by column index. Always a permutation of 0..columnCount-1.
QList<int> ColumnDisplayOrder(const QList<TLangEditorColumnLayout> &records, int columnCount);

struct TLangEditorSettings {
    bool ShowInvalidValuesOnly = false;
    QString LastPathImport;
    QString LastPathOpen;
    QString LastProject; // empty: no remembered project
    QString DefaultLanguage;
    bool HasColumns = false; // "Table.ColumnsData" was there and decoded
    QList<TLangEditorColumnLayout> Columns;
    QString FolderBrowserText;    // lines of "FolderBrowser", each ended by CR LF
    QString FolderBrowserMruText; // lines of "FolderBrowser.MRU"
};

namespace LangEditorSettingsKeys {
inline constexpr char16_t General[] = u"General";
inline constexpr char16_t ShowInvalidValuesOnly[] = u"ShowInvalidValuesOnly";
inline constexpr char16_t LastPathImport[] = u"LastPathImport";
inline constexpr char16_t LastPathOpen[] = u"LastPathOpen";
inline constexpr char16_t LastProject[] = u"LastProject";
inline constexpr char16_t DefaultLanguage[] = u"DefaultLanguage";
inline constexpr char16_t UI[] = u"UI";
inline constexpr char16_t ColumnsData[] = u"Table.ColumnsData";
inline constexpr char16_t FolderBrowser[] = u"FolderBrowser";
inline constexpr char16_t FolderBrowserMru[] = u"FolderBrowser.MRU";
} // namespace LangEditorSettingsKeys

// Fills settings from a settings document; what the document lacks keeps the
// defaults of TLangEditorSettings. Reads only (the document stays unmodified).
void ReadEditorSettings(TBRKIniFile &doc, TLangEditorSettings &settings);
// Writes settings into the document as described above.
void WriteEditorSettings(TBRKIniFile &doc, const TLangEditorSettings &settings);

// The settings file for an executable: beside it when portableFolder says its
// folder is a portable program folder, else the same file name in
// configFolder (which ends with a delimiter or is completed with "/").
QString ChooseEditorSettingsFile(const QString &executablePath,
                                 const std::function<bool(const QString &folder)> &portableFolder,
                                 const QString &configFolder);
// A folder the program may keep its settings in: writable, with a "Data"
// folder of its own.
bool IsPortableProgramFolder(const QString &folder);
// The user's configuration folder of the editor, ending with "/".
QString EditorSettingsConfigFolder();
// The settings file of this program (PathModuleFileName and the rules
// above), or the file set for testing.
QString EditorSettingsFileName();
// Makes EditorSettingsFileName return fileName; empty goes back to the rule.
void SetEditorSettingsFileForTesting(const QString &fileName);
