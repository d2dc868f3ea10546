// A file to open whose name no format handles: the window says so and offers
// a new translation from a chosen template instead; whatever is declined or
// cancelled, the open document stays, and at start the start goes on as the
// note said.

#include "BRK.Utils.FileSystem.h"
#include "UiTestSupport.h"
#include "uLangEditor.Table.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

using namespace UiTest;

namespace {

constexpr int kGermanRows = 9;
constexpr int kTemplateRows = 7; // a new translation: the template's entries alone

const char *const kKeepsOpen = "The localization open now stays as it is.";

// The answers to the offer of a new translation.
struct TOffer {
    const char *Name;
    QMessageBox::StandardButton Answer;
    const char *Template; // the template dialog's answer; nullptr cancels
    bool Started;
};
const TOffer kOffers[] = {
    {"declined", QMessageBox::No, nullptr, false},
    {"template cancelled", QMessageBox::Yes, nullptr, false},
    {"started", QMessageBox::Yes, "OBLU-English.lng", true},
};

// Queues the answers of one case: the question's, and the template
// dialog's where the offer is taken.
void Script(TFormFixture &f, const TOffer &c)
{
    f.Dialogs.Answers.push_back(c.Answer);
    if (c.Answer == QMessageBox::Yes)
        f.TemplateDialog.Answers.push_back(c.Template ? std::optional(QString::fromUtf8(c.Template))
                                                      : std::nullopt);
}

} // namespace

TEST(NotALocalization, AnOpenedFileOffersANewTranslationAndKeepsTheOpenDocumentOtherwise)
{
    for (const TOffer &c : kOffers) {
        SCOPED_TRACE(c.Name);
        TFormFixture f;
        const QString german = f.OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
                                          QStringLiteral("OBLU-English.lng"));
        const QString notes = f.Files.File(QStringLiteral("sub/notes.txt"));
        ASSERT_TRUE(QDir().mkpath(f.Files.File(QStringLiteral("sub"))));
        TestSupport::WriteBytes(notes, "Main.Caption=x");
        Script(f, c);
        const size_t templateCalls = f.TemplateDialog.Calls.size();

        f.Form->OpenDocument(notes);

        ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
        const QString &text = f.Dialogs.Messages.front().Text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("\"%1\" is not a localization file (.lng or .xml)")
                                        .arg(QDir::toNativeSeparators(notes))))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("If not: ") + QString::fromUtf8(kKeepsOpen)))
            << text.toStdString();
        EXPECT_EQ(f.Dialogs.Messages.front().Buttons, QMessageBox::Yes | QMessageBox::No);
        // Declined: no template is asked for.
        EXPECT_EQ(f.TemplateDialog.Calls.size(), templateCalls + (c.Answer == QMessageBox::Yes ? 1 : 0));
        if (!c.Started) {
            EXPECT_EQ(f.Form->FileName(), german);
            EXPECT_EQ(f.Form->Table().RowCount(), kGermanRows);
            continue;
        }
        // Every template is offered, none fitted to the file's content.
        EXPECT_TRUE(f.TemplateDialog.Calls.back().FileName.isEmpty());
        EXPECT_TRUE(f.Form->FileName().isEmpty());
        EXPECT_EQ(f.Form->TemplateName(), QStringLiteral("OBLU-English.lng"));
        EXPECT_EQ(f.Form->Table().RowCount(), kTemplateRows);
        EXPECT_TRUE(f.RowStates().contains(QStringLiteral("Main/Files=1")));
        // Nothing is written to the file given; the first save asks for a
        // name in its folder.
        f.Dialogs.SaveAnswers.push_back(std::nullopt);
        f.Form->acSave->trigger();
        ASSERT_EQ(f.Dialogs.SaveRequests.size(), 1u);
        EXPECT_EQ(f.Dialogs.SaveRequests.back().InitialFolder, PathGetFilePath(notes));
        EXPECT_EQ(TestSupport::ReadBytes(notes), QByteArray("Main.Caption=x"));
    }
}

// Where no translation can be started (a folder, no template at all) the
// note alone comes, and the open document stays.
TEST(NotALocalization, WithoutATranslationToOfferTheNoteAloneComes)
{
    TFormFixture f;
    const QString german = f.OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
                                      QStringLiteral("OBLU-English.lng"));
    const QString folder = f.Files.File(QStringLiteral("folder.txt"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString notes = f.Files.File(QStringLiteral("notes.txt"));
    TestSupport::WriteBytes(notes, "x");
    for (const QString &file : {folder, notes}) {
        SCOPED_TRACE(file.toStdString());
        if (file == notes) {
            for (const QString &name : QDir(f.Data.Path()).entryList(QDir::Files))
                ASSERT_TRUE(QFile::remove(QDir(f.Data.Path()).filePath(name)));
        }
        f.Dialogs.Messages.clear();
        const size_t templateCalls = f.TemplateDialog.Calls.size();
        f.Form->OpenDocument(file);
        ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
        EXPECT_EQ(f.Dialogs.Messages.front().Buttons, QMessageBox::Ok);
        EXPECT_EQ(f.Dialogs.Messages.front().Icon, QMessageBox::Warning);
        EXPECT_TRUE(f.Dialogs.Messages.front().Text.endsWith(QString::fromUtf8(kKeepsOpen)));
        EXPECT_EQ(f.TemplateDialog.Calls.size(), templateCalls);
        EXPECT_EQ(f.Form->FileName(), german);
        EXPECT_EQ(f.Form->Table().RowCount(), kGermanRows);
    }
}

// Named on the command line: the note says what the start does instead (the
// last project here) and it does so when the offer is declined or its
// template cancelled; taken, the new translation opens in its place.
TEST(NotALocalization, AStartFileOffersANewTranslationInPlaceOfTheLastProject)
{
    for (const TOffer &c : kOffers) {
        SCOPED_TRACE(c.Name);
        TFormFixture f;
        const QString german = f.Files.File(QStringLiteral("German.lng"));
        WriteLng(german, QString::fromUtf8(kHalfGerman));
        f.Form->SetStartFile(german);
        f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
        f.Form->show();
        QApplication::processEvents();
        ASSERT_EQ(f.Form->FileName(), german);
        f.Restart(); // German.lng is the last project
        const QString notes = f.Files.File(QStringLiteral("notes.txt"));
        TestSupport::WriteBytes(notes, "Main.Caption=x");
        f.Form->SetStartFile(notes);
        Script(f, c);
        if (!c.Started)
            f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng")); // the reopen's
        f.Dialogs.Messages.clear();
        f.Form->show();
        QApplication::processEvents();

        ASSERT_FALSE(f.Dialogs.Messages.empty());
        const QString &text = f.Dialogs.Messages.front().Text;
        EXPECT_TRUE(text.endsWith(QStringLiteral("If not: The last localization, \"%1\", opens instead.")
                                      .arg(QDir::toNativeSeparators(german))))
            << text.toStdString();
        EXPECT_EQ(f.Form->FileName(), c.Started ? QString() : german);
        EXPECT_EQ(f.Form->Table().RowCount(), c.Started ? kTemplateRows : kGermanRows);
        EXPECT_EQ(f.Terminated, 0);
    }
}
