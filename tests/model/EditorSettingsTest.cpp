// The settings file without a window: the column-layout record, the keys
// read and written, and where the file lives.

#include "TestSupport.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.Stream.h"
#include "uLangEditorSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Checks the settings record in memory, as bytes and as an INI document, and then the choice of
// the file that holds it. Column layouts are packed into a hex value on writing and unpacked on
// reading, and a separate step turns the recorded positions into a display order. The file goes
// beside the program only if a predicate calls that folder portable, otherwise into the user's
// configuration folder. This helper's defaults of -1 for direction and place describe a column
// that is not sorted.
TLangEditorColumnLayout Column(int position, bool visible, int width, int direction = -1, int place = -1)
{
    TLangEditorColumnLayout column;
    column.Position = position;
    column.Visible = visible;
    column.Width = width;
    column.SortDirection = direction;
    column.SortPlace = place;
    return column;
}

} // namespace

TEST(EditorSettingsColumns, RecordsAreSevenLittleEndianBytesPerColumn)
{
    // Each record is position (1 byte), sort direction (1), sort place (2), visible (1) and width
    // (2), low byte first. The third column gives 01, 01, 0000, 01, 3412: position 1, direction 1,
    // place 0, visible, width 0x1234.
    const QList<TLangEditorColumnLayout> columns = {
        Column(0, true, 200), Column(2, false, 350), Column(1, true, 0x1234, 1, 0),
        Column(3, true, 70000, 0, -2), // width clamped to 16 bits
    };
    const QByteArray data = EncodeColumnsData(columns);
    EXPECT_EQ(data.toHex(), QByteArray("00ffffff01c800"
                                       "02ffffff005e01"
                                       "01010000013412"
                                       "0300feff01ffff"));

    const QList<TLangEditorColumnLayout> decoded = DecodeColumnsData(data);
    ASSERT_EQ(decoded.size(), 4);
    EXPECT_EQ(decoded[0], columns[0]);
    EXPECT_EQ(decoded[1], columns[1]);
    EXPECT_EQ(decoded[2], columns[2]);
    // 70000 does not fit into 16 bits and becomes 65535; cutting off the high bits would have left
    // 4464.
    EXPECT_EQ(decoded[3].Width, 0xFFFF);
    EXPECT_EQ(decoded[3].SortPlace, -2);
}

TEST(EditorSettingsColumns, AnIncompleteLastRecordIsIgnored)
{
    // Nine bytes are one whole record of seven and two bytes left over. The width bytes 2c 01 read
    // as 0x012c, which is 300.
    const QByteArray data = QByteArray::fromHex("02ffffff012c01"
                                                "01ffff");
    const QList<TLangEditorColumnLayout> decoded = DecodeColumnsData(data);
    ASSERT_EQ(decoded.size(), 1);
    EXPECT_EQ(decoded[0], Column(2, true, 300));
    // Two bytes are less than one record, so the list is empty.
    EXPECT_TRUE(DecodeColumnsData(QByteArray::fromHex("0001")).isEmpty());
    // Any byte but 0 in the visible field is visible.
    EXPECT_TRUE(DecodeColumnsData(QByteArray::fromHex("00ffffff7f0000"))[0].Visible);
}

TEST(EditorSettingsColumns, DisplayOrderIsAlwaysAPermutation)
{
    struct TCase {
        const char *Name;
        QList<int> Positions; // recorded positions of the first columns
        QList<int> Order;     // logical column at each display position
    };
    // The results agree with a stable sort by position, in which a column without a record, or
    // with a position past the end, takes its own index. For one record {2} the columns have the
    // positions 2, 1, 2: column 1 comes first, then 0 before 2, as equal positions keep the
    // logical order. For {200, 0, 1} they are 0, 0, 1, which leaves the designed order.
    const TCase cases[] = {
        {"as designed", {0, 1, 2}, {0, 1, 2}},         {"translation first", {1, 2, 0}, {2, 0, 1}},
        {"one record only", {2}, {1, 0, 2}},           {"no records", {}, {0, 1, 2}},
        {"two claim one place", {1, 1, 0}, {2, 0, 1}}, {"position past the end", {200, 0, 1}, {0, 1, 2}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        QList<TLangEditorColumnLayout> records;
        for (int position : c.Positions)
            records.append(Column(position, true, 100));
        EXPECT_EQ(ColumnDisplayOrder(records, 3), c.Order);
    }
}

TEST(EditorSettingsDocument, ReadsEveryKeyAndDefaultsWhatIsMissingOrBad)
{
    TBRKIniFile doc;
    doc.LoadFromText(u"[General]\nShowInvalidValuesOnly=1\nLastPathImport=/imports/\nLastPathOpen=/open/\n"
                     u"LastProject=/open/German.lng\nDefaultLanguage=OBLU-English.lng\n"
                     u"[UI]\nTable.ColumnsData=00ffffff01c800\n"
                     u"[FolderBrowser]\nWindowRect=1,2,3,4\nWindowMaximized=0\n"
                     u"[FolderBrowser.MRU]\nExport=/x/\n");
    // Cleared so that the check at the end shows that reading alone does not mark the document as
    // changed.
    doc.SetModified(false);
    TLangEditorSettings settings;
    ReadEditorSettings(doc, settings);
    EXPECT_TRUE(settings.ShowInvalidValuesOnly);
    EXPECT_EQ(settings.LastPathImport, u"/imports/");
    EXPECT_EQ(settings.LastPathOpen, u"/open/");
    EXPECT_EQ(settings.LastProject, u"/open/German.lng");
    EXPECT_EQ(settings.DefaultLanguage, u"OBLU-English.lng");
    ASSERT_TRUE(settings.HasColumns);
    EXPECT_EQ(settings.Columns, QList<TLangEditorColumnLayout>{Column(0, true, 200)});
    // The folder browser's sections are passed through as raw text, with CR LF line ends although
    // the source had LF only.
    EXPECT_EQ(settings.FolderBrowserText, u"WindowRect=1,2,3,4\r\nWindowMaximized=0\r\n");
    EXPECT_EQ(settings.FolderBrowserMruText, u"Export=/x/\r\n");
    EXPECT_FALSE(doc.Modified());

    TBRKIniFile bad;
    // "yes" is not accepted as true, and "00fffz" is no valid hex text, so both fall back to the
    // defaults instead of failing.
    bad.LoadFromText(u"[General]\nShowInvalidValuesOnly=yes\n[UI]\nTable.ColumnsData=00fffz\n");
    TLangEditorSettings defaults;
    ReadEditorSettings(bad, defaults);
    EXPECT_FALSE(defaults.ShowInvalidValuesOnly);
    EXPECT_FALSE(defaults.HasColumns);
    EXPECT_TRUE(defaults.LastProject.isEmpty());
}

TEST(EditorSettingsDocument, GeneralIsRewrittenInOrderBehindTheOtherSections)
{
    TBRKIniFile doc;
    // General comes first here and holds a key that the settings do not know. Writing drops the
    // whole section and adds it anew, so it moves behind FolderBrowser and SomethingElse is lost.
    doc.LoadFromText(
        u"[General]\nLastProject=/old.lng\nSomethingElse=1\n[FolderBrowser]\nWindowMaximized=1\n");
    TLangEditorSettings settings;
    settings.DefaultLanguage = QStringLiteral("OBLU-English.lng");
    settings.LastPathOpen = QStringLiteral("/open/");
    settings.FolderBrowserText = QStringLiteral("WindowMaximized=1\r\n");
    // HasColumns is not set here; a filled list is enough for the columns to be written.
    settings.Columns = {Column(0, true, 200)};
    WriteEditorSettings(doc, settings);

    TBRKMemoryStream out;
    doc.SaveToStream(out, nullptr);
    const QByteArray bytes = out.Bytes();
    // The stream holds UTF-16 behind a byte order mark of two bytes; both the start and the length
    // have to leave the mark out.
    const QString text(reinterpret_cast<const QChar *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    // No project: "LastProject" is gone with the rest of the old section.
    EXPECT_EQ(text,
              QStringLiteral("[FolderBrowser]\r\nWindowMaximized=1\r\n\r\n"
                             "[General]\r\nShowInvalidValuesOnly=0\r\nDefaultLanguage=OBLU-English.lng\r\n"
                             "LastPathImport=\r\nLastPathOpen=/open/\r\n\r\n"
                             "[UI]\r\nTable.ColumnsData=00ffffff01c800\r\n\r\n"));
    EXPECT_TRUE(doc.Modified());
}

TEST(EditorSettingsFile, BesideTheProgramOnlyInAPortableFolder)
{
    struct TCase {
        const char *Executable;
        bool Portable;
        const char *Expected;
    };
    // Only the last extension of the file name gives way to .ini: .exe is replaced, a name without
    // extension gets it appended, and the dot in the folder oblu.d is left alone.
    const TCase cases[] = {
        {"/opt/oblu/oblu-lang-editor", true, "/opt/oblu/oblu-lang-editor.ini"},
        {"/opt/oblu/OBLULangEditor.exe", true, "/opt/oblu/OBLULangEditor.ini"},
        {"/opt/oblu.d/oblu-lang-editor", true, "/opt/oblu.d/oblu-lang-editor.ini"},
        {"/usr/bin/oblu-lang-editor", false, "/home/user/.config/oblu-lang-editor/oblu-lang-editor.ini"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Executable);
        QString askedFolder;
        const QString chosen = ChooseEditorSettingsFile(
            QString::fromUtf8(c.Executable),
            [&](const QString &folder) {
                // The folder is recorded to check what the predicate is asked about: the
                // executable's path up to and including the last slash, such as /opt/oblu/.
                askedFolder = folder;
                return c.Portable;
            },
            QStringLiteral("/home/user/.config/oblu-lang-editor"));
        EXPECT_EQ(chosen, QString::fromUtf8(c.Expected));
        EXPECT_EQ(askedFolder, QString::fromUtf8(c.Executable).section(u'/', 0, -2) + u'/');
    }
}

// A program folder of the system is writable for root: only a folder with
// templates of its own is a portable program folder.
TEST(EditorSettingsFile, PortableFolderIsWritableAndHoldsItsOwnDataFolder)
{
    TestSupport::TempDir withData;
    ASSERT_TRUE(QDir(withData.Path()).mkdir(QStringLiteral("Data")));
    TestSupport::TempDir withoutData;
    TestSupport::TempDir dataIsAFile;
    TestSupport::WriteBytes(dataIsAFile.File(QStringLiteral("Data")), "not a folder");

    // The folder is accepted with and without a closing slash.
    EXPECT_TRUE(IsPortableProgramFolder(withData.Path() + u'/'));
    EXPECT_TRUE(IsPortableProgramFolder(withData.Path()));
    EXPECT_FALSE(IsPortableProgramFolder(withoutData.Path() + u'/'));
    EXPECT_FALSE(IsPortableProgramFolder(dataIsAFile.Path() + u'/'));

    const QString exe = withoutData.File(QStringLiteral("oblu-lang-editor"));
    // The configuration folder has a closing slash here and none in the test above; the result has
    // a single slash either way.
    EXPECT_EQ(
        ChooseEditorSettingsFile(exe, IsPortableProgramFolder, QStringLiteral("/cfg/oblu-lang-editor/")),
        QStringLiteral("/cfg/oblu-lang-editor/oblu-lang-editor.ini"));
    EXPECT_EQ(ChooseEditorSettingsFile(withData.File(QStringLiteral("oblu-lang-editor")),
                                       IsPortableProgramFolder, QStringLiteral("/cfg/oblu-lang-editor/")),
              withData.File(QStringLiteral("oblu-lang-editor.ini")));
}

// A read-only folder with templates (a shared installation) is no place for
// one user's settings.
TEST(EditorSettingsFile, ReadOnlyProgramFolderIsNotPortable)
{
    TestSupport::TempDir folder;
    ASSERT_TRUE(QDir(folder.Path()).mkdir(QStringLiteral("Data")));
    // Without the owner's write permission the folder can be read and entered, but no file can be
    // created in it.
    QFile::setPermissions(folder.Path(), QFile::ReadOwner | QFile::ExeOwner);
    // Both answers are taken while the folder is read-only and judged only after its permissions
    // are back.
    const bool writable = QFileInfo(folder.Path()).isWritable();
    const bool portable = IsPortableProgramFolder(folder.Path() + u'/');
    // This has to come before the skip, which leaves the test at once; a folder without write
    // permission could not be emptied afterwards.
    QFile::setPermissions(folder.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (writable)
        GTEST_SKIP() << "root writes every folder: the read-only case needs another user";
    EXPECT_FALSE(portable);
}

TEST(EditorSettingsFile, ConfigurationFolderIsNamedAfterTheProgramInTheUsersConfigHome)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // qgetenv gives an empty array for an unset variable as well as for an empty one, so whether
    // it was set is kept separately for the restoring below.
    const bool had = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    TestSupport::TempDir home;
    qputenv("XDG_CONFIG_HOME", home.Path().toUtf8());
    // A failed EXPECT goes on, so the variable is restored in either case; an ASSERT would return
    // before that.
    EXPECT_EQ(EditorSettingsConfigFolder(), home.Path() + QStringLiteral("/oblu-lang-editor/"));
    if (had)
        qputenv("XDG_CONFIG_HOME", saved);
    else
        qunsetenv("XDG_CONFIG_HOME");
}
