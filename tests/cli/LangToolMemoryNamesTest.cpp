// oblu-lang-tool memory add names a file as the window does: by its
// repository's folder and the path in it, however the command line gives it,
// and what an earlier version stored under the name as given is replaced.
#include "LangToolTestSupport.h"
#include "TestSupport.h"
#include "uLangEditorCore.Memory.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(LangToolMemoryNames, AddStoresAFileByItsRepositorysFolderAndThePathInIt)
{
    TestSupport::TempDir dir;
    const QString root = dir.File(QStringLiteral("product"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/.git")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/lang")));
    TestSupport::WriteBytes(root + QStringLiteral("/lang/Team-English.lng"),
                            "[File]\nName=English\nLangId=1033\nVersionId=6000\n\n[Common]\nClose=Close\n");
    TestSupport::WriteBytes(root + QStringLiteral("/lang/Team-German.lng"),
                            "[File]\nName=Deutsch\nLangId=1031\n\n[Common]\nClose=Schließen\n");
    const QString db = dir.File(QStringLiteral("memory.sqlite"));
    {
        // As an earlier version stored it from a run in lang/.
        TLangEditorMemory earlier(db);
        ASSERT_TRUE(
            earlier.StoreFile(1031, QStringLiteral("Team-German.lng"),
                              {{QStringLiteral("Close"), QStringLiteral("Zumachen"),
                                QStringLiteral("Team-German.lng"), QStringLiteral("Common\\Close")}}));
    }
    struct TCase {
        const char *Folder; // below the repository's root
        const char *File;
    };
    const TCase cases[] = {
        {"lang", "Team-German.lng"}, {"", "lang/Team-German.lng"}, {"lang", "../lang/Team-German.lng"}};
    for (const TCase &c : cases) {
        TToolSetup setup;
        setup.WorkingFolder = root + u'/' + QString::fromLatin1(c.Folder);
        setup.Environment = {QStringLiteral("XDG_DATA_HOME=") + dir.File(QStringLiteral("home"))};
        const TToolRun run =
            RunTool({QStringLiteral("memory"), QStringLiteral("add"), QString::fromLatin1(c.File),
                     QStringLiteral("--template"), root + QStringLiteral("/lang/Team-English.lng"),
                     QStringLiteral("--memory"), db},
                    setup);
        ASSERT_EQ(run.ExitCode, 0) << c.File << ": " << run.Err.toStdString();
        TLangEditorMemory memory(db, TLangEditorMemoryCreation::ExistingOnly);
        const std::vector<TLangEditorMemoryMatch> matches = memory.Exact(1031, QStringLiteral("Close"));
        ASSERT_EQ(matches.size(), 1u) << c.File;
        EXPECT_EQ(matches[0].Target, QStringLiteral("Schließen")) << c.File;
        EXPECT_EQ(matches[0].Places,
                  QStringList{QStringLiteral("product/lang/Team-German.lng: Common\\Close")})
            << c.File;
    }
}
