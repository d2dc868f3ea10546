// Where the program finds its templates: the portable folder beside the
// executable first, the installed share folder of its prefix second.

#include "BRK.Utils.FileSystem.h"
#include "TestSupport.h"
#include "uLangEditorCore.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct TLayoutCase {
    const char *Name;
    QStringList Folders;  // created below the prefix
    const char *Expected; // relative to the prefix
};

TEST(DataFolder, BesideTheExecutableFirstThenTheInstalledShareFolder)
{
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
    TestSupport::WriteBytes(prefix.Path() + QStringLiteral("bin/Data"), "not a folder");
    EXPECT_EQ(TLangTemplateRepository::DataFolderFor(prefix.Path() + QStringLiteral("bin/")),
              prefix.Path() + QStringLiteral("share/oblu-lang-editor/Data/"));
}

TEST(DataFolder, TestingOverrideWinsAndIsClearedByAnEmptyFolder)
{
    TLangTemplateRepository::SetDataFolderForTesting(QStringLiteral("/tmp/templates"));
    EXPECT_EQ(TLangTemplateRepository::DataFolder(), QStringLiteral("/tmp/templates/"));
    TLangTemplateRepository::SetDataFolderForTesting(QString());
    EXPECT_EQ(TLangTemplateRepository::DataFolder(), TLangTemplateRepository::DataFolderFor(PathExeFolder()));
}

} // namespace
