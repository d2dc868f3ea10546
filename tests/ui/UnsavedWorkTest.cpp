// What the window must never lose: a value still in its cell editor, the
// unsaved mark of an upgraded file, the document's name after a failed Save
// as, and an information value the dialog does not list.

#include "UiTestSupport.h"

#include "uLangEditor.Dialogs.Info.h"
#include "uLangEditor.Table.h"
#include "uLangEditorFormats.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// The search case looks for "haupt", so a replacement must still contain that text and must not
// occur in kHalfGerman.
const QString kTyped = QStringLiteral("Hauptfenster");

// Compares section and key with exact case. A missing row fails the test but does not stop it; the
// caller carries on with a default position.
TLangEditorRowPos FindRow(const TOBLULangEditorForm &form, const QString &section, const QString &key)
{
    const TLangEditorTable &table = const_cast<TOBLULangEditorForm &>(form).Table();
    for (TLangEditorRowPos pos = table.First(); table.IsValidPos(pos); pos = table.Next(pos)) {
        if (table.Row(pos).Section == section && table.Row(pos).Key == key)
            return pos;
    }
    ADD_FAILURE() << "no row " << section.toStdString() << "/" << key.toStdString();
    return {};
}

// Reads the document behind the table, so it shows whether a typed value has really arrived there.
// A missing key and an empty value look the same.
QString Stored(TOBLULangEditorForm &form, const QString &section, const QString &key)
{
    return form.Localization().ReadString(section, key, QString());
}

// F2 on Main/Caption (not translated yet) and a value typed, not applied.
void TypeIntoOpenEditor(TFormFixture &f)
{
    // A failed ASSERT leaves this helper only, and the calling test continues. Column 2 holds the
    // translated value.
    ASSERT_TRUE(
        f.Form->lvEditor->OpenEditor(FindRow(*f.Form, QStringLiteral("Main"), QStringLiteral("Caption")), 2));
    auto *editor = qobject_cast<QLineEdit *>(f.Form->lvEditor->Editor());
    ASSERT_NE(editor, nullptr);
    editor->setText(kTyped);
    // Guards the test's premise: setText alone must not have stored the value or marked the
    // document, or the commands would have nothing left to apply.
    ASSERT_TRUE(Stored(*f.Form, QStringLiteral("Main"), QStringLiteral("Caption")).isEmpty());
    ASSERT_FALSE(f.Form->Modified());
}

// Imports into a fresh document, so the result comes from the file on disk and not from the
// window's memory.
QString ReadLng(const QString &path)
{
    TLangIniFile doc;
    TLocalizationFormatWindows::Instance()->Import(doc, path);
    return doc.ReadString(u"Main", u"Caption", QString());
}

} // namespace

// Every command that saves, asks about unsaved changes, replaces the rows or
// writes what the table holds sees the value typed into the open editor.
TEST(UnsavedWork, OpenCellEditorIsAppliedBeforeCommandsThatSaveAskOrRefill)
{
    // Run performs one command with the typed value pending; Check looks at what is particular to
    // that command. What holds for all of them is checked in the loop.
    struct TCase {
        const char *Command;
        std::function<void(TFormFixture &, const QString &path)> Run;
        std::function<void(TFormFixture &, const QString &path)> Check;
    };
    // Expects exactly one question. Had the value been applied too late, the document would have
    // counted as unmodified and no question would have come. Cancel must leave it modified.
    const auto asked = [](TFormFixture &f, const QString &) {
        ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
        EXPECT_EQ(f.Dialogs.Messages[0].Text, QStringLiteral("Do you want to save changes?"));
        EXPECT_TRUE(f.Form->Modified());
    };
    // Cancel stops the command, so the document with the typed value is still there to be checked
    // afterwards.
    const auto cancelQuestion = [](TFormFixture &f) { f.Dialogs.Answers.push_back(QMessageBox::Cancel); };
    const TCase cases[] = {
        {"Save", [](TFormFixture &f, const QString &) { f.Form->acSave->trigger(); },
         [](TFormFixture &f, const QString &path) {
             EXPECT_EQ(ReadLng(path), kTyped);
             EXPECT_FALSE(f.Form->Modified());
         }},
        {"Save as",
         [](TFormFixture &f, const QString &) {
             f.Dialogs.SaveAnswers.push_back(f.Files.File(QStringLiteral("Copy.lng")));
             f.Form->acSaveAs->trigger();
         },
         [](TFormFixture &f, const QString &) {
             EXPECT_EQ(ReadLng(f.Files.File(QStringLiteral("Copy.lng"))), kTyped);
         }},
        {"Exit",
         [&](TFormFixture &f, const QString &) {
             cancelQuestion(f);
             f.Form->miExit->trigger();
         },
         asked},
        {"Close",
         [&](TFormFixture &f, const QString &) {
             cancelQuestion(f);
             // close() returns false when the window refuses to close, which is what the cancelled
             // question must lead to.
             EXPECT_FALSE(f.Form->close());
         },
         asked},
        {"New",
         [&](TFormFixture &f, const QString &) {
             cancelQuestion(f);
             f.Form->acNew->trigger();
         },
         asked},
        {"Open",
         [&](TFormFixture &f, const QString &) {
             cancelQuestion(f);
             f.Form->acOpen->trigger();
         },
         asked},
        {"Open recent",
         [&](TFormFixture &f, const QString &path) {
             cancelQuestion(f);
             f.Form->OpenRecentFile(path);
         },
         asked},
        {"drop",
         [&](TFormFixture &f, const QString &path) {
             cancelQuestion(f);
             f.Form->dtDropDrop({path});
         },
         asked},
        {"reload",
         [](TFormFixture &f, const QString &path) {
             QString other = QString::fromUtf8(kHalfGerman);
             other.replace(QStringLiteral("OK=OK"), QStringLiteral("OK=Gut"));
             WriteLng(path, other);
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // Moves the time five seconds ahead so that it differs from the one at opening, even
             // if both writes fall within one step of the file system's clock.
             file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
             file.close();
             // No declines the reload. Yes would replace the document and with it the typed value
             // that the loop checks.
             f.Dialogs.Answers.push_back(QMessageBox::No);
             f.Form->CheckOutsideChange();
         },
         [](TFormFixture &f, const QString &) {
             ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
             // The warning about unsaved changes shows that the typed value already counted as a
             // change when the question was put together.
             EXPECT_TRUE(f.Dialogs.Messages[0].Text.contains(u"unsaved changes will be lost"));
         }},
        {"export",
         [](TFormFixture &f, const QString &) {
             f.Form->ExportErrors(f.Files.File(QStringLiteral("errors.csv")),
                                  TLocalizationFormatCSV::Instance());
         },
         [](TFormFixture &f, const QString &) {
             const QByteArray exported = TestSupport::ReadBytes(f.Files.File(QStringLiteral("errors.csv")));
             // Caption had no translation before the typing, so its absence shows that the export
             // saw the typed value. Cancel is still untranslated and proves that the export is not
             // just empty.
             EXPECT_FALSE(exported.contains("Main\\Caption")) << exported.constData();
             EXPECT_TRUE(exported.contains("Common\\Cancel")) << exported.constData();
         }},
        {"search",
         [](TFormFixture &f, const QString &) { f.Form->edSearch->setText(QStringLiteral("haupt")); },
         [](TFormFixture &f, const QString &) {
             // No other row contains "haupt", so this row is found only if the value reached the
             // table before the filter ran.
             EXPECT_EQ(f.RowStates(), QStringList{QStringLiteral("Main/Caption=0")});
         }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Command);
        // A new fixture for each case gives it an unmodified document, empty queues and no
        // recorded messages, so the counts in Check start from zero.
        TFormFixture f;
        const QString path = f.OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
                                        QStringLiteral("OBLU-English.lng"));
        TypeIntoOpenEditor(f);

        c.Run(f, path);

        // Checked before the command's own expectations: the editor is closed and its value
        // stored, even where the command itself was cancelled.
        EXPECT_FALSE(f.Form->lvEditor->IsEditing());
        EXPECT_EQ(Stored(*f.Form, QStringLiteral("Main"), QStringLiteral("Caption")), kTyped);
        c.Check(f, path);
    }
}

// Applying an editor in which nothing was changed is no change: closing then
// asks nothing.
TEST(UnsavedWork, UntouchedOpenEditorLeavesTheDocumentUnmodified)
{
    TFormFixture f;
    f.OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
               QStringLiteral("OBLU-English.lng"));
    ASSERT_TRUE(
        f.Form->lvEditor->OpenEditor(FindRow(*f.Form, QStringLiteral("Common"), QStringLiteral("OK")), 2));

    // No answer is queued, so a question would fail the test and be answered with Cancel, and
    // close() would return false.
    EXPECT_TRUE(f.Form->close());

    EXPECT_TRUE(f.Dialogs.Messages.empty());
    EXPECT_FALSE(f.Form->Modified());
    // An undo step here would mean that the unchanged text had been written back as an edit.
    EXPECT_FALSE(f.Form->acUndo->isEnabled());
}

// The history of the earlier document held a step: clearing it for the
// upgraded file must not clear that file's unsaved mark.
TEST(UnsavedWork, FileUpgradedOnLoadIsUnsavedAlsoAfterAnEarlierEditAndSave)
{
    TFormFixture f;
    f.OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
               QStringLiteral("OBLU-English.lng"));
    // Puts a step into the undo history; the save that follows makes the document unmodified but
    // is not expected to remove that step's effect on the next load.
    f.Form->SetTranslatedValue(FindRow(*f.Form, QStringLiteral("Common"), QStringLiteral("Cancel")),
                               QStringLiteral("Abbrechen"));
    f.Form->acSave->trigger();
    ASSERT_FALSE(f.Form->Modified());

    QString old = QString::fromUtf8(kHalfGerman);
    // One version behind the template's 5400, which is what makes the load upgrade the file.
    old.replace(QStringLiteral("VersionId=5400"), QStringLiteral("VersionId=5300"));
    const QString oldPath = f.OpenWith(QStringLiteral("Old.lng"), old, QStringLiteral("OBLU-English.lng"));

    // The notice about the update is the first message. It needs no scripted answer because it has
    // just an OK button.
    ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
    EXPECT_EQ(f.Dialogs.Messages[0].Text, QStringLiteral("Your localization has been updated to v5.40"));
    EXPECT_TRUE(f.Form->Modified());
    f.Dialogs.Answers.push_back(QMessageBox::Yes);
    EXPECT_TRUE(f.Form->close());
    // Messages accumulate over the whole test, so the question asked on closing is the second
    // entry.
    ASSERT_EQ(f.Dialogs.Messages.size(), 2u);
    EXPECT_EQ(f.Dialogs.Messages[1].Text, QStringLiteral("Do you want to save changes?"));
    TLangIniFile saved;
    TLocalizationFormatWindows::Instance()->Import(saved, oldPath);
    // Yes must write the upgraded document: the file started with 5300 and now has to carry the
    // template's number.
    EXPECT_EQ(saved.VersionId(), 5400);
}

TEST(UnsavedWork, FailedSaveAsKeepsTheNameAndTheLastFolder)
{
    TFormFixture f;
    const QString path = f.OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
                                    QStringLiteral("OBLU-English.lng"));
    // Gives the last folder a known value. The failed target lies in the "gone" subfolder, so a
    // wrongly updated path would differ from it.
    f.Form->LastPathOpen() = f.Files.Path() + u'/';
    const QString caption = f.Form->windowTitle();
    // Makes the document modified, so that the check after the failure can tell whether the mark
    // survived.
    f.Form->SetTranslatedValue(FindRow(*f.Form, QStringLiteral("Common"), QStringLiteral("Cancel")),
                               QStringLiteral("Abbrechen"));
    // A folder that does not exist: nothing can be written there.
    f.Dialogs.SaveAnswers.push_back(f.Files.File(QStringLiteral("gone/German.lng")));

    f.Form->acSaveAs->trigger();

    ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
    EXPECT_EQ(f.Dialogs.Messages[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(f.Form->FileName(), path);
    EXPECT_EQ(f.Form->LastPathOpen(), f.Files.Path() + u'/');
    EXPECT_EQ(f.Form->windowTitle(), caption);
    EXPECT_TRUE(f.Form->Modified());
    // The next Save goes to the file the document came from.
    f.Form->acSave->trigger();
    EXPECT_FALSE(f.Form->Modified());
    TLangIniFile saved;
    TLocalizationFormatWindows::Instance()->Import(saved, path);
    EXPECT_EQ(saved.ReadString(u"Common", u"Cancel", QString()), QStringLiteral("Abbrechen"));
}

// A product's own help file is shown as an entry of its own, and OK keeps it.
TEST(UnsavedWork, InformationDialogKeepsAHelpFileItDoesNotList)
{
    TFormFixture f;
    QString text = QString::fromUtf8(kHalfGerman);
    // Inserted after LangId so that the entry lands in the [File] section, where the last check
    // reads it.
    text.replace(QStringLiteral("LangId=1031\n"), QStringLiteral("LangId=1031\nHelp=OBLU-German.chm\n"));
    f.OpenWith(QStringLiteral("German.lng"), text, QStringLiteral("OBLU-English.lng"));
    QStringList shown;
    QString chosen;
    // Queued after the file is opened, so it is meant for the Information dialog below. It runs
    // inside trigger(), while the locals it captures by reference are still alive.
    f.Dialogs.ModalAnswers.push_back([&](QDialog &dialog) {
        // A cast by reference throws if some other dialog comes up, which fails the test instead
        // of reading the wrong controls.
        auto &info = dynamic_cast<TOBLULangEditorInfoForm &>(dialog);
        for (int i = 0; i < info.cbbHelpFiles->count(); ++i)
            shown.append(info.cbbHelpFiles->itemText(i));
        chosen = info.cbbHelpFiles->currentText();
        return int(QDialog::Accepted);
    });

    f.Form->acEditInfo->trigger();

    // The order matters: the four listed files come first and the document's own file is added at
    // the end.
    EXPECT_EQ(shown, QStringList({QStringLiteral("OBLU-ru.chm"), QStringLiteral("OBLU-en.chm"),
                                  QStringLiteral("OBLULD-ru.chm"), QStringLiteral("OBLULD-en.chm"),
                                  QStringLiteral("OBLU-German.chm")}));
    EXPECT_EQ(chosen, QStringLiteral("OBLU-German.chm"));
    // The dialog was accepted without touching the selection, so the value must come back from it
    // unchanged.
    EXPECT_EQ(Stored(*f.Form, QStringLiteral("File"), QStringLiteral("Help")),
              QStringLiteral("OBLU-German.chm"));
}
