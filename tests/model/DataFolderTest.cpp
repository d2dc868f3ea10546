// Where the program finds its templates: the portable folder beside the
// executable first, the installed share folder of its prefix second.

#include "BRK.Utils.FileSystem.h"
#include "TestSupport.h"
#include "uLangEditorCore.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Lays out small program trees in temporary folders and checks which template folder the
// repository derives from the program's folder. A single lookup picks one folder, and the list
// form puts the user's folder before it and the system folders after it. A static override
// replaces both results, so a test that sets it must clear it again before the next one runs.
struct TLayoutCase {
    const char *Name;
    QStringList Folders;  // created below the prefix
    const char *Expected; // relative to the prefix
};

TEST(DataFolder, BesideTheExecutableFirstThenTheInstalledShareFolder)
{
    // A missing folder is no error: with neither candidate present the answer is still bin/Data/,
    // so callers get a path that may not exist.
    const TLayoutCase cases[] = {
        {"portable layout", {"bin/Data"}, "bin/Data/"},
        {"both: the folder beside the program wins",
         {"bin/Data", "share/oblu-lang-editor/Data"},
         "bin/Data/"},
        {"installed layout", {"bin", "share/oblu-lang-editor/Data"}, "share/oblu-lang-editor/Data/"},
        {"neither: the folder beside the program", {"bin"}, "bin/Data/"},
        {"a share folder of another program is not taken", {"bin", "share/other/Data"}, "bin/Data/"},
    };
    for (const TLayoutCase &c : cases) {
        TestSupport::TempDir prefix;
        for (const QString &folder : c.Folders) {
            ASSERT_TRUE(QDir().mkpath(prefix.Path() + folder)) << c.Name;
        }
        EXPECT_EQ(TLangTemplateRepository::DataFolderFor(prefix.Path() + QStringLiteral("bin/")),
                  prefix.Path() + QString::fromUtf8(c.Expected))
            << c.Name;
    }
}

TEST(DataFolder, AFileNamedDataBesideTheProgramIsNotAFolder)
{
    TestSupport::TempDir prefix;
    ASSERT_TRUE(QDir().mkpath(prefix.Path() + QStringLiteral("share/oblu-lang-editor/Data")));
    ASSERT_TRUE(QDir().mkpath(prefix.Path() + QStringLiteral("bin")));
    // The name exists but is a plain file, so a bare existence check would wrongly stop here
    // instead of going on to the share folder.
    TestSupport::WriteBytes(prefix.Path() + QStringLiteral("bin/Data"), "not a folder");
    EXPECT_EQ(TLangTemplateRepository::DataFolderFor(prefix.Path() + QStringLiteral("bin/")),
              prefix.Path() + QStringLiteral("share/oblu-lang-editor/Data/"));
}

TEST(DataFolder, TestingOverrideWinsAndIsClearedByAnEmptyFolder)
{
    // The override is given without a closing slash and comes back with one.
    TLangTemplateRepository::SetDataFolderForTesting(QStringLiteral("/tmp/templates"));
    EXPECT_EQ(TLangTemplateRepository::DataFolder(), QStringLiteral("/tmp/templates/"));
    // An empty string switches back to the lookup by program folder.
    TLangTemplateRepository::SetDataFolderForTesting(QString());
    EXPECT_EQ(TLangTemplateRepository::DataFolder(), TLangTemplateRepository::DataFolderFor(PathExeFolder()));
}

TEST(DataFolder, TheUsersFolderFirstThenTheProgramsThenTheSystemsEachOnce)
{
    TestSupport::TempDir prefix;
    ASSERT_TRUE(QDir().mkpath(prefix.Path() + QStringLiteral("bin")));
    ASSERT_TRUE(QDir().mkpath(prefix.Path() + QStringLiteral("share/oblu-lang-editor/Data")));
    const QByteArray home = (prefix.Path() + QStringLiteral("home/.data/")).toUtf8();
    // The prefix's own share folder is a system folder too: it comes once,
    // in the program's place.
    const QByteArray dirs =
        (QStringLiteral("relative/share:") + prefix.Path() + QStringLiteral("share::/opt/x/")).toUtf8();
    // The list holds a relative entry, the prefix's own share folder, an empty entry and /opt/x/.
    // The first and the empty one are dropped, the second is already in the list as the program's
    // folder, so only /opt/x/ adds a line.
    TestSupport::TEnvironment xdgHome("XDG_DATA_HOME", home.constData());
    TestSupport::TEnvironment xdgDirs("XDG_DATA_DIRS", dirs.constData());
    // Neither the home folder nor /opt/x/ is created by the test, so these two are listed without
    // regard to whether they exist.
    EXPECT_EQ(TLangTemplateRepository::DataFoldersFor(prefix.Path() + QStringLiteral("bin/")),
              (QStringList{prefix.Path() + QStringLiteral("home/.data/oblu-lang-editor/Data/"),
                           prefix.Path() + QStringLiteral("share/oblu-lang-editor/Data/"),
                           QStringLiteral("/opt/x/oblu-lang-editor/Data/")}));
}

TEST(DataFolder, WithoutXdgVariablesTheBaseDirectoryDefaults)
{
    TestSupport::TempDir prefix;
    TestSupport::TEnvironment xdgHome("XDG_DATA_HOME", nullptr);
    TestSupport::TEnvironment xdgDirs("XDG_DATA_DIRS", nullptr);
    // Nothing was created below the prefix, so the program's place holds the fallback bin/Data/.
    EXPECT_EQ(TLangTemplateRepository::DataFoldersFor(prefix.Path() + QStringLiteral("bin/")),
              (QStringList{QDir::homePath() + QStringLiteral("/.local/share/oblu-lang-editor/Data/"),
                           prefix.Path() + QStringLiteral("bin/Data/"),
                           QStringLiteral("/usr/local/share/oblu-lang-editor/Data/"),
                           QStringLiteral("/usr/share/oblu-lang-editor/Data/")}));
}

TEST(DataFolder, TestingOverrideIsTheOnlyFolder)
{
    TLangTemplateRepository::SetDataFolderForTesting(QStringLiteral("/tmp/templates"));
    EXPECT_EQ(TLangTemplateRepository::DataFolders(), QStringList{QStringLiteral("/tmp/templates/")});
    // The override is shared by the whole process; left set, it would change the result of later
    // tests.
    TLangTemplateRepository::SetDataFolderForTesting(QString());
}

} // namespace
