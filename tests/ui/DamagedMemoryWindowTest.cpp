// The window with a translation memory it cannot use as it is. A damaged or
// foreign memory is no empty one: the suggestion panel and Fill from memory
// say why, the document stays as it was and the memory file keeps its
// bytes. A memory that refuses writes is still searched, and a feed that
// stored nothing is said in the status bar.
#include "MemoryFiles.h"
#include "UiTestSupport.h"

#include "BRK.FileFormats.INI.h"

#include "uLangEditor.Table.h"
#include "uLangEditor.Undo.h"
#include "uLangEditorCore.Spelling.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace UiTest;
using TestSupport::ReadBytes;
using TestSupport::WriteBytes;

namespace {

const char *const kNoSuggestions = "No suggestions from the translation memory";

// A product of the test's own whose "Close" the made memory knows.
const char *const kTemplate = "[File]\n"
                              "Name=English\n"
                              "VersionId=100\n"
                              "[Main]\n"
                              "Close=Close\n"
                              "Open=Open\n";
const char *const kGermanText = "[File]\n"
                                "Name=Deutsch\n"
                                "LangId=1031\n"
                                "VersionId=100\n"
                                "[Main]\n"
                                "Close=\n"
                                "Open=Offen\n";

// A German dictionary, so that no note about a missing one takes the status
// bar from the memory's.
class TGermanDictionary {
public:
    TGermanDictionary()
    {
        WriteBytes(m_dir.File(QStringLiteral("de_DE.aff")), "SET UTF-8\n");
        WriteBytes(m_dir.File(QStringLiteral("de_DE.dic")), "2\nOffen\nSchließen\n");
        TLangEditorSpeller::SetDictionaryFolderForTesting(m_dir.Path());
    }
    ~TGermanDictionary() { TLangEditorSpeller::SetDictionaryFolderForTesting(QString()); }
    TGermanDictionary(const TGermanDictionary &) = delete;
    TGermanDictionary &operator=(const TGermanDictionary &) = delete;

private:
    TestSupport::TempDir m_dir;
};

// The window's memory file (in the fixture's user data folder) and the
// German file opened against the test's template; the window is shown.
struct TMemoryWindow {
    TGermanDictionary Dictionary;
    TFormFixture F;
    QString MemoryFile;
    QString Document;

    explicit TMemoryWindow(const std::function<void(const QString &)> &makeMemory)
    {
        F.Data.Add(QStringLiteral("Damaged-English.lng"), QString::fromUtf8(kTemplate));
        // Made before anything of the window opens the memory.
        MemoryFile = TLangEditorMemory::DefaultFile();
        makeMemory(MemoryFile);
    }

    void Open()
    {
        Document = F.OpenWith(QStringLiteral("Damaged-Deutsch.lng"), QString::fromUtf8(kGermanText),
                              QStringLiteral("Damaged-English.lng"));
        F.ShowActive();
        Settle();
    }

    // Lets the memory run every task and its answers arrive.
    void Settle()
    {
        F.Form->Memory().WaitIdle();
        QApplication::processEvents();
        QApplication::processEvents();
    }

    TLangEditorRowPos Row(const char *key) const
    {
        return FindTableRow(F.Form->Table(), QStringLiteral("Main"), QString::fromUtf8(key));
    }

    void Focus(const char *key)
    {
        // From another row, so that the focus surely changes.
        F.Form->lvEditor->FocusRow(Row(std::strcmp(key, "Open") == 0 ? "Close" : "Open"));
        F.Form->lvEditor->FocusRow(Row(key));
        Settle();
    }

    QStringList PanelTexts() const
    {
        QStringList texts;
        for (int i = 0; i < F.Form->lvSuggestions->count(); ++i)
            texts << F.Form->lvSuggestions->item(i)->text();
        return texts;
    }

    // What SQLite would leave beside the memory file: a journal is left
    // only by a write. A WAL database gets its reader files from any
    // reader; they count when they hold something.
    QStringList Companions() const
    {
        const QFileInfo memory(MemoryFile);
        QStringList found;
        for (const QFileInfo &info : memory.dir().entryInfoList({memory.fileName() + QStringLiteral("-*")},
                                                                QDir::Files | QDir::Hidden)) {
            const bool readerFile = info.fileName().endsWith(u"-shm") || info.fileName().endsWith(u"-wal");
            if (!readerFile || (info.fileName().endsWith(u"-wal") && info.size() > 0))
                found << info.fileName();
        }
        return found;
    }
};

void CutInTheMiddle(const QString &file)
{
    TestSupport::MakeMemory(file);
    const QByteArray whole = ReadBytes(file);
    WriteBytes(file, whole.left(whole.size() / 2));
}

struct TRefusedCase {
    const char *Name;
    std::function<void(const QString &file)> Make;
    const char *Reason; // part of the memory's message
};

} // namespace

TEST(DamagedMemoryWindow, ARefusedMemoryIsSaidInThePanelAndByFillAndChangesNothing)
{
    const TRefusedCase cases[] = {
        {"random bytes",
         [](const QString &file) { WriteBytes(file, TestSupport::PseudoRandomBytes(8192, 11)); },
         "is damaged (file is not a database)"},
        {"cut in the middle of its pages", CutInTheMiddle, "is damaged"},
        {"another program's database",
         [](const QString &file) {
             TestSupport::Sql(
                 file, {QStringLiteral("CREATE TABLE bookmarks (url TEXT, title TEXT)"),
                        QStringLiteral("INSERT INTO bookmarks VALUES ('https://example.org', 'Example')")});
         },
         "is not a translation memory of this editor"},
        {"a memory of a later layout",
         [](const QString &file) {
             TestSupport::MakeMemory(file);
             TestSupport::Sql(file, {QStringLiteral("PRAGMA user_version=2")});
         },
         "was written by a later version of the editor"},
    };
    for (const TRefusedCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TMemoryWindow w(c.Make);
        const QByteArray before = ReadBytes(w.MemoryFile);
        ASSERT_FALSE(before.isEmpty());
        ASSERT_EQ(w.Companions(), QStringList());
        w.Open();
        const QString reason = QString::fromUtf8(c.Reason);
        // Opening fed the memory; that it stored nothing is said too.
        EXPECT_TRUE(w.F.Form->statusBar()->currentMessage().contains(reason))
            << w.F.Form->statusBar()->currentMessage().toStdString();

        // The panel names the memory and why it cannot be searched, and
        // offers nothing to take.
        w.Focus("Close");
        EXPECT_TRUE(w.F.Form->Suggestions().empty());
        const QStringList panel = w.PanelTexts();
        ASSERT_EQ(panel.size(), 1) << panel.join(u'|').toStdString();
        EXPECT_NE(panel[0], QString::fromUtf8(kNoSuggestions));
        EXPECT_TRUE(panel[0].contains(reason)) << panel[0].toStdString();
        EXPECT_TRUE(panel[0].contains(w.MemoryFile)) << panel[0].toStdString();
        EXPECT_FALSE(w.F.Form->lvSuggestions->item(0)->flags() & Qt::ItemIsEnabled);
        // So does the next row's lookup: the memory is not taken for an
        // empty one after its first answer.
        w.Focus("Open");
        EXPECT_EQ(w.PanelTexts(), panel);

        // Fill from memory says why in a message box and fills nothing.
        const size_t messages = w.F.Dialogs.Messages.size();
        const int steps = w.F.Form->UndoStack()->count();
        const QString progress = w.F.Form->lbProgress->text();
        w.F.Form->acFillFromMemory->trigger();
        ASSERT_EQ(w.F.Dialogs.Messages.size(), messages + 1);
        const TScriptedDialogs::TMessage &box = w.F.Dialogs.Messages.back();
        EXPECT_EQ(box.Icon, QMessageBox::Critical);
        EXPECT_TRUE(box.Text.contains(reason)) << box.Text.toStdString();
        EXPECT_FALSE(w.F.Form->Modified());
        EXPECT_EQ(w.F.Form->UndoStack()->count(), steps);
        EXPECT_EQ(w.F.Form->lbProgress->text(), progress) << "no count of filled entries";
        EXPECT_EQ(w.F.Form->Table().Row(w.Row("Close")).TranslatedValue, QString());
        EXPECT_EQ(w.F.Form->Table().Row(w.Row("Close")).State, vsNotTranslated);
        EXPECT_EQ(w.F.Form->Localization().ReadString(u"Main", u"Close", QStringLiteral("?")), QString());
        EXPECT_EQ(w.F.Form->Localization().ReadString(u"Main", u"Open", QStringLiteral("?")),
                  QStringLiteral("Offen"));

        // Closed, the window has written nothing into the memory nor beside it.
        w.F.Form.reset();
        EXPECT_EQ(ReadBytes(w.MemoryFile), before);
        EXPECT_EQ(w.Companions(), QStringList());
    }
}

// Marked read-only (which holds for root too, who may write any file): the
// memory answers lookups and fills, while every feed, on opening and on
// saving, is said in the status bar and the save itself is done.
TEST(DamagedMemoryWindow, AReadOnlyMemoryIsSearchedAndItsRefusedFeedsAreSaid)
{
    TMemoryWindow w([](const QString &file) {
        TestSupport::MakeMemory(file);
        ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    });
    const QByteArray before = ReadBytes(w.MemoryFile);
    w.Open();
    const QString notStored =
        QStringLiteral("The translation memory \"%1\" is read-only; the translations of %2 were not stored.")
            .arg(w.MemoryFile, w.Document);
    EXPECT_EQ(w.F.Form->statusBar()->currentMessage(), notStored);

    w.Focus("Close");
    ASSERT_EQ(w.F.Form->Suggestions().size(), 1u) << w.PanelTexts().join(u'|').toStdString();
    EXPECT_EQ(w.F.Form->Suggestions()[0].Target, QStringLiteral("Schließen"));
    ASSERT_EQ(w.F.Form->lvSuggestions->count(), 1);
    EXPECT_TRUE(w.F.Form->lvSuggestions->item(0)->text().contains(QStringLiteral("Schließen")));
    // A text the memory does not know is an empty answer, not a problem.
    w.Focus("Open");
    EXPECT_EQ(w.PanelTexts(), QStringList{QString::fromUtf8(kNoSuggestions)});

    // The save is done although the memory keeps none of it.
    w.F.Form->statusBar()->clearMessage();
    w.F.Form->SetTranslatedValue(w.Row("Open"), QStringLiteral("Öffnen"));
    w.F.Form->acSaveExecute();
    EXPECT_FALSE(w.F.Form->Modified());
    TBRKIniFile saved;
    saved.LoadFromFile(w.Document);
    EXPECT_EQ(saved.ReadString(u"Main", u"Open", QString()), QStringLiteral("Öffnen"));
    w.Settle();
    EXPECT_EQ(w.F.Form->statusBar()->currentMessage(), notStored);

    // Fill from memory reads only: it fills from a read-only memory.
    const size_t messages = w.F.Dialogs.Messages.size();
    w.F.Form->acFillFromMemory->trigger();
    EXPECT_EQ(w.F.Dialogs.Messages.size(), messages) << w.F.Dialogs.Messages.back().Text.toStdString();
    EXPECT_EQ(w.F.Form->Localization().ReadString(u"Main", u"Close", QString()), QStringLiteral("Schließen"));
    EXPECT_TRUE(w.F.Form->Modified());
    EXPECT_TRUE(
        w.F.Form->lbProgress->text().contains(QStringLiteral("filled from the translation memory: 1")))
        << w.F.Form->lbProgress->text().toStdString();

    w.F.Form.reset();
    EXPECT_EQ(ReadBytes(w.MemoryFile), before);
    EXPECT_EQ(w.Companions(), QStringList());
}
