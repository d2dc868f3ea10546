// Templates the window cannot use: empty, only a byte-order mark, blank,
// only the information section, a folder, unreadable, an Android file whose
// XML breaks off. Each is said in a message box and changes nothing: the
// template in use stays, the template dialog comes again, and a cancel there
// ends the program only when no template was ever loaded.
#include "UiTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace UiTest;

namespace {

struct TUnusable {
    const char *Name;
    QByteArray Bytes;    // written as they are; a folder when Folder
    bool Folder = false; // a folder of that name
    bool Unreadable = false;
    const char *Reason; // part of the message
};

const TUnusable kUnusable[] = {
    {"OBLU-Empty.lng", QByteArray(), false, false, "gives no entry"},
    {"OBLU-Bom.lng", QByteArray("\xFF\xFE", 2), false, false, "gives no entry"},
    {"OBLU-Blank.lng", QByteArray("\xFF\xFE \0\r\0\n\0\t\0\r\0\n\0", 14), false, false, "gives no entry"},
    {"OBLU-Info.lng", QByteArray("[File]\r\nName=English\r\nVersionId=5400\r\n"), false, false,
     "gives no entry"},
    {"OBLU-Folder.lng", QByteArray(), true, false, "cannot be used"},
    {"OBLU-Locked.lng", QByteArray("[Common]\r\nOK=OK\r\n"), false, true, "cannot be used"},
    {"OBLU-Cut.xml",
     QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n<string name=\"ok\">OK</string>\n"
                "<string name=\"cancel\">Can"),
     false, false, "XML is broken at line 4"},
    {"OBLU-NoStrings.xml", QByteArray("<?xml version=\"1.0\"?>\n<resources>\n</resources>\n"), false, false,
     "gives no entry"},
};

// Writes the template into the fixture's data folder; false when the case
// cannot be made here (an unreadable file for root).
bool AddUnusable(TFormFixture &f, const TUnusable &c)
{
    const QString path = QDir(f.Data.Path()).filePath(QString::fromUtf8(c.Name));
    if (c.Folder)
        return QDir().mkpath(path);
    TestSupport::WriteBytes(path, c.Bytes);
    if (c.Unreadable) {
        if (geteuid() == 0)
            return false;
        QFile::setPermissions(path, QFileDevice::WriteOwner);
    }
    return true;
}

} // namespace

// An open document: the refused template is said, the one in use stays with
// the rows it gave, and the dialog is asked again (here cancelled).
TEST(UnusableTemplate, ChangingToOneKeepsTheTemplateInUseAndAsksAgain)
{
    for (const TUnusable &c : kUnusable) {
        SCOPED_TRACE(c.Name);
        TFormFixture f;
        if (!AddUnusable(f, c))
            continue;
        f.OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
                   QStringLiteral("OBLU-English.lng"));
        const QStringList rows = f.RowStates();
        ASSERT_FALSE(rows.isEmpty());
        f.Dialogs.Messages.clear();
        f.TemplateDialog.Calls.clear();

        f.TemplateDialog.Answers = {QString::fromUtf8(c.Name), std::nullopt};
        f.Form->miSelectTemplateClick();

        ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
        EXPECT_EQ(f.Dialogs.Messages[0].Icon, QMessageBox::Warning);
        EXPECT_TRUE(f.Dialogs.Messages[0].Text.contains(QString::fromUtf8(c.Name)));
        EXPECT_TRUE(f.Dialogs.Messages[0].Text.contains(QString::fromUtf8(c.Reason)))
            << f.Dialogs.Messages[0].Text.toStdString();
        ASSERT_EQ(f.TemplateDialog.Calls.size(), 2u);
        // The dialog comes again with the template in use, not the refused one.
        EXPECT_EQ(f.TemplateDialog.Calls[1].CurrentTemplate, QStringLiteral("OBLU-English.lng"));
        EXPECT_EQ(f.Form->TemplateName(), QStringLiteral("OBLU-English.lng"));
        EXPECT_EQ(f.RowStates(), rows);
        // The template was read again: a refill shows the same rows.
        f.Form->RefreshTable();
        EXPECT_EQ(f.RowStates(), rows);
        EXPECT_EQ(f.Terminated, 0);
    }
}

// Opening a file: after the refused template the translator picks a usable
// one, and the file opens with it.
TEST(UnusableTemplate, OpeningGoesOnWithTheNextChoice)
{
    TFormFixture f;
    ASSERT_TRUE(AddUnusable(f, kUnusable[0]));
    const QString path = f.Files.File(QStringLiteral("German.lng"));
    WriteLng(path, QString::fromUtf8(kHalfGerman));
    f.TemplateDialog.Answers = {QStringLiteral("OBLU-Empty.lng"), QStringLiteral("OBLU-English.lng")};
    f.Form->OpenDocument(path);

    EXPECT_EQ(f.Dialogs.Messages.size(), 1u);
    EXPECT_EQ(f.TemplateDialog.Calls.size(), 2u);
    EXPECT_EQ(f.Form->FileName(), path);
    EXPECT_EQ(f.Form->TemplateName(), QStringLiteral("OBLU-English.lng"));
    EXPECT_TRUE(f.RowStates().contains(QStringLiteral("Main/Caption=1")));
    EXPECT_EQ(f.Terminated, 0);
}

// Without any template loaded (the first New of a run), a refused template
// and then a cancel end the program, as a cancel alone does; a usable second
// choice goes on.
TEST(UnusableTemplate, WithoutATemplateACancelAfterwardsStillEnds)
{
    {
        TFormFixture f;
        ASSERT_TRUE(AddUnusable(f, kUnusable[1]));
        f.TemplateDialog.Answers = {QStringLiteral("OBLU-Bom.lng"), std::nullopt};
        f.Form->acNewExecute();
        EXPECT_EQ(f.Dialogs.Messages.size(), 1u);
        EXPECT_EQ(f.Terminated, 1);
        EXPECT_EQ(f.Form->CurrentFormat(), nullptr);
        EXPECT_TRUE(f.Form->TemplateName().isEmpty());
    }
    {
        TFormFixture f;
        ASSERT_TRUE(AddUnusable(f, kUnusable[1]));
        f.TemplateDialog.Answers = {QStringLiteral("OBLU-Bom.lng"), QStringLiteral("OBLU-English.lng")};
        f.Form->acNewExecute();
        EXPECT_EQ(f.Terminated, 0);
        EXPECT_EQ(f.Form->TemplateName(), QStringLiteral("OBLU-English.lng"));
        EXPECT_TRUE(f.RowStates().contains(QStringLiteral("Common/OK=1")));
    }
}
