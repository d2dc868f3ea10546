// Path rules (delimiters, extensions, web addresses), file names made from
// text, extension filters, and the walk over one folder with links, pipes and
// hidden entries in it.
#include "BRK.Utils.FileSystem.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>

namespace {

// One input path and what the four path functions must return for it. FilePath followed by
// FileName gives Path again in each row, so a new row that breaks this describes a different
// split.
struct PathCase {
    const char16_t *Path;
    const char16_t *FileName;
    const char16_t *FilePath;
    const char16_t *Dir;
    const char16_t *Ext;
};

const PathCase kPathCases[] = {
    {u"Section\\Key", u"Key", u"Section\\", u"Section", u""},
    {u"Section/Key", u"Key", u"Section/", u"Section/", u""},
    {u"C:\\Key", u"Key", u"C:\\", u"C:\\", u""},
    {u"Key", u"Key", u"", u"", u""},
    {u"C:file.lng", u"file.lng", u"C:", u"C:", u".lng"},
    {u"C:\\Programs\\Editor.exe", u"Editor.exe", u"C:\\Programs\\", u"C:\\Programs", u".exe"},
    {u"\\\\server\\share\\", u"", u"\\\\server\\share\\", u"\\\\server\\share", u""},
    {u"\\\\", u"", u"\\\\", u"\\\\", u""},
    {u"\\", u"", u"\\", u"", u""},
    {u"/home/user/", u"", u"/home/user/", u"/home/user/", u""},
    {u"file.lng", u"file.lng", u"", u"", u".lng"},
    {u"my file", u"my file", u"", u"", u""},
    {u"dir.d\\file", u"file", u"dir.d\\", u"dir.d", u""},
    {u"a.b c", u"a.b c", u"", u"", u""},
    {u"archive.tar.gz", u"archive.tar.gz", u"", u"", u".gz"},
    {u".hidden", u".hidden", u"", u"", u".hidden"},
    {u"name.", u"name.", u"", u"", u"."},
    {u"a?b.c", u"a?b.c", u"", u"", u".c"}, // not a web address: "?" is an ordinary character
};

TEST(FileSystemPaths, Table)
{
    // The checks are EXPECT and print the path, so one run reports each failing row instead of
    // stopping at the first.
    for (const PathCase &c : kPathCases) {
        const QString path = QString::fromUtf16(c.Path);
        EXPECT_EQ(PathGetFileName(path), QString::fromUtf16(c.FileName)) << path.toStdString();
        EXPECT_EQ(PathGetFilePath(path), QString::fromUtf16(c.FilePath)) << path.toStdString();
        EXPECT_EQ(PathGetDir(path), QString::fromUtf16(c.Dir)) << path.toStdString();
        EXPECT_EQ(PathGetFileExt(path), QString::fromUtf16(c.Ext)) << path.toStdString();
    }
}

TEST(FileSystemPaths, ExtensionsOfWebAddresses)
{
    // The query is cut off before the dot is looked for. Otherwise the result here would be ".2"
    // from "x=1.2", and the next line would find ".b" from its query.
    EXPECT_EQ(PathGetFileExt(u"http://host/page.php?x=1.2"), u".php");
    EXPECT_EQ(PathGetFileExt(u"https://host/dir.d/page?x=a.b"), u"");
    EXPECT_EQ(PathGetFileExt(u"file:\\\\server\\a.txt"), u".txt");
    EXPECT_EQ(PathGetFileExt(u"http://host/file.zip"), u".zip");
    EXPECT_EQ(PathGetFileExt(u"ftp:/\\host/x.y?z"), u".y?z"); // "/" and backslash differ: no web address
    // The new extension goes in front of the "?" and the query stays as it was, both when ".php"
    // is replaced and when the page had no extension at all.
    EXPECT_EQ(PathChangeFileExt(u"http://host/page.php?x=1", u".html"), u"http://host/page.html?x=1");
    EXPECT_EQ(PathChangeFileExt(u"http://host/page?x=1", u".html"), u"http://host/page.html?x=1");
}

TEST(FileSystemPaths, ChangeFileExt)
{
    struct Case {
        const char16_t *Path;
        const char16_t *Ext;
        const char16_t *Expected;
    };
    // What counts as the old extension follows the same rules as PathGetFileExt: "a.b c" has none,
    // so ".txt" is appended and gives "a.b c.txt". An empty new extension removes the old one, and
    // of "archive.tar.gz" just the last part is exchanged.
    const Case cases[] = {
        {u"C:\\Programs\\Editor.exe", u".ini", u"C:\\Programs\\Editor.ini"},
        {u"/opt/editor/editor", u".ini", u"/opt/editor/editor.ini"},
        {u"dir.d/file", u".lng", u"dir.d/file.lng"},
        {u"a.b c", u".txt", u"a.b c.txt"},
        {u"file.lng", u"", u"file"},
        {u"archive.tar.gz", u".bz2", u"archive.tar.bz2"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PathChangeFileExt(QString::fromUtf16(c.Path), QString::fromUtf16(c.Ext)),
                  QString::fromUtf16(c.Expected));
}

TEST(FileSystemPaths, MakeValidFileName)
{
    // A Replacement of 0 is passed on as a null QChar and means that forbidden characters are
    // dropped instead of replaced.
    struct Case {
        const char16_t *Text;
        char16_t Replacement;
        const char16_t *Expected;
    };
    // Double quotes become single quotes even without a replacement, while control characters such
    // as the tab vanish. Spaces at the start and any mix of dots and spaces at the end are
    // trimmed, so "  lead and trail . . " ends at "trail".
    const Case cases[] = {
        {u"a<b>:c?", 0, u"abc"},
        {u" name. ", 0, u"name"},
        {u"a<b", u'-', u"a-b"},
        {u"say \"hi\"", 0, u"say 'hi'"},
        {u"a\\b/c|d*e", u'_', u"a_b_c_d_e"},
        {u"tab\there\r\n", 0, u"tabhere"},
        {u"   ", 0, u""},
        {u"", 0, u""},
        {u"...", 0, u"."}, // the first character always stays
        {u"Portugu\u00EAs (Brasil)", 0, u"Portugu\u00EAs (Brasil)"},
        {u"  lead and trail . . ", 0, u"lead and trail"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            PathMakeValidFileName(QString::fromUtf16(c.Text), c.Replacement ? QChar(c.Replacement) : QChar()),
            QString::fromUtf16(c.Expected))
            << QString::fromUtf16(c.Text).toStdString();

    EXPECT_EQ(PathMakeValidFileName(QString(300, u'x')).size(), 260);
    // A cut through a surrogate pair keeps the whole pair out.
    const QString pairs = QString(259, u'x') + QString::fromUtf16(u"\U0001F600\U0001F600");
    // The first pair takes the code units 259 and 260, counted from 0. A plain cut to 260 units
    // would keep its first half, so the name ends one unit earlier, at 259.
    const QString cut = PathMakeValidFileName(pairs);
    EXPECT_EQ(cut, QString(259, u'x'));
}

TEST(FileSystemPaths, ExtInFilter)
{
    struct Case {
        const char16_t *Filter;
        const char16_t *Ext;
        bool Expected;
    };
    // A match needs the whole item from "*" to ";" around the extension, compared without regard
    // to case. That keeps ".lng" from matching "*.lngx;" and ".ln" from matching "*.lng;". An
    // empty extension matches nothing, not even "*;".
    const Case cases[] = {
        {u"*.lng;", u".LNG", true},
        {u"*.lng", u".lng", false}, // no closing ";"
        {u"*.xml;*.txt;", u".TXT", true},
        {u"*.xml;*.txt;", u".xml", true},
        {u"*.lngx;", u".lng", false},
        {u"*.lng;", u".ln", false},
        {u".lng;", u".lng", false},
        {u"*.lng;", u"", false},
        {u"*;", u"", false},
        {u"*.\u00E4;", u".\u00C4", true},
        {u"", u".lng", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileExtInFilter(QString::fromUtf16(c.Filter), QString::fromUtf16(c.Ext)), c.Expected)
            << QString::fromUtf16(c.Filter).toStdString() << " " << QString::fromUtf16(c.Ext).toStdString();
}

TEST(FileSystemPaths, ProgramFileAndFolder)
{
    const QString module = PathModuleFileName();
    EXPECT_TRUE(FileExists(module)) << module.toStdString();
    const QString folder = PathExeFolder();
    // This has to be an ASSERT, because back() below must not be called on an empty string.
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(folder.back(), u'/');
    EXPECT_EQ(folder + PathGetFileName(module), module);
}

// Builds a fresh folder for each test with one entry for each kind the walk has to tell apart. A
// fatal failure in SetUp keeps the test body from running on half a folder.
class FileSystemFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : {"a.lng", "b.LNG", "c.txt", "noext", ".hidden.lng"})
            TestSupport::WriteBytes(m_dir.File(QString::fromLatin1(name)), "x");
        ASSERT_TRUE(QDir(m_dir.Path()).mkdir("sub"));
        // A folder whose name looks like a file with an extension. With the filter "*.d;" and
        // files asked for, it must not appear.
        ASSERT_TRUE(QDir(m_dir.Path()).mkdir("sub2.d"));
        ASSERT_TRUE(QFile::link(m_dir.File("a.lng"), m_dir.File("link.lng")));
        // The target does not exist, so the link itself is there but leads nowhere. Its name fits
        // "*.lng;", which leaves the missing target as the reason to skip it.
        ASSERT_TRUE(QFile::link(m_dir.File("missing.lng"), m_dir.File("broken.lng")));
        ASSERT_TRUE(QFile::link(m_dir.File("loop.lng"), m_dir.File("loop.lng"))); // links to itself
        ASSERT_TRUE(QFile::link(m_dir.File("sub"), m_dir.File("subLink")));
        ASSERT_TRUE(QFile::link(m_dir.Path(), m_dir.File("sub/up"))); // a cycle through a folder link
        // The pipe has a matching name too, so it can be kept out by its type alone. It is neither
        // a file nor a folder for the walk.
        ASSERT_EQ(mkfifo(m_dir.File("pipe.lng").toLocal8Bit().constData(), 0600), 0);
    }

    // Runs one complete walk and returns the names found, with "/" added to folders so that a set
    // can show the kind as well. It also checks each entry against the file system on the way. It
    // returns a value, so the fatal ASSERT macros cannot be used in it.
    QSet<QString> Walk(const QString &folder, int kinds, const QString *filter)
    {
        QSet<QString> names;
        TBRKFindFileInfo info;
        for (bool more = FindFirstEntry(folder, kinds, filter, info); more; more = FindNextEntry(info)) {
            EXPECT_FALSE(names.contains(info.Name)) << info.Name.toStdString();
            names.insert(info.Name + (info.IsFolder ? "/" : ""));
            // Holds for a folder given without its closing delimiter too, so FullPath must supply
            // the missing "/". QFileInfo follows links, which makes "subLink" a folder in the next
            // check.
            EXPECT_EQ(info.FullPath(), m_dir.File(info.Name));
            EXPECT_EQ(info.IsFolder, QFileInfo(info.FullPath()).isDir());
        }
        EXPECT_FALSE(info.State) << "the walk releases its state at the end";
        // Asking again after the end is allowed and just says no once more.
        EXPECT_FALSE(FindNextEntry(info));
        return names;
    }

    TestSupport::TempDir m_dir;
};

TEST_F(FileSystemFolder, WalkReportsTheAskedKinds)
{
    const QString lng = QStringLiteral("*.lng;");
    const QString none = QStringLiteral("*.d;");
    struct Case {
        int Kinds;
        const QString *Filter;
        QSet<QString> Expected;
    };
    // Kinds is a set of bits and 0 asks for nothing. In the first row "b.LNG" shows that the
    // filter ignores case and "link.lng" that a link to a file counts as a file. The broken link,
    // the link to itself and the pipe are absent from each row, although their names fit.
    const Case cases[] = {
        {fkFile, &lng, {"a.lng", "b.LNG", ".hidden.lng", "link.lng"}},
        {fkFolder, nullptr, {"sub/", "sub2.d/", "subLink/"}},
        {fkFolder, &lng, {"sub/", "sub2.d/", "subLink/"}}, // the filter applies to files only
        {fkFile, &none, {}},
        {fkFile | fkFolder,
         nullptr,
         {"a.lng", "b.LNG", "c.txt", "noext", ".hidden.lng", "link.lng", "sub/", "sub2.d/", "subLink/"}},
        {0, nullptr, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Walk(m_dir.Path(), c.Kinds, c.Filter), c.Expected) << c.Kinds;
}

TEST_F(FileSystemFolder, FolderWithoutDelimiterAndMissingFolder)
{
    QString folder = m_dir.Path();
    // Takes off the delimiter that Path() ends with. The six files are the five plain ones and
    // "link.lng".
    folder.chop(1);
    EXPECT_EQ(Walk(folder, fkFile, nullptr).size(), 6);

    TBRKFindFileInfo info;
    EXPECT_FALSE(FindFirstEntry(m_dir.File("nothing/"), fkFile | fkFolder, nullptr, info));
    // A file in place of the folder fails like a missing folder: the result is false and no state
    // is left to release.
    EXPECT_FALSE(FindFirstEntry(m_dir.File("a.lng"), fkFile | fkFolder, nullptr, info));
    EXPECT_FALSE(info.State);
}

TEST_F(FileSystemFolder, FileExists)
{
    // The answer is about the target of a link, not the link: "link.lng" exists, "broken.lng" and
    // "loop.lng" do not. A folder is no file, and an empty name gives false.
    EXPECT_TRUE(FileExists(m_dir.File("a.lng")));
    EXPECT_TRUE(FileExists(m_dir.File("link.lng")));
    EXPECT_FALSE(FileExists(m_dir.File("broken.lng")));
    EXPECT_FALSE(FileExists(m_dir.File("loop.lng")));
    EXPECT_FALSE(FileExists(m_dir.File("sub")));
    EXPECT_FALSE(FileExists(m_dir.File("missing")));
    EXPECT_FALSE(FileExists(QString()));
}

} // namespace
