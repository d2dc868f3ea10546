// Opening a file whose in-place save was killed while it wrote over the file:
// the window puts the kept content back before it reads the file, says so,
// and shows what was restored; a copy it cannot trust stops the open with an
// error, and neither the window nor the files on disk change.

#include "UiTestSupport.h"

#include "InterruptedSave.h"
#include "uLangEditorCore.h"

#include <QAction>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace UiTest;
using TestSupport::ReadBytes;
using TestSupport::TInterruptedSave;
using TestSupport::WriteBytes;

namespace {

const QString kLngTemplate = QStringLiteral("OBLU-English.lng");
const QString kXmlTemplate = QStringLiteral("OBLU-English.xml");

QByteArray Lng(const char *text)
{
    QString crlf = QString::fromUtf8(text);
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    return QByteArray("\xFF\xFE", 2) + TestSupport::Utf16LE(crlf);
}

const char *const kXmlPrevious = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                 "<resources>\n"
                                 "    <string name=\"langInfo_Name\">Deutsch</string>\n"
                                 "    <string name=\"langInfo_Author\">A. Zivu</string>\n"
                                 "    <string name=\"langInfo_LangId\">1031</string>\n"
                                 "    <string name=\"langInfo_VersionId\">6000</string>\n"
                                 "    <string name=\"Cancel\">Abbrechen</string>\n"
                                 "    <string name=\"play_pause\">Anhalten</string>\n"
                                 "</resources>\n";

// What a save killed half-way over the file leaves in it: the start of the
// new content over the previous one (an even count, for UTF-16).
QByteArray TornBy(const QByteArray &previous, const QByteArray &next)
{
    const qsizetype written = (next.size() / 2) & ~qsizetype(1);
    return next.left(written) + previous.mid(written);
}

struct TFormat {
    const char *Name;
    QString File;
    QString Template;
    QByteArray Previous;
    QByteArray Next;
    QString Section; // of the entry whose value tells previous and next apart
    QString Key;
    QString PreviousValue;
};

std::vector<TFormat> Formats()
{
    QByteArray nextGerman = Lng(kHalfGerman);
    const QByteArray titel = TestSupport::Utf16LE(QStringLiteral("TITLE=Titel"));
    EXPECT_TRUE(nextGerman.contains(titel));
    nextGerman.replace(titel, TestSupport::Utf16LE(QStringLiteral("TITLE=Neue \u00dcberschrift")));
    QByteArray nextXml = QByteArray(kXmlPrevious).replace(">Abbrechen<", ">Verwerfen<");
    return {
        {"a .lng file", QStringLiteral("Deutsch.lng"), kLngTemplate, Lng(kHalfGerman), nextGerman,
         QStringLiteral("Common"), QStringLiteral("Title"), QStringLiteral("Titel")},
        {"an Android file", QStringLiteral("strings.xml"), kXmlTemplate, QByteArray(kXmlPrevious), nextXml,
         QStringLiteral("General"), QStringLiteral("Cancel"), QStringLiteral("Abbrechen")},
    };
}

// The window with both templates, its user's save folder of its own.
struct TInterruptedFixture : TFormFixture {
    TInterruptedFixture() : SaveFolder(Files.File(QStringLiteral("saves")))
    {
        WriteBytes(Data.Path() + kXmlTemplate,
                   ReadBytes(QStringLiteral(OBLU_SOURCE_DIR "/Data/OBLU-English.xml")));
        QDir().mkpath(SaveFolder);
        BRKSetSaveJournalFolderForTesting(SaveFolder);
    }
    ~TInterruptedFixture() { BRKSetSaveJournalFolderForTesting(QString()); }

    // Opens the file as the user does: File > Open, then the template.
    void Open(const QString &path, const QString &templateName)
    {
        Dialogs.OpenAnswers.push_back(path);
        TemplateDialog.Answers.push_back(templateName);
        Form->acOpen->trigger();
    }

    QString Translation(const QString &section, const QString &key) const
    {
        const TLangEditorTable &table = Form->Table();
        for (TLangEditorRowPos pos = table.First(); table.IsValidPos(pos); pos = table.Next(pos)) {
            const TLangEditorTableRow &row = table.Row(pos);
            if (row.Section == section && row.Key == key)
                return row.TranslatedValue;
        }
        return QStringLiteral("<no row>");
    }

    QString SaveFolder;
};

} // namespace

TEST(InterruptedSaveWindow, TheKeptContentIsRestoredOnOpenTheUserIsToldAndTheTableShowsIt)
{
    for (const TFormat &format : Formats()) {
        for (const bool inSaveFolder : {false, true}) {
            SCOPED_TRACE(std::string(format.Name) + (inSaveFolder ? ", in the save folder" : ", beside it"));
            TInterruptedFixture f;
            // What the file holds when nothing went wrong, for comparison.
            const QString plain = f.Files.File(QStringLiteral("plain-") + format.File);
            WriteBytes(plain, format.Previous);
            f.Open(plain, format.Template);
            const QStringList expectedRows = f.RowStates();
            ASSERT_FALSE(expectedRows.isEmpty());
            f.Dialogs.Messages.clear();

            const QString path = f.Files.File(format.File);
            WriteBytes(path, "x");
            const TInterruptedSave save =
                TestSupport::LeaveInterruptedSave(path, format.Previous, TornBy(format.Previous, format.Next),
                                                  inSaveFolder ? f.SaveFolder : QString());
            f.Open(path, format.Template);

            ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
            EXPECT_EQ(f.Dialogs.Messages[0].Icon, QMessageBox::Information);
            EXPECT_EQ(f.Dialogs.Messages[0].Text,
                      QStringLiteral("The last save of \"%1\" was interrupted. Its previous content, kept in "
                                     "\"%2\", has been restored.")
                          .arg(path, save.Copy));
            // The template was fitted to the restored content, not the torn one.
            ASSERT_FALSE(f.TemplateDialog.Calls.empty());
            EXPECT_TRUE(f.TemplateDialog.Calls.back().FileBytes == format.Previous);
            EXPECT_EQ(f.Form->FileName(), path);
            EXPECT_FALSE(f.Form->Modified());
            EXPECT_EQ(f.RowStates(), expectedRows);
            EXPECT_EQ(f.Translation(format.Section, format.Key), format.PreviousValue);
            EXPECT_TRUE(ReadBytes(path) == format.Previous);
            EXPECT_FALSE(QFileInfo::exists(save.Journal));
            EXPECT_FALSE(QFileInfo::exists(save.Copy));
        }
    }
}

// Another program put a new file under the name since: that one opens as it
// is, and the user learns where the content before the killed save is kept.
TEST(InterruptedSaveWindow, AFileReplacedSinceOpensAsItIsAndTheKeptCopyIsNamed)
{
    TInterruptedFixture f;
    const QString path = f.Files.File(QStringLiteral("Deutsch.lng"));
    WriteBytes(path, "x");
    const QByteArray previous = Lng(kHalfGerman);
    const TInterruptedSave save = TestSupport::LeaveInterruptedSave(path, previous, "torn");
    const QString replacement = f.Files.File(QStringLiteral("replacement.lng"));
    const QByteArray replaced = Lng("[File]\nName=Deutsch\nLangId=1031\n[Common]\nTITLE=Ersetzt\n");
    WriteBytes(replacement, replaced);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(replacement, path));

    f.Open(path, kLngTemplate);

    ASSERT_FALSE(f.Dialogs.Messages.empty());
    EXPECT_EQ(f.Dialogs.Messages[0].Icon, QMessageBox::Warning);
    EXPECT_EQ(
        f.Dialogs.Messages[0].Text,
        QStringLiteral("The last save of \"%1\" was interrupted, and the file has been replaced since. Its "
                       "content before that save is kept in \"%2\".")
            .arg(path, QString(save.Copy).replace(QStringLiteral(".orig"), QStringLiteral(".kept"))));
    EXPECT_EQ(f.Form->FileName(), path);
    EXPECT_EQ(f.Translation(QStringLiteral("Common"), QStringLiteral("Title")), QStringLiteral("Ersetzt"));
    EXPECT_TRUE(ReadBytes(path) == replaced);
    EXPECT_TRUE(ReadBytes(QString(save.Copy).replace(QStringLiteral(".orig"), QStringLiteral(".kept"))) ==
                previous);
}

// A copy that is not the one its journal describes, or a journal that does
// not read whole, is not trusted: the file may be torn. The error says so,
// the document open before stays, and no file on disk changes.
TEST(InterruptedSaveWindow, AnUnrestorableCopyGivesAnErrorAndOpensAndChangesNothing)
{
    struct Case {
        const char *What;
        std::function<void(const TInterruptedSave &)> Damage;
        const char *Says;
    };
    const Case cases[] = {
        {"a copy of another size",
         [](const TInterruptedSave &save) { WriteBytes(save.Copy, ReadBytes(save.Copy).chopped(2)); },
         "could not be restored from"},
        {"a copy of the same size, other bytes",
         [](const TInterruptedSave &save) {
             QByteArray bytes = ReadBytes(save.Copy);
             bytes[bytes.size() / 2] = 'X';
             WriteBytes(save.Copy, bytes);
         },
         "could not be restored from"},
        {"no copy", [](const TInterruptedSave &save) { QFile::remove(save.Copy); },
         "could not be restored from"},
        {"a damaged journal",
         [](const TInterruptedSave &save) {
             WriteBytes(save.Journal, ReadBytes(save.Journal).replace("\nsize=", "\nsize=x"));
         },
         "cannot be read"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TInterruptedFixture f;
        const QString before =
            f.OpenWith(QStringLiteral("Before.lng"), QString::fromUtf8(kHalfGerman), kLngTemplate);
        const QStringList rowsBefore = f.RowStates();
        f.Dialogs.Messages.clear();

        const QString path = f.Files.File(QStringLiteral("Deutsch.lng"));
        WriteBytes(path, "x");
        const QByteArray torn =
            TornBy(Lng(kHalfGerman), Lng("[File]\nName=Neu\n[Common]\nOK=Gut\nTITLE=Neu\n"));
        const TInterruptedSave save = TestSupport::LeaveInterruptedSave(path, Lng(kHalfGerman), torn);
        c.Damage(save);
        const QByteArray journal = ReadBytes(save.Journal);
        const bool hasCopy = QFileInfo::exists(save.Copy);
        const QByteArray copy = hasCopy ? ReadBytes(save.Copy) : QByteArray();

        f.Open(path, kLngTemplate);

        ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
        EXPECT_EQ(f.Dialogs.Messages[0].Icon, QMessageBox::Critical);
        const QString text = f.Dialogs.Messages[0].Text;
        EXPECT_TRUE(text.contains(QStringLiteral("The last save of \"%1\" was interrupted").arg(path)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.Says))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("The file may be incomplete"))) << text.toStdString();
        EXPECT_EQ(f.Form->FileName(), before);
        EXPECT_EQ(f.RowStates(), rowsBefore);
        EXPECT_TRUE(ReadBytes(path) == torn);
        EXPECT_TRUE(ReadBytes(save.Journal) == journal);
        EXPECT_EQ(QFileInfo::exists(save.Copy), hasCopy);
        if (hasCopy) {
            EXPECT_TRUE(ReadBytes(save.Copy) == copy);
        }
    }
}
