// The name a file goes by in the memory: its repository's folder and its path
// from there, else its absolute path, and the names earlier versions gave it.
#include "uLangEditorCore.Memory.FileNames.h"

#include "TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(MemoryFileNames, AFileInARepositoryIsNamedByItsRootFolderAndElseByItsAbsolutePath)
{
    TestSupport::TempDir dir;
    const QString root = dir.File(QStringLiteral("product"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/.git")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/lang/de")));
    // A submodule's (or a worktree's) .git is a file naming the real one.
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/vendor/lib")));
    TestSupport::WriteBytes(root + QStringLiteral("/vendor/lib/.git"), "gitdir: ../../.git/modules/lib\n");
    ASSERT_TRUE(QDir().mkpath(dir.File(QStringLiteral("mail"))));
    struct TCase {
        QString Path;
        QString Name;
    };
    // Another product laid out alike: its files must not take the first
    // one's names, or each one's feed would empty what the other stored.
    const QString other = dir.File(QStringLiteral("tool"));
    ASSERT_TRUE(QDir().mkpath(other + QStringLiteral("/.git")));
    ASSERT_TRUE(QDir().mkpath(other + QStringLiteral("/lang/de")));
    const TCase cases[] = {
        {root + QStringLiteral("/lang/Product-German.lng"),
         QStringLiteral("product/lang/Product-German.lng")},
        {root + QStringLiteral("/lang/de/strings.xml"), QStringLiteral("product/lang/de/strings.xml")},
        {root + QStringLiteral("/Product-German.lng"), QStringLiteral("product/Product-German.lng")},
        {root + QStringLiteral("/lang/de/../Product-German.lng"),
         QStringLiteral("product/lang/Product-German.lng")},
        {root + QStringLiteral("/vendor/lib/Lib-German.lng"), QStringLiteral("lib/Lib-German.lng")},
        {other + QStringLiteral("/lang/de/strings.xml"), QStringLiteral("tool/lang/de/strings.xml")},
        {dir.File(QStringLiteral("mail/Product-German.lng")),
         dir.File(QStringLiteral("mail/Product-German.lng"))},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(MemoryFileName(c.Path), c.Name) << c.Path.toStdString();

    const QString inRepository = root + QStringLiteral("/lang/Product-German.lng");
    EXPECT_EQ(MemoryFormerFileNames(inRepository), QStringList{inRepository}) << "the window's absolute path";
    EXPECT_EQ(MemoryFormerFileNames(inRepository, QStringLiteral("../lang/Product-German.lng")),
              (QStringList{inRepository, QStringLiteral("../lang/Product-German.lng")}));
    EXPECT_EQ(MemoryFormerFileNames(inRepository, QStringLiteral("product/lang/Product-German.lng")),
              QStringList{inRepository})
        << "given as it is named now";
    const QString outside = dir.File(QStringLiteral("mail/Product-German.lng"));
    EXPECT_EQ(MemoryFormerFileNames(outside), QStringList{});
}
