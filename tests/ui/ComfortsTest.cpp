// Undo and redo, the progress line, recent files, outside changes of the
// open file, the recovery copy and macro highlighting, driven through the
// window's own commands with the scripted dialogs.

#include "UiTestSupport.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.UI.ValidationLabel.h"
#include "uLangEditor.MacroHighlighter.h"
#include "uLangEditor.Recovery.h"
#include "uLangEditor.Table.h"
#include "uLangEditor.Undo.h"
#include "uLangEditorCore.Memory.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTextBlock>
#include <QUndoStack>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// Every line of every section as "section/line", sorted: two documents with
// the same entries compare equal whatever the order of their lines.
QStringList DocLines(TBRKIniFile &doc)
{
    QStringList lines;
    for (qsizetype s = 0; s < doc.SectionCount(); ++s) {
        const TBRKIniFileSection &section = *doc.Sections().Items(s);
        for (qsizetype i = 0; i < section.Count(); ++i)
            lines.append(section.Name() + u'/' + section.Strings(i));
    }
    lines.sort();
    return lines;
}

// Selects a row by section and key in the editor view, for the commands that work on the focused
// row. The view must show the row, because the lookup goes through the form's table.
void Focus(TFormFixture &f, const char *section, const char *key)
{
    const TLangEditorRowPos pos =
        FindTableRow(f.Form->Table(), QString::fromUtf8(section), QString::fromUtf8(key));
    // An ASSERT leaves only this helper, not the test that called it. After a failed lookup the
    // test goes on with whatever row had the focus before, so read this failure first when later
    // ones follow.
    ASSERT_TRUE(pos.IsValid()) << section << "/" << key;
    f.Form->lvEditor->FocusRow(pos);
}

// Loads the shared half translated file against the English template and returns its path. Tests
// compare that path with FileName and the recent list, or rewrite the file behind the editor's
// back.
QString OpenHalfGerman(TFormFixture &f)
{
    return f.OpenWith(QStringLiteral("OBLU-Deutsch.lng"), QString::fromUtf8(kHalfGerman),
                      QStringLiteral("OBLU-English.lng"));
}

// Runs the event loop until the condition holds or the time is up.
bool WaitFor(const std::function<bool()> &condition, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the first pass, so one that already holds returns without
    // handling an event. Each pass handles at most about 50 ms of events, which keeps the overrun
    // past the limit small unless a single handler takes long.
    while (!condition() && timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // Asked once more, so that a condition which came true in the very last pass counts as success
    // although the time is up.
    return condition();
}

} // namespace

// --- Undo and redo -------------------------------------------------------------------------

TEST(Undo, EveryKindOfChangeIsOneStepThatRestoresValuesStatesAndTheModifiedMark)
{
    // One kind of change: Name labels the failures, Change performs it on a form that has the half
    // German file open and nothing modified. A new case must alter the document and must end up as
    // exactly one undo step.
    struct TCase {
        const char *Name;
        std::function<void(TFormFixture &)> Change;
    };
    const TCase cases[] = {
        {"value edit of a missing key",
         [](TFormFixture &f) {
             f.Form->SetTranslatedValue(FindTableRow(f.Form->Table(), "Common", "Cancel"), "Abbrechen");
         }},
        {"value edit of a present key",
         [](TFormFixture &f) {
             f.Form->SetTranslatedValue(FindTableRow(f.Form->Table(), "Main", "Files"), "%d Dateien in %s");
         }},
        {"edit in box",
         [](TFormFixture &f) {
             Focus(f, "Main", "Lines");
             // The scripted answer has to be queued before the click, because the box is answered
             // while the command runs. Its text has two lines, so the step also covers a value
             // with a line break.
             f.Dialogs.TextAnswers.push_back(QStringLiteral("Eins\nZwei"));
             f.Form->miEditInBoxClick();
         }},
        {"copy original",
         [](TFormFixture &f) {
             Focus(f, "Main", "Caption");
             f.Form->acCopyOriginalExecute();
         }},
        {"delete key",
         [](TFormFixture &f) {
             Focus(f, "Common", "Obsolete");
             f.Form->acDeleteKeyExecute();
         }},
        {"information dialog",
         [](TFormFixture &f) {
             // The replaced dialog writes two keys and returns true. Both writes must come back
             // with a single undo, which the count of one step below checks.
             f.Form->SetInfoDialog([](QWidget *, TLangIniFile &doc, const TLocalizationFormat *) {
                 doc.WriteString(u"File", u"Author", QStringLiteral("Somebody else"));
                 doc.WriteString(u"File", u"Icon", QStringLiteral("0000"));
                 return true;
             });
             f.Form->acEditInfo->trigger();
         }},
        {"import of translated values",
         [](TFormFixture &f) {
             const QString file = f.Files.File(QStringLiteral("values.txt"));
             // Two lines fill rows of the table and the third brings a key of a new section. The
             // whole import is still one step, so a single undo has to take the added key out
             // again as well.
             TestSupport::WriteBytes(file, "Common\\Cancel=Abbrechen\r\nMain\\Caption=Hauptfenster\r\n"
                                           "New\\Key=Neu\r\n");
             f.Dialogs.OpenAnswers.push_back(file);
             f.Form->miImportValuesFromFileClick();
         }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new form for each case gives an empty undo stack, so the expected count of 1 does not
        // depend on the cases before.
        TFormFixture f;
        OpenHalfGerman(f);
        // Document and table are recorded separately: an undo could restore the text of the file
        // and still leave a row with a stale state, or the other way round.
        const QStringList beforeDoc = DocLines(f.Form->Localization());
        const QStringList beforeRows = f.RowStates();
        ASSERT_FALSE(f.Form->Modified());
        EXPECT_FALSE(f.Form->acUndo->isEnabled());

        c.Change(f);
        const QStringList afterDoc = DocLines(f.Form->Localization());
        const QStringList afterRows = f.RowStates();
        // Guards the comparisons below. If the change had done nothing, the state after undo would
        // equal the state before it without undo having worked.
        ASSERT_NE(afterDoc, beforeDoc);
        EXPECT_TRUE(f.Form->Modified());
        EXPECT_EQ(f.Form->UndoStack()->count(), 1);
        EXPECT_TRUE(f.Form->acUndo->isEnabled());

        f.Form->acUndo->trigger();
        EXPECT_EQ(DocLines(f.Form->Localization()), beforeDoc);
        EXPECT_EQ(f.RowStates(), beforeRows);
        // Back at the saved state: not modified any more.
        EXPECT_FALSE(f.Form->Modified());
        EXPECT_TRUE(f.Form->acRedo->isEnabled());

        // Redo must give the same lines and row states as the first run of the change, not merely
        // a modified document.
        f.Form->acRedo->trigger();
        EXPECT_EQ(DocLines(f.Form->Localization()), afterDoc);
        EXPECT_EQ(f.RowStates(), afterRows);
        EXPECT_TRUE(f.Form->Modified());
        EXPECT_TRUE(f.Dialogs.Answers.empty());
    }
}

// The saved point lies in the middle of the history here: "Abbrechen" is step 1 and gets saved,
// "Abbruch" is step 2. One undo lands on the saved point and clears the mark, a second one goes
// behind it and sets the mark again, since the file on disk then holds more than the editor does.
TEST(Undo, TheModifiedMarkFollowsTheSavedPointAndLoadingStartsANewHistory)
{
    TFormFixture f;
    const QString path = OpenHalfGerman(f);
    const TLangEditorRowPos cancel = FindTableRow(f.Form->Table(), "Common", "Cancel");
    f.Form->SetTranslatedValue(cancel, "Abbrechen");
    f.Form->acSaveExecute();
    EXPECT_FALSE(f.Form->Modified());
    f.Form->SetTranslatedValue(cancel, "Abbruch");
    EXPECT_TRUE(f.Form->Modified());

    f.Form->acUndo->trigger(); // back to what was saved
    EXPECT_FALSE(f.Form->Modified());
    EXPECT_EQ(f.Form->Table().Row(cancel).TranslatedValue, QStringLiteral("Abbrechen"));
    f.Form->acUndo->trigger(); // before the save: unsaved again
    EXPECT_TRUE(f.Form->Modified());
    EXPECT_EQ(f.Form->Table().Row(cancel).TranslatedValue, QString());
    // Undoing the first edit must bring back the state of the row too, not just its empty text.
    EXPECT_EQ(f.Form->Table().Row(cancel).State, int(vsNotTranslated));

    // The edit box's value is unchanged by an applied editor: no step.
    f.Form->acRedo->trigger();
    const int steps = f.Form->UndoStack()->count();
    f.Form->SetTranslatedValue(cancel, "Abbrechen");
    EXPECT_EQ(f.Form->UndoStack()->count(), steps);

    // Shortcuts as users know them.
    EXPECT_EQ(f.Form->acUndo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(f.Form->acRedo->shortcuts(),
              QList<QKeySequence>(
                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    EXPECT_EQ(f.Form->miEdit->actions().value(0), f.Form->acUndo);
    EXPECT_EQ(f.Form->miEdit->actions().value(1), f.Form->acRedo);
    EXPECT_TRUE(f.Form->miEdit->actions().value(2)->isSeparator());
    EXPECT_EQ(f.Form->miEdit->actions().value(3), f.Form->acEditInfo);

    // Loading starts a new history; so does New.
    f.Dialogs.Answers.push_back(QMessageBox::No);
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
    f.Form->OpenDocument(path);
    EXPECT_FALSE(f.Form->acUndo->isEnabled());
    EXPECT_FALSE(f.Form->acRedo->isEnabled());
    f.Form->SetTranslatedValue(cancel, "X");
    f.Dialogs.Answers.push_back(QMessageBox::No);
    f.NewWith(QStringLiteral("OBLU-English.lng"));
    EXPECT_EQ(f.Form->UndoStack()->count(), 0);
}

// Lowering VersionId from 5400 to 5300 makes the form report the document as modified right after
// loading, before any edit. An empty history therefore does not mean "as on disk": undoing the
// only edit must not clear the mark.
TEST(Undo, AMigratedFileStaysModifiedWhenItsEditsAreUndone)
{
    TFormFixture f;
    QString old = QString::fromUtf8(kHalfGerman);
    old.replace(QStringLiteral("VersionId=5400"), QStringLiteral("VersionId=5300"));
    f.OpenWith(QStringLiteral("OBLU-Alt.lng"), old, QStringLiteral("OBLU-English.lng"));
    ASSERT_TRUE(f.Form->Modified());
    f.Form->SetTranslatedValue(FindTableRow(f.Form->Table(), "Common", "Cancel"), "Abbrechen");
    f.Form->acUndo->trigger();
    EXPECT_TRUE(f.Form->Modified());
}

// --- Progress ----------------------------------------------------------------------------

TEST(Progress, CountsAllEntriesWhateverTheTableShows)
{
    TFormFixture f;
    OpenHalfGerman(f);
    // Six template entries with text; OK, Title and Lines are translated.
    EXPECT_EQ(f.Form->lbProgress->text(), QStringLiteral("3 of 6 entries translated (50%)"));
    f.Form->SetTranslatedValue(FindTableRow(f.Form->Table(), "Common", "Cancel"), "Abbrechen");
    // 4 of 6 is 66.67 percent and is shown as 66: the percentage is cut off, not rounded up.
    EXPECT_EQ(f.Form->lbProgress->text(), QStringLiteral("4 of 6 entries translated (66%)"));

    f.Form->edSearch->setText(QStringLiteral("nothing matches this"));
    // The search matches no row, so 0 are shown, yet the total of 5 still counts the hidden ones.
    // The progress line must likewise ignore the filter.
    EXPECT_EQ(
        f.Form->lbValidationWarning->Caption(),
        QStringLiteral("The localization contains 5 non-translated or deprecated entries (0 of 5 shown)"));
    EXPECT_EQ(f.Form->lbProgress->text(), QStringLiteral("4 of 6 entries translated (66%)"));
    f.Form->edSearch->clear();
    // Setting the check state from code does not emit the action's triggered signal, so the
    // handler is called directly afterwards, when it can read the new state.
    f.Form->acShowInvalidOnly->setChecked(true);
    f.Form->acShowInvalidOnlyExecute();
    EXPECT_EQ(f.Form->lbProgress->text(), QStringLiteral("4 of 6 entries translated (66%)"));
    // The undo runs while the table is filtered to invalid rows. The count must still drop from 4
    // to 3, whether or not the row was visible.
    f.Form->acUndo->trigger();
    EXPECT_EQ(f.Form->lbProgress->text(), QStringLiteral("3 of 6 entries translated (50%)"));
}

// --- Recent files ------------------------------------------------------------------------

TEST(RecentFiles, MostRecentFirstAtMostTenEachOnceAndKeptInTheirOwnSection)
{
    // Twelve additions with room for ten leave f12 down to f3. Adding f5 by a path with "/./" has
    // to be recognised as the same file, and the empty path is ignored, so the result is f5, f12
    // to f6, f4, f3: still ten.
    TLangEditorRecentFiles recent;
    for (int i = 1; i <= 12; ++i)
        recent.Add(QStringLiteral("/work/f%1.lng").arg(i));
    recent.Add(QStringLiteral("/work/./f5.lng")); // the same file again moves to the front
    recent.Add(QString());
    QStringList expected = {"/work/f5.lng"};
    for (int i = 12; i >= 3; --i) {
        if (i != 5)
            expected.append(QStringLiteral("/work/f%1.lng").arg(i));
    }
    EXPECT_EQ(recent.Items(), expected);

    TBRKIniFile settings;
    settings.WriteString(u"General", u"LastProject", QStringLiteral("x"));
    // Only File1 to File10 are needed for ten entries, so File12 stands for a leftover that plain
    // overwriting would not touch. Save has to remove it, or a later Load could bring back a file
    // that left the list.
    settings.WriteString(u"RecentFiles", u"File12", QStringLiteral("stale"));
    recent.Save(settings);
    TLangEditorRecentFiles loaded;
    loaded.Load(settings);
    EXPECT_EQ(loaded.Items(), expected);
    EXPECT_FALSE(settings.ExistsKey(u"RecentFiles", u"File12"));

    // The callback returns true for paths to keep, and Prune returns the ones it removed. The
    // ending "2.lng" fits only f12 here, because f2 was already pushed out by the limit of ten,
    // which leaves nine entries.
    const QStringList gone = loaded.Prune([](const QString &path) { return !path.endsWith(u"2.lng"); });
    EXPECT_EQ(gone, QStringList({"/work/f12.lng"}));
    EXPECT_EQ(loaded.Items().size(), 9);
}

// The steps build on one another: the order of the recent list after each command decides which
// menu index the next one uses, so inserting another open in between shifts the indexes below.
TEST(RecentFiles, TheWindowListsOpenedFilesKeepsThemAndRemovesAFileThatIsGone)
{
    TFormFixture f;
    // The start-up runs (a new document), so that the settings are written.
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
    f.Form->show();
    // The start-up work runs from the event loop after show, not inside it. Opening files before
    // it has asked for a template would mix its new document with the files under test.
    ASSERT_TRUE(WaitFor([&] { return !f.TemplateDialog.Calls.empty(); }));
    const QString first = OpenHalfGerman(f);
    const QString second = f.OpenWith(QStringLiteral("Second.lng"), QString::fromUtf8(kHalfGerman),
                                      QStringLiteral("OBLU-English.lng"));
    const QString third = f.OpenWith(QStringLiteral("Third.lng"), QString::fromUtf8(kHalfGerman),
                                     QStringLiteral("OBLU-English.lng"));
    EXPECT_EQ(f.Form->RecentFiles().Items(), QStringList({third, second, first}));
    QStringList fileMenu;
    for (QAction *item : f.Form->miFile->actions())
        fileMenu.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(fileMenu.mid(0, 5), QStringList({"&New...", "-", "&Open...", "Open &recent", "&Save..."}));
    ASSERT_EQ(f.Form->miOpenRecent->actions().size(), 3);
    // The action carries the full path as its data, which is what identifies the file whatever the
    // menu text looks like.
    EXPECT_EQ(f.Form->miOpenRecent->actions()[0]->data().toString(), third);

    // Choosing an entry opens it and puts it first.
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
    // Index 2 is the oldest entry, the first file. Opening it moves it to the front and gives
    // first, third, second, which is why the removed third file is at index 1 further down.
    f.Form->miOpenRecent->actions()[2]->trigger();
    EXPECT_EQ(f.Form->FileName(), first);
    EXPECT_EQ(f.Form->RecentFiles().Items(), QStringList({first, third, second}));

    // A file that is gone leaves the list with a message; nothing else happens.
    QFile::remove(third);
    f.Form->miOpenRecent->actions()[1]->trigger();
    ASSERT_FALSE(f.Dialogs.Messages.empty());
    EXPECT_TRUE(f.Dialogs.Messages.back().Text.contains(u"no longer exists"));
    EXPECT_EQ(f.Form->FileName(), first);
    EXPECT_EQ(f.Form->RecentFiles().Items(), QStringList({first, second}));

    // Kept in the settings file in a section of its own, after the others.
    f.Form->hide();
    f.Restart();
    // Read from disk only after the restart, so that what is checked is what the closed window
    // left behind.
    TBRKIniFile settings(f.SettingsFile());
    QStringList sections;
    for (qsizetype i = 0; i < settings.SectionCount(); ++i)
        sections.append(settings.SectionName(i));
    ASSERT_FALSE(sections.isEmpty());
    EXPECT_EQ(sections.constLast(), QStringLiteral("RecentFiles"));
    EXPECT_TRUE(sections.contains(u"General"));
    EXPECT_EQ(settings.ReadString(u"RecentFiles", u"File1", QString()), first);
    EXPECT_EQ(settings.ReadString(u"RecentFiles", u"File2", QString()), second);

    // The next run reopens the last project and has the list again.
    f.Form->show();
    // Opening the last project also happens from the event loop, so the file name has to be waited
    // for. Opening it again must not list it twice or change the order.
    ASSERT_TRUE(WaitFor([&] { return f.Form->FileName() == first; }));
    EXPECT_EQ(f.Form->RecentFiles().Items(), QStringList({first, second}));
    f.Form->hide();
}

// --- Outside changes ---------------------------------------------------------------------

namespace {

// Rewrites the file as another program would, with a later time stamp.
void ChangeOnDisk(const QString &path, const QString &text)
{
    WriteLng(path, text);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Five seconds ahead makes the time differ from the one the editor saw, even where the test
    // writes twice within the resolution of the file system's clock. The file has to be open for
    // its time to be set.
    file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
}

} // namespace

// Three phases share one form and one file: the editor's own save, a change that is reloaded, and
// a change that is refused. Each starts from what the one before left, so the text in "other" goes
// from OK=OK to OK=Gut to OK=Prima along with the file.
TEST(OutsideChange, ReloadTakesTheFileAndKeepLetsTheNextSaveOverwriteIt)
{
    TFormFixture f;
    const QString path = OpenHalfGerman(f);
    const TLangEditorRowPos cancel = FindTableRow(f.Form->Table(), "Common", "Cancel");
    f.Form->SetTranslatedValue(cancel, "Abbrechen");

    // The editor's own save is no outside change.
    f.Form->acSaveExecute();
    f.Form->CheckOutsideChange();
    EXPECT_TRUE(f.Dialogs.Messages.empty());

    // Reload: the other program's version, unmodified, a new history.
    f.Form->SetTranslatedValue(cancel, "Abbruch");
    QString other = QString::fromUtf8(kHalfGerman);
    other.replace(QStringLiteral("OK=OK"), QStringLiteral("OK=Gut"));
    ChangeOnDisk(path, other);
    // The answer must be waiting before the check, because the question is asked and answered
    // inside CheckOutsideChange.
    f.Dialogs.Answers.push_back(QMessageBox::Yes);
    f.Form->CheckOutsideChange();
    ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(f.Dialogs.Messages[0].Text.contains(u"changed by another program"));
    EXPECT_TRUE(f.Dialogs.Messages[0].Text.contains(u"unsaved changes will be lost"));
    EXPECT_EQ(f.Form->Localization().ReadString(u"Common", u"OK", QString()), QStringLiteral("Gut"));
    // The rewritten text comes from the half German original, which has no value for Cancel.
    // Reload therefore drops both the unsaved "Abbruch" and the "Abbrechen" that had been saved
    // earlier.
    EXPECT_EQ(f.Form->Localization().ReadString(u"Common", u"Cancel", QString()), QString());
    EXPECT_FALSE(f.Form->Modified());
    EXPECT_FALSE(f.Form->acUndo->isEnabled());
    // Asked once per change.
    f.Form->CheckOutsideChange();
    EXPECT_EQ(f.Dialogs.Messages.size(), 1u);

    // Keep: the editor's version stays, is unsaved, and Save overwrites the file.
    f.Form->SetTranslatedValue(cancel, "Abbrechen");
    f.Form->acUndo->trigger();
    f.Form->acRedo->trigger();
    other.replace(QStringLiteral("OK=Gut"), QStringLiteral("OK=Prima"));
    ChangeOnDisk(path, other);
    f.Dialogs.Answers.push_back(QMessageBox::No);
    f.Form->CheckOutsideChange();
    // The file now says Prima while the editor keeps Gut. Nothing from the disk may be merged into
    // the document after No.
    EXPECT_EQ(f.Form->Localization().ReadString(u"Common", u"OK", QString()), QStringLiteral("Gut"));
    EXPECT_TRUE(f.Form->Modified());
    f.Form->acUndo->trigger(); // no undo makes the kept version the file's again
    EXPECT_TRUE(f.Form->Modified());
    f.Form->acRedo->trigger();
    f.Form->acSaveExecute();
    TBRKIniFile saved;
    saved.LoadFromFile(path);
    // Gut in the file shows that the save replaced the other program's Prima, and the redone
    // Cancel value went along with it.
    EXPECT_EQ(saved.ReadString(u"Common", u"OK", QString()), QStringLiteral("Gut"));
    EXPECT_EQ(saved.ReadString(u"Common", u"Cancel", QString()), QStringLiteral("Abbrechen"));
}

// Unlike the test above, nothing here calls CheckOutsideChange. The question has to come from the
// event loop after the file was written, so the answer is queued before the write.
TEST(OutsideChange, TheWatcherAsksWhenAnotherProgramWritesTheFile)
{
    TFormFixture f;
    const QString path = OpenHalfGerman(f);
    f.Dialogs.Answers.push_back(QMessageBox::Yes);
    ChangeOnDisk(path,
                 QString::fromUtf8(kHalfGerman).replace(QStringLiteral("OK=OK"), QStringLiteral("OK=Gut")));
    ASSERT_TRUE(WaitFor([&] { return !f.Dialogs.Messages.empty(); }));
    EXPECT_EQ(f.Form->Localization().ReadString(u"Common", u"OK", QString()), QStringLiteral("Gut"));
}

// --- Recovery copy -----------------------------------------------------------------------

TEST(Recovery, WrittenWhileModifiedRemovedBySaveAndRestoredAtStart)
{
    TFormFixture f;
    const QString path = OpenHalfGerman(f);
    f.Form->WriteRecoveryCopy();
    EXPECT_FALSE(TLangEditorRecovery::Exists()); // nothing unsaved, nothing to keep
    const TLangEditorRowPos cancel = FindTableRow(f.Form->Table(), "Common", "Cancel");
    f.Form->SetTranslatedValue(cancel, "Abbrechen");
    f.Form->WriteRecoveryCopy();
    EXPECT_TRUE(TLangEditorRecovery::Exists());
    f.Form->acSaveExecute();
    EXPECT_FALSE(TLangEditorRecovery::Exists());

    // A crash: the copy stays behind (the window that wrote it never ends).
    f.Form->SetTranslatedValue(cancel, "Abbruch");
    f.Form->WriteRecoveryCopy();
    // The copy and its details are kept in local variables, because the restart below deletes the
    // file and both are needed to write it again.
    TLangIniFile copy;
    TLangEditorRecovery::TInfo info;
    ASSERT_TRUE(TLangEditorRecovery::Read(copy, info));
    EXPECT_EQ(info.FileName, path);
    EXPECT_EQ(info.TemplateName, QStringLiteral("OBLU-English.lng"));
    f.Restart(); // a clean exit would remove it ...
    EXPECT_FALSE(TLangEditorRecovery::Exists());
    TLangEditorRecovery::Write(copy, info); // ... so put it back as a crash leaves it
    // The settings remember the project, which is what opens when the copy is declined.

    // Start: the copy is offered before the last project opens; Yes restores it.
    const size_t templateCalls = f.TemplateDialog.Calls.size();
    f.Dialogs.Answers.push_back(QMessageBox::Yes);
    f.Form->show();
    ASSERT_TRUE(WaitFor([&] { return !f.Dialogs.Messages.empty(); }));
    // The message comes first and the document is restored after it, so the two are waited for one
    // after the other.
    ASSERT_TRUE(WaitFor([&] { return f.Form->FileName() == path; }));
    EXPECT_TRUE(f.Dialogs.Messages[0].Text.contains(u"recovery copy"));
    EXPECT_EQ(f.Form->Localization().ReadString(u"Common", u"Cancel", QString()), QStringLiteral("Abbruch"));
    EXPECT_EQ(f.Form->Table().Row(FindTableRow(f.Form->Table(), "Common", "Cancel")).State, int(vsValid));
    EXPECT_TRUE(f.Form->Modified());
    // Qt keeps the "[*]" placeholder in the title text and replaces it only for display, so it is
    // expected here literally, after the original path and not the path of the copy.
    EXPECT_TRUE(f.Form->windowTitle().endsWith(path + QStringLiteral("[*]")));
    // The template's name was stored with the copy, so restoring must not ask the user to choose
    // one again.
    EXPECT_EQ(f.TemplateDialog.Calls.size(), templateCalls);
    f.Form->hide();
    // Still kept until saved, in case the restored session ends badly too.
    EXPECT_TRUE(TLangEditorRecovery::Exists());
    f.Dialogs.Answers.push_back(QMessageBox::No); // closing: do not save
    f.Form->close();
    f.Form.reset();
    EXPECT_FALSE(TLangEditorRecovery::Exists());
}

// Folder does more than return a path: the call itself moves an older copy to the new place. The
// first half checks that move, the second that a folder already in use wins over whatever turns up
// in the old one.
TEST(Recovery, TheCopyLivesInTheEditorsDataFolderAndOneLeftByAnEarlierBuildMovesThere)
{
    // The program's own folder of earlier builds, in Qt's test locations.
    QStandardPaths::setTestModeEnabled(true);
    TestSupport::TempDir data;
    SetLangEditorUserDataFolderForTesting(data.Path());
    TLangEditorRecovery::SetFolderForTesting(QString());
    const QString legacy = TLangEditorRecovery::LegacyFolder();
    ASSERT_TRUE(QDir().mkpath(legacy));
    TestSupport::WriteBytes(legacy + QStringLiteral("Recovery.txt"), "[Common]\r\nOK=OK\r\n");

    const QString folder = TLangEditorRecovery::Folder();
    EXPECT_EQ(folder, QDir(data.Path()).filePath(QStringLiteral("recovery/")));
    EXPECT_EQ(TestSupport::ReadBytes(folder + QStringLiteral("Recovery.txt")),
              QByteArray("[Common]\r\nOK=OK\r\n"));
    EXPECT_FALSE(QFileInfo::exists(legacy));

    // Once the folder is in use, a later copy there is never replaced.
    ASSERT_TRUE(QDir().mkpath(legacy));
    TestSupport::WriteBytes(legacy + QStringLiteral("Recovery.txt"), "older");
    // A second call must give the same folder and leave its file alone. The bytes below would read
    // "older" if the move had run again.
    EXPECT_EQ(TLangEditorRecovery::Folder(), folder);
    EXPECT_EQ(TestSupport::ReadBytes(folder + QStringLiteral("Recovery.txt")),
              QByteArray("[Common]\r\nOK=OK\r\n"));
    QDir(legacy).removeRecursively();
    // Both settings apply to the whole process, so they are put back for the tests that run after
    // this one.
    SetLangEditorUserDataFolderForTesting(QString());
    QStandardPaths::setTestModeEnabled(false);
}

TEST(Recovery, DeclinedCopyIsRemovedAndTheLastProjectOpens)
{
    TFormFixture f;
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
    f.Form->show();
    ASSERT_TRUE(WaitFor([&] { return !f.TemplateDialog.Calls.empty(); }));
    const QString path = OpenHalfGerman(f);
    f.Form->hide();
    f.Restart();
    TLangIniFile doc;
    doc.LoadFromText(u"[Common]\r\nCancel=Verloren\r\n");
    // Written after the restart, because closing the previous window removes the copy. It has no
    // file name, which is why the message expected below speaks of a new localization instead of a
    // path.
    TLangEditorRecovery::Write(doc,
                               {QString(), QStringLiteral("OBLU-English.lng"), QDateTime::currentDateTime()});

    f.Dialogs.Answers.push_back(QMessageBox::No);
    f.Form->show();
    ASSERT_TRUE(WaitFor([&] { return f.Form->FileName() == path; }));
    EXPECT_TRUE(f.Dialogs.Messages.back().Text.contains(u"a new localization"));
    EXPECT_FALSE(TLangEditorRecovery::Exists());
    // Cancel would read "Verloren" if any of the declined copy had reached the reopened project.
    EXPECT_EQ(f.Form->Localization().ReadString(u"Common", u"Cancel", QString()), QString());
    f.Form->hide();
}

// --- Macro highlighting ------------------------------------------------------------------

TEST(MacroHighlighting, MissingMacrosAreThoseOfTheDefaultValueTheTranslationLacks)
{
    // Missing lists the macros in the order of the default value. They are counted, not just
    // looked up: one "%d" against "%d of %d %s" leaves one "%d" and the "%s" missing. Their order
    // in the translation does not matter, but case does, so "%S" does not stand for "%s".
    struct TCase {
        const char *Translated;
        const char *Default;
        QStringList Missing;
    };
    const TCase cases[] = {
        {"Dateien", "Found %d files in %s", {"%d", "%s"}},
        {"%s: %d", "Found %d files in %s", {}},
        {"%d", "%d of %d %s", {"%d", "%s"}},
        {"100% %S", "%s", {"%s"}},
        {"anything", "no macros", {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Translated);
        EXPECT_EQ(MissingMacros(QString::fromUtf8(c.Translated), QString::fromUtf8(c.Default)), c.Missing);
    }
    // The digits belong to the macro and are shown with it. With nothing missing the text is
    // empty, which the edit box relies on to hide its label.
    EXPECT_EQ(MissingMacrosText(u"x", u"%1d %2s"), QStringLiteral("Macros still missing: %1d, %2s"));
    EXPECT_EQ(MissingMacrosText(u"%1d %2s", u"%1d %2s"), QString());
}

// Decorating a box adds two things that are checked in turn: colours from a highlighter and a
// label kept up to date with the text. The box gets its text first, so the label must be right at
// once and not only after the first key press.
TEST(MacroHighlighting, TheEditBoxColoursTokensAndListsWhatIsMissingAsTheUserTypes)
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *memo = new QPlainTextEdit(&dialog);
    memo->setPlainText(QStringLiteral("Gefunden: %d|x\\nmehr"));
    layout->addWidget(memo);
    DecorateTextBox(dialog, *memo, QStringLiteral("Found %d files in %s|x"));
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("lbMissingMacros"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Macros still missing: %s"));
    EXPECT_FALSE(label->isHidden());

    QApplication::processEvents(); // the highlighter colours the text from the event loop
    // The "\\n" in the source is a backslash and an n, not a line break, so the whole text is one
    // block. That also makes the ranges, which count from the start of the block, usable as
    // positions in the full text: "%d" starts at 10, "|" at 12 and the "\\n" token at 14.
    const QList<QTextLayout::FormatRange> formats = memo->document()->firstBlock().layout()->formats();
    QStringList coloured;
    for (const QTextLayout::FormatRange &range : formats)
        coloured.append(memo->toPlainText().mid(range.start, range.length) + u'=' +
                        range.format.foreground().color().name());
    EXPECT_EQ(coloured, QStringList({"%d=" + TokenColor(TLangEditorTokenKind::Macro, false).name(),
                                     "|=" + TokenColor(TLangEditorTokenKind::PartSeparator, false).name(),
                                     "\\n=" + TokenColor(TLangEditorTokenKind::LineBreak, false).name()}));

    // This starts a second paragraph, so the missing "%s" is found only if the whole text is
    // searched and not just the first line.
    memo->appendPlainText(QStringLiteral("in %s"));
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_TRUE(label->isHidden());
}

// Checks the painting by its pixels, since the delegate's type alone does not show that a token
// gets its colour.
TEST(MacroHighlighting, TheValueColumnsPaintTheTokensInTheirColour)
{
    TFormFixture f;
    OpenHalfGerman(f);
    for (int column : {1, 2})
        EXPECT_NE(
            dynamic_cast<TLangEditorHighlightDelegate *>(f.Form->lvEditor->itemDelegateForColumn(column)),
            nullptr);
    // Has to come before show. Otherwise the start-up that other tests wait for would run and
    // could replace the document opened above.
    f.Form->SkipStartUpForTesting();
    f.Form->show();
    QApplication::processEvents();
    const TLangEditorRowPos files = FindTableRow(f.Form->Table(), "Main", "Files");
    const QModelIndex cell = f.Form->lvEditor->TableModel()->IndexFromPos(files, 1);
    const QRect rect = f.Form->lvEditor->visualRect(cell);
    // visualRect gives viewport coordinates, so the viewport is grabbed and not the view, whose
    // header and frame would shift the picture.
    const QImage image = f.Form->lvEditor->viewport()->grab(rect).toImage();
    // Some pixel of the cell is close to the macro colour.
    const QColor macro = TokenColor(TLangEditorTokenKind::Macro, false);
    bool found = false;
    for (int y = 0; y < image.height() && !found; ++y) {
        for (int x = 0; x < image.width() && !found; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Text edges are blended with the background, so an exact match cannot be expected.
            // The differences of the three channels are added: 20, 30 and 30 make 80 and match, 30
            // each make 90 and do not.
            found = std::abs(c.red() - macro.red()) + std::abs(c.green() - macro.green()) +
                        std::abs(c.blue() - macro.blue()) <
                    90;
        }
    }
    EXPECT_TRUE(found);
    f.Form->hide();
}
