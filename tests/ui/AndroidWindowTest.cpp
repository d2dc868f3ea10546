// Android string-resource files in the main window: opened with the Android
// template, validated, saved and saved as; and what the window tells the user
// about files whose content the text model cannot keep.

#include "UiTestSupport.h"

#include "BRK.UI.ValidationLabel.h"
#include "uLangEditor.Dialogs.Template.h"
#include "uLangEditor.Table.h"
#include "uLangEditor.Undo.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

using namespace UiTest;

namespace {

const QString kAndroidTemplate = QStringLiteral("OBLU-English.xml");

QByteArray Crlf(const char *lines)
{
    QByteArray bytes(lines);
    bytes.replace("\n", "\r\n");
    return bytes;
}

// The window with the editor's own Android template (and the desktop one)
// in its data folder.
struct TAndroidFixture : TFormFixture {
    TAndroidFixture()
    {
        TestSupport::WriteBytes(
            Data.Path() + kAndroidTemplate,
            TestSupport::ReadBytes(QStringLiteral(OBLU_SOURCE_DIR "/Data/OBLU-English.xml")));
    }

    // Opens an Android file, the template answered by the scripted dialog.
    QString Open(const QString &name, const QByteArray &bytes)
    {
        const QString path = Files.File(name);
        TestSupport::WriteBytes(path, bytes);
        TemplateDialog.Answers.push_back(kAndroidTemplate);
        Form->OpenDocument(path);
        return path;
    }

    std::vector<TScriptedDialogs::TMessage> Warnings() const
    {
        std::vector<TScriptedDialogs::TMessage> warnings;
        for (const auto &message : Dialogs.Messages) {
            if (message.Icon == QMessageBox::Warning)
                warnings.push_back(message);
        }
        return warnings;
    }
};

// A German translation of the Android template: same keys, some values
// translated, one left empty, the template's build kept.
QByteArray GermanFromTemplate()
{
    QByteArray text = TestSupport::ReadBytes(QStringLiteral(OBLU_SOURCE_DIR "/Data/OBLU-English.xml"));
    const std::pair<const char *, const char *> replacements[] = {
        {">English<", ">Deutsch<"},
        {">OBLU team<", ">A. Zivu<"},
        {">1033<", ">1031<"},
        {">Cancel<", ">Abbrechen<"},
        {">Can\\'t play this file.<", ">Kann diese Datei nicht abspielen.<"},
        {">Pause<", ">Anhalten<"},
        {">Shuffle<", "><"},
    };
    for (const auto &[from, to] : replacements) {
        EXPECT_TRUE(text.contains(from)) << from;
        text.replace(from, to);
    }
    return text;
}

QString Value(TOBLULangEditorForm &form, const char *key)
{
    return form.Localization().ReadString(u"General", QString::fromUtf8(key), QStringLiteral("<missing>"));
}

} // namespace

TEST(AndroidWindow, OpensValidatesSavesAndSavesAsWithTheAndroidTemplate)
{
    TAndroidFixture f;
    // The real template dialog: the one fitting Android template is taken
    // without showing the dialog.
    f.Form->SetTemplateDialog([](QWidget *owner, const QString &fileName, QString &templateName) {
        return TOBLULangEditorDefaultLangForm::Execute(owner, fileName, templateName);
    });
    const QString path = f.Files.File(QStringLiteral("strings.xml"));
    TestSupport::WriteBytes(path, GermanFromTemplate());
    f.Dialogs.OpenAnswers.push_back(path);

    f.Form->acOpen->trigger();

    EXPECT_TRUE(f.Dialogs.ModalDialogs.empty());
    EXPECT_TRUE(f.Dialogs.Messages.empty());
    EXPECT_EQ(f.Form->TemplateName(), kAndroidTemplate);
    EXPECT_EQ(f.Form->CurrentFormat(), TLocalizationFormatAndroid::Instance());
    EXPECT_FALSE(f.Form->Modified());
    EXPECT_TRUE(f.Form->vlLangInformation->isHidden());
    const QStringList rows = f.RowStates();
    EXPECT_EQ(rows.size(), 32); // every string of the template but the four "langInfo_" ones
    for (const char *expected : {"General/Cancel=0", "General/msg_cannot_play=0", "General/play_shuffle=1",
                                 "General/settings_experimental=3", "General/play_next=0"})
        EXPECT_TRUE(rows.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(Value(*f.Form, "msg_loading"), QString::fromUtf8("Loading\u2026"));

    // Save writes the Android file in place.
    f.Form->SetTranslatedValue(f.Form->Table().First(), QStringLiteral("OBLU f\u00FCr Android"));
    ASSERT_TRUE(f.Form->Modified());
    f.Form->acSave->trigger();
    EXPECT_FALSE(f.Form->Modified());
    const QByteArray saved = TestSupport::ReadBytes(path);
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<resources>\r\n"));
    EXPECT_TRUE(saved.endsWith("</resources>"));
    for (const char *line :
         {"    <string name=\"langInfo_Name\">Deutsch</string>\r\n",
          "    <string name=\"langInfo_LangId\">1031</string>\r\n",
          "    <string name=\"Cancel\">Abbrechen</string>\r\n",
          "    <string name=\"msg_cannot_play\">Kann diese Datei nicht abspielen.</string>\r\n",
          "    <string name=\"msg_loading\">Loading\xE2\x80\xA6</string>\r\n"})
        EXPECT_TRUE(saved.contains(line)) << line;
    EXPECT_TRUE(saved.contains(QString::fromUtf8("OBLU f\u00FCr Android").toUtf8()));
    EXPECT_FALSE(saved.contains("play_shuffle")); // empty values are not written
    // The file held the build it was made for among its information
    // strings: it keeps it, stamped with the template's build.
    EXPECT_TRUE(saved.contains("    <string name=\"langInfo_LangId\">1031</string>\r\n"
                               "    <string name=\"langInfo_VersionId\">6000</string>\r\n"));
    // The template's "playlist_summary" («%d tracks, %s»), which the file
    // holds as well, is one the resource compiler refuses: the save says so.
    ASSERT_EQ(f.Warnings().size(), 1u);
    EXPECT_TRUE(f.Warnings()[0].Text.contains(QStringLiteral("\"playlist_summary\"")))
        << f.Warnings()[0].Text.toStdString();
    f.Dialogs.Messages.clear();

    // Reopened, the same rows come back. The file is of the template's build,
    // so stamping it again is no upgrade: no notice, nothing to save.
    f.Dialogs.OpenAnswers.push_back(path);
    f.Form->acOpen->trigger();
    EXPECT_TRUE(f.Dialogs.Messages.empty());
    EXPECT_FALSE(f.Form->Modified());
    EXPECT_EQ(f.RowStates(), rows);
    EXPECT_EQ(Value(*f.Form, "app_title"), QString::fromUtf8("OBLU f\u00FCr Android"));
    EXPECT_TRUE(f.Form->Localization().ExistsSection(u"General"));

    // Save as offers the Android filter and the language's default name.
    const QString copy = f.Files.File(QStringLiteral("copy.xml"));
    f.Dialogs.SaveAnswers.push_back(copy);
    f.Form->acSaveAs->trigger();
    ASSERT_EQ(f.Dialogs.SaveRequests.size(), 1u);
    EXPECT_EQ(f.Dialogs.SaveRequests[0].Filter,
              QStringLiteral("OBLU for Android Localizations (*.xml;)|*.xml;"));
    EXPECT_EQ(f.Dialogs.SaveRequests[0].FileName, QStringLiteral("OBLU-German (Germany).xml"));
    EXPECT_EQ(f.Form->FileName(), copy);
    EXPECT_EQ(TestSupport::ReadBytes(copy), saved);
}

TEST(AndroidWindow, BrokenXmlKeepsWhatWasReadAndSaysWhereReadingStopped)
{
    TAndroidFixture f;
    const QByteArray broken = Crlf("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                   "<resources>\n"
                                   "    <string name=\"Cancel\">Abbrechen</string>\n"
                                   "    <string name=\"OK\">OK</string>\n"
                                   "    <string name=\"play_play\">a < b</string>\n"
                                   "    <string name=\"play_pause\">Anhalten</string>\n"
                                   "</resources>");
    const QString path = f.Open(QStringLiteral("broken.xml"), broken);

    // Where the reader itself stops, for the message.
    TBRKIniFile probe;
    TAndroidImportResult result;
    TLocalizationFormatAndroid::Instance()->Import(probe, path, &result);
    ASSERT_TRUE(result.XmlError);
    EXPECT_EQ(result.ErrorLine, 5);

    const auto warnings = f.Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].Title.startsWith(TOBLULangEditorForm::ProgramCaption()));
    EXPECT_TRUE(warnings[0].Text.contains(
        QStringLiteral("line %1, column %2").arg(result.ErrorLine).arg(result.ErrorColumn)))
        << warnings[0].Text.toStdString();
    EXPECT_TRUE(warnings[0].Text.contains(path));
    // Opened read-only: a save over it would drop the rest of the file.
    EXPECT_TRUE(warnings[0].Text.contains(QStringLiteral("The file is open read-only")));
    EXPECT_TRUE(f.Form->PartialRead().IsPartial());
    EXPECT_FALSE(warnings[0].Text.contains(QStringLiteral("not plain strings")));
    // What came before the break is the document.
    EXPECT_EQ(f.Form->FileName(), path);
    EXPECT_EQ(Value(*f.Form, "Cancel"), QStringLiteral("Abbrechen"));
    EXPECT_EQ(Value(*f.Form, "OK"), QStringLiteral("OK"));
    EXPECT_EQ(Value(*f.Form, "play_pause"), QStringLiteral("<missing>"));
    EXPECT_TRUE(f.RowStates().contains(QStringLiteral("General/play_pause=1")));
}

TEST(AndroidWindow, PluralsAndArraysAreRowsAndWhatCannotBeKeptIsReportedOnce)
{
    TAndroidFixture f;
    const QByteArray withPlurals = Crlf("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                        "<resources>\n"
                                        "    <string name=\"Cancel\">Abbrechen</string>\n"
                                        "    <plurals name=\"playlist_tracks\">\n"
                                        "        <item quantity=\"one\">%d Titel</item>\n"
                                        "        <item quantity=\"other\">%d Titel</item>\n"
                                        "    </plurals>\n"
                                        "    <string-array name=\"settings_themes\">\n"
                                        "        <item>Hell</item>\n"
                                        "    </string-array>\n"
                                        "    <string name=\"OK\">OK</string>\n"
                                        "    <string name=\"ok\">ok</string>\n"
                                        "</resources>");
    f.Open(QStringLiteral("plurals.xml"), withPlurals);

    auto warnings = f.Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].Text.contains(QStringLiteral("A second resource named \"ok\"")))
        << warnings[0].Text.toStdString();
    EXPECT_FALSE(warnings[0].Text.contains(QStringLiteral("line ")));
    EXPECT_EQ(Value(*f.Form, "playlist_tracks[one]"), QStringLiteral("%d Titel"));
    EXPECT_EQ(Value(*f.Form, "settings_themes[00]"), QStringLiteral("Hell"));

    // A file of plain strings only opens without a word.
    f.Dialogs.Messages.clear();
    f.Open(QStringLiteral("plain.xml"), Crlf("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                             "<resources>\n"
                                             "    <string name=\"langInfo_VersionId\">6000</string>\n"
                                             "    <string name=\"OK\">OK</string>\n"
                                             "</resources>"));
    EXPECT_TRUE(f.Dialogs.Messages.empty());
    EXPECT_FALSE(f.Form->Modified());
}

TEST(AndroidWindow, TheDevelopersNoteIsTheRowsHintAndStandsAboveTheEditBox)
{
    TAndroidFixture f;
    const QString notesTemplate = QStringLiteral("Notes-English.xml");
    TestSupport::WriteBytes(f.Data.Path() + notesTemplate,
                            Crlf("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                 "<resources>\n"
                                 "    <string name=\"langInfo_Name\">English</string>\n"
                                 "    <string name=\"langInfo_LangId\">1033</string>\n"
                                 "    <!-- Button that stops <b>all</b> downloads & uploads -->\n"
                                 "    <string name=\"stop_all\">Stop all</string>\n"
                                 "    <string name=\"plain\">Plain</string>\n"
                                 "    <string name=\"own\">Own</string>\n"
                                 "</resources>"));
    const QString path = f.Files.File(QStringLiteral("strings.xml"));
    TestSupport::WriteBytes(path, Crlf("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                       "<resources>\n"
                                       "    <!-- the translator's reminder -->\n"
                                       "    <string name=\"stop_all\">Alle anhalten</string>\n"
                                       "    <string name=\"plain\">Schlicht</string>\n"
                                       "    <!-- the translator's own -->\n"
                                       "    <string name=\"own\">Eigen</string>\n"
                                       "</resources>"));
    f.TemplateDialog.Answers.push_back(notesTemplate);
    f.Form->OpenDocument(path);
    ASSERT_EQ(f.Form->TemplateName(), notesTemplate);

    struct TCase {
        const char *Key;
        const char *Note;    // as the hint shows it: escaped rich text; empty for none
        const char *BoxNote; // the label above the edit box; empty for none
    };
    // The template's note wins over the translation's; a translation's own
    // note shows when the template has none.
    const TCase cases[] = {
        {"stop_all", "<p>Button that stops &lt;b&gt;all&lt;/b&gt; downloads &amp; uploads</p>",
         "Note for translators: Button that stops <b>all</b> downloads & uploads"},
        {"plain", "", ""},
        {"own", "<p>the translator's own</p>", "Note for translators: the translator's own"},
    };
    f.Form->SkipStartUpForTesting();
    f.Form->show(); // laid out, so that rows have places
    TBRKQtUserDialogs qtDialogs;
    BRKSetUserDialogs(&qtDialogs);
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Key);
        const TLangEditorRowPos pos =
            FindTableRow(f.Form->Table(), QStringLiteral("General"), QString::fromUtf8(c.Key));
        ASSERT_TRUE(f.Form->Table().IsValidPos(pos));
        for (int column : {0, 1, 2}) {
            const QModelIndex cell = f.Form->lvEditor->TableModel()->IndexFromPos(pos, column);
            EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), QString::fromUtf8(c.Note)) << column;
        }
        // What the pointer over the translation shows.
        const QModelIndex value = f.Form->lvEditor->TableModel()->IndexFromPos(pos, 2);
        EXPECT_EQ(f.Form->lvEditor->HintAt(f.Form->lvEditor->visualRect(value).center()),
                  QString::fromUtf8(c.Note));

        // The real edit box, looked at while it is open and then cancelled.
        f.Form->lvEditor->FocusRow(pos);
        bool shown = false;
        QString noteText; // empty while the box has no note label
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            shown = true;
            if (const auto *note = box->findChild<QLabel *>(QStringLiteral("lbNote")))
                noteText = note->isVisible() ? note->text() : QStringLiteral("<hidden>");
            qobject_cast<QDialog *>(box)->reject();
        });
        f.Form->miEditInBoxClick();
        EXPECT_TRUE(shown);
        EXPECT_EQ(noteText, QString::fromUtf8(c.BoxNote));
    }
    BRKSetUserDialogs(&f.Dialogs);
    EXPECT_FALSE(f.Form->Modified());
}

// A save writes a string Android's resource compiler refuses as the
// translator has it, and then names it in a warning; a string the compiler
// takes (numbered arguments, marked formatted="false", not translatable)
// saves without a word.
TEST(AndroidWindow, ASaveNamesTheStringsTheResourceCompilerRefuses)
{
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<resources>\n"
                            "    <string name=\"Cancel\">Abbrechen</string>\n"
                            "    <string name=\"play_next\" formatted=\"false\">Weiter</string>\n"
                            "    <string name=\"OK\" translatable=\"false\">OK</string>\n"
                            "</resources>\n";
    struct TCase {
        const char *Key;
        const char *Value;
        bool Refused;
    };
    const TCase cases[] = {
        {"Cancel", "%s von %s", true},
        {"Cancel", "%d%% von %s", true}, // "%%" formats no argument, the other two count
        {"Cancel", "%d%% fertig", false},
        {"Cancel", "%1$s von %2$s", false},
        {"play_next", "%s von %s", false},
        {"OK", "%s %s", false},
    };
    for (const TCase &c : cases) {
        TAndroidFixture f;
        const QString path = f.Open(QStringLiteral("strings.xml"), file);
        f.Dialogs.Messages.clear();
        f.Form->Localization().WriteString(u"General", QString::fromLatin1(c.Key),
                                           QString::fromUtf8(c.Value));
        f.Form->acSave->trigger();
        const QByteArray saved = TestSupport::ReadBytes(path);
        EXPECT_TRUE(saved.contains(QByteArray(">") + c.Value + "</string>")) << c.Key << " " << c.Value;
        EXPECT_FALSE(saved.contains("<string name=\"Cancel\" formatted")) << saved.toStdString();
        const auto warnings = f.Warnings();
        if (!c.Refused) {
            EXPECT_TRUE(warnings.empty()) << c.Key << " " << c.Value;
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u) << c.Value;
        EXPECT_TRUE(warnings[0].Text.contains(path)) << warnings[0].Text.toStdString();
        EXPECT_TRUE(warnings[0].Text.contains(QStringLiteral("\"Cancel\"")))
            << warnings[0].Text.toStdString();
        EXPECT_EQ(warnings[0].Buttons, QMessageBox::Ok);
        // Saved whole all the same: nothing is left to save.
        EXPECT_FALSE(f.Form->Modified());
    }
}
