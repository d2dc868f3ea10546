// The main window's exchange with translators: the error export, the merge of
// a translated text or CSV file, the Tools menu's name=value import, and the
// menu-item shortcuts that share their keys with the menu bar's access keys.

#include "UiTestSupport.h"

#include "BRK.Utils.FileSystem.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.h"
#include "uLangEditorXliff.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace UiTest;

namespace {

const QString kTemplateName = QStringLiteral("OBLU-Exchange.lng");

// One row of every kind the export must tell apart.
const char *const kTemplate = "[File]\n"
                              "Name=English\n"
                              "VersionId=5400\n"
                              "[Common]\n"
                              "OK=OK\n"
                              "Cancel=Cancel\n"
                              "Parts=One|Two|Three\n"
                              "Gone=\n"
                              "Files=Found %d files\n"
                              "[Main]\n"
                              "Caption=Main window\n"
                              "Title=Title\n";

const char *const kLocalization = "[File]\n"
                                  "Name=Deutsch\n"
                                  "Author=Somebody\n"
                                  "LangId=1031\n"
                                  "VersionId=5400\n"
                                  "[Common]\n"
                                  "OK=OK\n"
                                  "Parts=Eins|Zwei\n"
                                  "Gone=Weg\n"
                                  "Files=%s Dateien\n"
                                  "Extra=Mehr\n"
                                  "[Main]\n"
                                  "Title=Titel\n";

const char *const kRowStates = "Common/Cancel=1 Common/Extra=3 Common/Files=5 Common/Gone=3 Common/OK=0 "
                               "Common/Parts=2 Main/Caption=1 Main/Title=0";

const QString kTextFormatsFilter =
    QStringLiteral("Plain Text (*.txt;)|*.txt;|Comma Separated File (*.csv;)|*.csv;");
const QString kExportFilter =
    kTextFormatsFilter +
    QStringLiteral("|XLIFF, entries to translate (*.xlf;)|*.xlf;|XLIFF, all entries (*.xlf;)|*.xlf;"
                   "|XLIFF 2.0, entries to translate (*.xlf;)|*.xlf;|XLIFF 2.0, all entries (*.xlf;)|*.xlf;");
const QString kImportFilter = kTextFormatsFilter + QStringLiteral("|XLIFF (*.xlf;*.xliff;)|*.xlf;*.xliff;");

// The scripted dialogs, and the filter entry that each file dialog's user
// selects (the entry the dialog started with when none is scripted).
class TFilterDialogs : public TScriptedDialogs {
public:
    std::deque<int> FilterIndexes;

    bool OpenFileName(QWidget *owner, TBRKFileDialogParams &params) override
    {
        return Select(TScriptedDialogs::OpenFileName(owner, params), params);
    }
    bool SaveFileName(QWidget *owner, TBRKFileDialogParams &params) override
    {
        return Select(TScriptedDialogs::SaveFileName(owner, params), params);
    }

private:
    bool Select(bool chosen, TBRKFileDialogParams &params)
    {
        if (chosen && !FilterIndexes.empty()) {
            params.FilterIndex = FilterIndexes.front();
            FilterIndexes.pop_front();
        }
        return chosen;
    }
};

// The window with the exchange template and the half-translated localization
// opened; Dlg answers every dialog.
struct TExchangeFixture : TFormFixture {
    TFilterDialogs Dlg;
    QString Path;

    TExchangeFixture()
    {
        Data.Add(kTemplateName, QString::fromUtf8(kTemplate));
        Path = OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kLocalization), kTemplateName);
    }
    // The window goes before the dialogs it may still talk to.
    ~TExchangeFixture() { Form.reset(); }

    QString Value(const QString &section, const QString &key)
    {
        return Form->Localization().ReadString(section, key, QStringLiteral("<missing>"));
    }
};

QByteArray Utf8Bom(const char *text)
{
    return QByteArray("\xEF\xBB\xBF") + text;
}

} // namespace

TEST(ExchangeCommands, ExportWritesTheFormatTheNameSaysWhateverEntryIsSelected)
{
    const QByteArray plain = Utf8Bom("Common\\Cancel=Cancel\r\n"
                                     "Common\\Parts=One|Two|Three\r\n"
                                     "Main\\Caption=Main window\r\n");
    const QByteArray csv = "\"Common\\Cancel\",\"Cancel\"\r\n"
                           "\"Common\\Parts\",\"One|Two|Three\"\r\n"
                           "\"Main\\Caption\",\"Main window\"\r\n";
    const QByteArray toTranslate = "Common\\Cancel Common\\Parts Main\\Caption";
    const QByteArray all = "Common\\Cancel Common\\Files Common\\OK Common\\Parts Main\\Caption Main\\Title";
    struct TCase {
        const char *Typed;
        int FilterIndex; // 0 text, 1 CSV, 2 XLIFF to translate, 3 XLIFF all, 4 and 5 the same as 2.0
        const char *Written;
        const QByteArray *Bytes; // for XLIFF the names of its units
        bool Xliff;
    };
    // A listed extension keeps the name and decides the format; any other
    // name gets the selected entry's extension.
    const TCase cases[] = {
        {"errors", 0, "errors.txt", &plain, false},
        {"errors", 1, "errors.csv", &csv, false},
        {"errors", 2, "errors.xlf", &toTranslate, true},
        {"errors", 3, "errors.xlf", &all, true},
        {"errors", 4, "errors.xlf", &toTranslate, true},
        {"errors", 5, "errors.xlf", &all, true},
        {"errors.txt", 1, "errors.txt", &plain, false},
        {"errors.CSV", 0, "errors.CSV", &csv, false},
        {"errors.csv", 3, "errors.csv", &csv, false},
        {"errors.txt", 2, "errors.txt", &plain, false},
        {"notes.doc", 1, "notes.doc.csv", &csv, false},
        {"Russian-all.xlf", 0, "Russian-all.xlf", &toTranslate, true},
        {"Russian-all.xlf", 1, "Russian-all.xlf", &toTranslate, true},
        {"Russian-all.xlf", 3, "Russian-all.xlf", &all, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Typed) + " / " + std::to_string(c.FilterIndex));
        TExchangeFixture f;
        ASSERT_EQ(f.RowStates().join(u' '), QString::fromUtf8(kRowStates));
        const QString folder = f.Files.Path() + QStringLiteral("out/");
        QDir().mkpath(folder);
        f.Form->LastPathImport() = QStringLiteral("/remembered/");
        f.Dlg.SaveAnswers.push_back(folder + QString::fromUtf8(c.Typed));
        f.Dlg.FilterIndexes.push_back(c.FilterIndex);

        f.Form->acExportToTextFile->trigger();

        ASSERT_EQ(f.Dlg.SaveRequests.size(), 1u);
        EXPECT_EQ(f.Dlg.SaveRequests[0].Filter, kExportFilter);
        EXPECT_EQ(f.Dlg.SaveRequests[0].InitialFolder, QStringLiteral("/remembered/"));
        const QString written = folder + QString::fromUtf8(c.Written);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QString::fromUtf8(c.Written)});
        if (c.Xliff) {
            QStringList names;
            const TXliffFile file = TXliffFormat::Read(written);
            for (const TXliffUnit &unit : file.Units)
                names.append(unit.ResName);
            EXPECT_EQ(names.join(u' '), QString::fromUtf8(*c.Bytes));
            EXPECT_EQ(file.Version, c.FilterIndex >= 4 ? TXliffVersion::Xliff20 : TXliffVersion::Xliff12);
        } else {
            EXPECT_EQ(TestSupport::ReadBytes(written), *c.Bytes);
        }
        EXPECT_EQ(f.Form->LastPathImport(), PathGetFilePath(folder + QString::fromUtf8(c.Typed)));
        EXPECT_TRUE(f.Dlg.Messages.empty());
        EXPECT_FALSE(f.Form->Modified());
        // Three entries to translate; XLIFF of all entries has a unit per name.
        const qsizetype entries = c.Xliff ? QString::fromUtf8(*c.Bytes).split(u' ').size() : 3;
        EXPECT_EQ(f.Form->statusBar()->currentMessage(), QStringLiteral("%1 entries written to \"%2\"")
                                                             .arg(entries)
                                                             .arg(QDir::toNativeSeparators(written)));
    }
}

TEST(ExchangeCommands, ExportFollowsTheTableAndWithNothingToWriteLeavesTheFileAlone)
{
    TExchangeFixture f;
    const QString existing = f.Files.File(QStringLiteral("errors.txt"));
    TestSupport::WriteBytes(existing, "kept");

    // A search in effect limits the export to the rows it shows.
    f.Form->edSearch->setText(QStringLiteral("Parts"));
    f.Form->RefreshTable();
    f.Dlg.SaveAnswers.push_back(existing);
    f.Form->acExportToTextFile->trigger();
    EXPECT_EQ(TestSupport::ReadBytes(existing), Utf8Bom("Common\\Parts=One|Two|Three\r\n"));

    // Rows that are valid, unused or with other macros are not exported.
    TestSupport::WriteBytes(existing, "kept");
    f.Form->edSearch->setText(QStringLiteral("Files"));
    f.Form->RefreshTable();
    ASSERT_EQ(f.RowStates(), QStringList{QStringLiteral("Common/Files=5")});
    f.Dlg.SaveAnswers.push_back(existing);
    f.Form->acExportToTextFile->trigger();
    EXPECT_EQ(TestSupport::ReadBytes(existing), QByteArray("kept"));
    EXPECT_EQ(
        f.Form->statusBar()->currentMessage(),
        QStringLiteral("No entry to export: \"%1\" was not written").arg(QDir::toNativeSeparators(existing)));
    EXPECT_EQ(f.Form->ExportErrors(existing, TLocalizationFormatCSV::Instance()), 0);
    EXPECT_EQ(TestSupport::ReadBytes(existing), QByteArray("kept"));
    EXPECT_TRUE(f.Dlg.Messages.empty());

    // An output that cannot be created is reported; nothing is written.
    f.Form->edSearch->clear();
    f.Form->RefreshTable();
    f.Dlg.SaveAnswers.push_back(f.Files.File(QStringLiteral("no-such-folder/errors.txt")));
    f.Form->acExportToTextFile->trigger();
    ASSERT_EQ(f.Dlg.Messages.size(), 1u);
    EXPECT_EQ(f.Dlg.Messages[0].Icon, QMessageBox::Critical);
    EXPECT_TRUE(f.Dlg.Messages[0].Text.startsWith(QStringLiteral("Cannot open file \"")));
    EXPECT_FALSE(QFileInfo::exists(f.Files.File(QStringLiteral("no-such-folder"))));
}

TEST(ExchangeCommands, ImportMergesWithOverwriteInTheFormatTheNameOrContentSays)
{
    const QByteArray plain = Utf8Bom("Common\\Cancel=Abbrechen\r\nCommon\\OK=\r\nNew\\Key=Neu\r\n");
    const QByteArray csv =
        "\"Common\\Cancel\",\"Abbrechen\"\r\n\"Common\\OK\",\"\"\r\n\"New\\Key\",\"Neu\"\r\n";
    struct TCase {
        const char *Name;
        const QByteArray *Bytes;
        int FilterIndex; // 0 text, 1 CSV, 2 XLIFF
    };
    // The selected entry never decides: the extension does, and for a name
    // without a known one the first bytes.
    const TCase cases[] = {
        {"translated.txt", &plain, 0}, {"translated.txt", &plain, 1}, {"translated.TXT", &plain, 2},
        {"translated.csv", &csv, 0},   {"translated.csv", &csv, 2},   {"translated.dat", &csv, 0},
        {"translated", &csv, 0},       {"translated.dat", &plain, 1}, {"translated", &plain, 2},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " / " + std::to_string(c.FilterIndex));
        TExchangeFixture f;
        const QString file = f.Files.File(QString::fromUtf8(c.Name));
        TestSupport::WriteBytes(file, *c.Bytes);
        f.Form->LastPathImport() = QStringLiteral("/remembered/");
        f.Dlg.OpenAnswers.push_back(file);
        f.Dlg.FilterIndexes.push_back(c.FilterIndex);

        f.Form->acImportFromTextFile->trigger();

        ASSERT_EQ(f.Dlg.OpenRequests.size(), 1u);
        EXPECT_EQ(f.Dlg.OpenRequests[0].Filter, kImportFilter);
        EXPECT_EQ(f.Dlg.OpenRequests[0].InitialFolder, QStringLiteral("/remembered/"));
        EXPECT_EQ(f.Form->LastPathImport(), f.Files.Path());
        EXPECT_TRUE(f.Dlg.Messages.empty());
        EXPECT_TRUE(f.Form->Modified());
        // An empty value empties the translation; a key the template lacks is added.
        EXPECT_EQ(f.Value(QStringLiteral("Common"), QStringLiteral("Cancel")), QStringLiteral("Abbrechen"));
        EXPECT_EQ(f.Value(QStringLiteral("Common"), QStringLiteral("OK")), QString());
        EXPECT_EQ(f.Value(QStringLiteral("Main"), QStringLiteral("Title")), QStringLiteral("Titel"));
        EXPECT_EQ(f.RowStates().join(u' '),
                  QStringLiteral("Common/Cancel=0 Common/Extra=3 Common/Files=5 Common/Gone=3 Common/OK=1 "
                                 "Common/Parts=2 Main/Caption=1 Main/Title=0 New/Key=3"));
        EXPECT_EQ(f.Form->statusBar()->currentMessage(),
                  QStringLiteral("3 entries read from \"%1\"").arg(QDir::toNativeSeparators(file)));
        // The window then asks before it closes.
        f.Dlg.Answers.push_back(QMessageBox::Cancel);
        EXPECT_FALSE(f.Form->close());
    }
}

TEST(ExchangeCommands, AnXliffFileIsReadAsXliffUnderATextEntry)
{
    const QByteArray xliff = "<xliff version='1.2'><file source-language='en'><body>"
                             "<trans-unit id='a' resname='Common\\Cancel'><source>Cancel</source>"
                             "<target state='translated'>Abbrechen</target></trans-unit>"
                             "</body></file></xliff>";
    struct TCase {
        const char *Name;
        QByteArray Bytes;
        int FilterIndex;
    };
    const TCase cases[] = {
        {"Russian.xlf", xliff, 0},
        {"Russian.XLIFF", xliff, 1},
        {"Russian", QByteArray("\xEF\xBB\xBF\r\n  <?xml version='1.0'?>") + xliff, 0},
        {"Russian.dat", QByteArray("\xFF\xFE", 2) + TestSupport::Utf16LE(QString::fromUtf8(xliff)), 1},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TExchangeFixture f;
        const QString file = f.Files.File(QString::fromUtf8(c.Name));
        TestSupport::WriteBytes(file, c.Bytes);
        f.Dlg.OpenAnswers.push_back(file);
        f.Dlg.FilterIndexes.push_back(c.FilterIndex);

        f.Form->acImportFromTextFile->trigger();

        EXPECT_TRUE(f.Dlg.Messages.empty());
        EXPECT_EQ(f.Value(QStringLiteral("Common"), QStringLiteral("Cancel")), QStringLiteral("Abbrechen"));
        // No line of the XML became an entry.
        QString rows = f.RowStates().join(u' ');
        EXPECT_EQ(rows, QString::fromUtf8(kRowStates)
                            .replace(QStringLiteral("Common/Cancel=1"), QStringLiteral("Common/Cancel=0")));
    }
}

TEST(ExchangeCommands, XliffEntriesExportTheRowsToTranslateOrAllAndImportIntoTheTemplatesEntries)
{
    TExchangeFixture f;
    const QString folder = f.Files.Path();
    f.Dlg.SaveAnswers.push_back(folder + QStringLiteral("errors"));
    f.Dlg.FilterIndexes.push_back(2);
    f.Form->acExportToTextFile->trigger();
    f.Dlg.SaveAnswers.push_back(folder + QStringLiteral("all"));
    f.Dlg.FilterIndexes.push_back(3);
    f.Form->acExportToTextFile->trigger();
    ASSERT_TRUE(f.Dlg.Messages.empty());

    auto names = [](const QString &file) {
        QStringList result;
        for (const TXliffUnit &unit : TXliffFormat::Read(file).Units)
            result.append(unit.ResName + u'=' + unit.Target);
        return result.join(u' ');
    };
    EXPECT_EQ(names(folder + QStringLiteral("errors.xlf")),
              QStringLiteral("Common\\Cancel= Common\\Parts=Eins|Zwei Main\\Caption="));
    EXPECT_EQ(names(folder + QStringLiteral("all.xlf")),
              QStringLiteral("Common\\Cancel= Common\\Files=%s Dateien Common\\OK=OK Common\\Parts=Eins|Zwei "
                             "Main\\Caption= Main\\Title=Titel"));
    const TXliffFile all = TXliffFormat::Read(folder + QStringLiteral("all.xlf"));
    EXPECT_EQ(all.TargetLanguage, u"de-DE");
    EXPECT_EQ(all.Original, u"German.lng");

    // Translated in a tool and read back: only entries of the template.
    const QString translated = folder + QStringLiteral("translated.xlf");
    TestSupport::WriteBytes(translated,
                            "<xliff version='1.2'><file source-language='en'><body>"
                            "<trans-unit id='a' resname='Common\\Cancel'><source>Cancel</source>"
                            "<target>Abbrechen</target></trans-unit>"
                            "<trans-unit id='b' resname='Common\\Extra'><source/><target>Noch mehr</target>"
                            "</trans-unit>"
                            "<trans-unit id='c' resname='New\\Key'><source/><target>Neu</target></trans-unit>"
                            "</body></file></xliff>");
    f.Dlg.OpenAnswers.push_back(translated);
    f.Dlg.FilterIndexes.push_back(2);
    f.Form->acImportFromTextFile->trigger();
    ASSERT_TRUE(f.Dlg.Messages.empty());
    EXPECT_TRUE(f.Form->Modified());
    EXPECT_EQ(f.Value(QStringLiteral("Common"), QStringLiteral("Cancel")), QStringLiteral("Abbrechen"));
    EXPECT_EQ(f.Value(QStringLiteral("Common"), QStringLiteral("Extra")), QStringLiteral("Mehr"));
    EXPECT_EQ(f.Value(QStringLiteral("New"), QStringLiteral("Key")), QStringLiteral("<missing>"));

    // A broken file is reported and changes nothing.
    f.Form->SetModified(false);
    TestSupport::WriteBytes(translated, "<xliff><file>");
    f.Dlg.OpenAnswers.push_back(translated);
    f.Dlg.FilterIndexes.push_back(2);
    f.Form->acImportFromTextFile->trigger();
    ASSERT_EQ(f.Dlg.Messages.size(), 1u);
    EXPECT_TRUE(f.Dlg.Messages[0].Text.contains(QStringLiteral("not well-formed XML")));
    EXPECT_FALSE(f.Form->Modified());
}

TEST(ExchangeCommands, AFileThatCannotBeOpenedIsReportedAndChangesNothing)
{
    struct TCase {
        const char *Command;
        int FilterIndex; // -1: the Tools menu's import
    };
    for (const char *name : {"missing.txt", "folder.txt"}) {
        for (const TCase c : {TCase{"text file, plain", 0}, TCase{"text file, csv", 1}, TCase{"tools", -1}}) {
            SCOPED_TRACE(std::string(name) + " / " + c.Command);
            TExchangeFixture f;
            QDir(f.Files.Path()).mkdir(QStringLiteral("folder.txt"));
            const QString file = f.Files.File(QString::fromUtf8(name));
            const QStringList rowsBefore = f.RowStates();
            f.Dlg.OpenAnswers.push_back(file);
            if (c.FilterIndex >= 0) {
                f.Dlg.FilterIndexes.push_back(c.FilterIndex);
                f.Form->acImportFromTextFile->trigger();
            } else {
                f.Form->miImportTranslatedValues->trigger();
            }

            ASSERT_EQ(f.Dlg.Messages.size(), 1u);
            EXPECT_EQ(f.Dlg.Messages[0].Icon, QMessageBox::Critical);
            EXPECT_TRUE(
                f.Dlg.Messages[0].Text.startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(file)))
                << f.Dlg.Messages[0].Text.toStdString();
            EXPECT_FALSE(f.Form->Modified());
            EXPECT_FALSE(f.Form->Localization().Modified());
            EXPECT_EQ(f.RowStates(), rowsBefore);
            EXPECT_EQ(f.Value(QStringLiteral("Common"), QStringLiteral("OK")), QStringLiteral("OK"));
        }
    }
}

TEST(ExchangeCommands, ToolsImportWritesNameValueLinesAtTheirLastDelimiter)
{
    TExchangeFixture f;
    const QString file = f.Files.File(QStringLiteral("values.txt"));
    TestSupport::WriteBytes(file, Utf8Bom("Common\\Cancel=Abbrechen\r\n"
                                          "Common\\Msg=a=b\r\n"
                                          "Main\\Title=\r\n"
                                          "a=b\r\n"
                                          "x\\y\\z=tief\r\n"
                                          "Common\\Gr\xC3\xBC\xC3\x9F"
                                          "e= Hallo \r\n"));
    f.Form->LastPathImport() = QStringLiteral("/remembered/");
    f.Dlg.OpenAnswers.push_back(file);

    f.Form->miImportTranslatedValues->trigger();

    ASSERT_EQ(f.Dlg.OpenRequests.size(), 1u);
    EXPECT_EQ(f.Dlg.OpenRequests[0].Filter, QStringLiteral("Text Files (*.txt;)|*.txt;"));
    EXPECT_TRUE(f.Dlg.OpenRequests[0].InitialFolder.isEmpty());
    EXPECT_EQ(f.Form->LastPathImport(), QStringLiteral("/remembered/"));
    EXPECT_TRUE(f.Form->Modified());
    EXPECT_EQ(f.Value(QStringLiteral("Common"), QStringLiteral("Cancel")), QStringLiteral("Abbrechen"));
    EXPECT_EQ(f.Value(QStringLiteral("Common"), QStringLiteral("Msg")), QStringLiteral("a=b"));
    EXPECT_EQ(f.Value(QStringLiteral("Main"), QStringLiteral("Title")), QString());
    EXPECT_EQ(f.Value(QStringLiteral("x\\y"), QStringLiteral("z")), QStringLiteral("tief"));
    EXPECT_EQ(f.Value(QStringLiteral("Common"), QString::fromUtf8("Grüße")), QStringLiteral(" Hallo "));
    EXPECT_EQ(f.Form->Localization().SectionCount(), 4); // File, Common, Main, x\y; "a=b" passed over
    EXPECT_TRUE(f.RowStates().contains(QStringLiteral("Common/Cancel=0")));
    EXPECT_TRUE(f.RowStates().contains(QStringLiteral("Main/Title=1")));

    // The next run starts with the file chosen last, still without a folder.
    f.Dlg.OpenAnswers.push_back(std::nullopt);
    f.Form->miImportTranslatedValues->trigger();
    ASSERT_EQ(f.Dlg.OpenRequests.size(), 2u);
    EXPECT_EQ(f.Dlg.OpenRequests[1].FileName, file);
    EXPECT_TRUE(f.Dlg.OpenRequests[1].InitialFolder.isEmpty());
}

namespace {

// Presses a key as the keyboard does: the shortcut check first, then the key
// press to the widget with the focus.
void PressAlt(TOBLULangEditorForm &form, Qt::Key key)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
    QTest::keyClick(target, key, Qt::AltModifier);
    QApplication::processEvents();
}

// The popup menu that a key opened, closed again; nullptr when none opened.
QWidget *TakePopup()
{
    QWidget *popup = QApplication::activePopupWidget();
    if (popup)
        popup->close();
    QApplication::processEvents();
    return popup;
}

} // namespace

TEST(ExchangeCommands, MenuItemShortcutsWinOverTheMenuBarsAccessKeys)
{
    TExchangeFixture f;
    TOBLULangEditorForm &form = *f.Form;
    f.ShowActive();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.pnlSearch->show();
    form.edSearch->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), form.edSearch);

    // Alt+E runs the export, also with the search box focused, which types nothing.
    f.Dlg.SaveAnswers.push_back(std::nullopt);
    PressAlt(form, Qt::Key_E);
    EXPECT_EQ(f.Dlg.SaveRequests.size(), 1u);
    EXPECT_EQ(TakePopup(), nullptr);
    EXPECT_TRUE(form.edSearch->text().isEmpty());

    // Alt+F opens the File menu while the Tools menu is hidden ...
    PressAlt(form, Qt::Key_F);
    EXPECT_TRUE(f.Dlg.OpenRequests.empty());
    EXPECT_EQ(TakePopup(), form.miFile);

    // ... and runs the Tools menu's import once that menu is shown.
    form.miTools->menuAction()->setVisible(true);
    f.Dlg.OpenAnswers.push_back(std::nullopt);
    PressAlt(form, Qt::Key_F);
    ASSERT_EQ(f.Dlg.OpenRequests.size(), 1u);
    EXPECT_EQ(f.Dlg.OpenRequests[0].Filter, QStringLiteral("Text Files (*.txt;)|*.txt;"));
    EXPECT_EQ(TakePopup(), nullptr);

    // A command that cannot be chosen leaves the key to its menu.
    form.acExportToTextFile->setEnabled(false);
    PressAlt(form, Qt::Key_E);
    EXPECT_EQ(f.Dlg.SaveRequests.size(), 1u);
    EXPECT_EQ(TakePopup(), form.miEdit);

    // Alt+I, no access key, was never in question; the captions stay.
    f.Dlg.OpenAnswers.push_back(std::nullopt);
    PressAlt(form, Qt::Key_I);
    EXPECT_EQ(f.Dlg.OpenRequests.size(), 2u);
    EXPECT_EQ(form.miEdit->title(), QStringLiteral("&Edit"));
    EXPECT_EQ(form.miFile->title(), QStringLiteral("&File"));
    EXPECT_TRUE(form.edSearch->text().isEmpty());
}

// A cell with line breaks (a spreadsheet's Alt+Enter) and a key that begins
// with "[" used to become lines and headers of their own: on reload every
// later key of Common had moved. The window now warns, naming the entries the
// document cannot hold, and applies the rest; values keep their breaks as
// backslash n.
TEST(ExchangeCommands, ImportsNameTheEntriesTheDocumentRefusesAndApplyTheRest)
{
    struct TCase {
        const char *Name;
        QByteArray Bytes;
        bool Tools;
    };
    const TCase cases[] = {
        {"csv", "\"Common\\Cancel\",\"Ab\nbrechen\"\r\n\"Common\\[A\",\"x\"\r\n\"Main\\Title\",\"Neu\"\r\n",
         false},
        {"tools", Utf8Bom("Common\\Cancel=Abbrechen\r\nCommon\\[A=x\r\nMain\\Title=Neu\r\n"), true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TExchangeFixture f;
        const QString file =
            f.Files.File(c.Tools ? QStringLiteral("translated.txt") : QStringLiteral("translated.csv"));
        TestSupport::WriteBytes(file, c.Bytes);
        f.Dlg.OpenAnswers.push_back(file);
        f.Dlg.FilterIndexes.push_back(1);
        if (c.Tools)
            f.Form->miImportTranslatedValues->trigger();
        else
            f.Form->acImportFromTextFile->trigger();

        ASSERT_EQ(f.Dlg.Messages.size(), 1u);
        EXPECT_EQ(f.Dlg.Messages[0].Icon, QMessageBox::Warning);
        EXPECT_TRUE(f.Dlg.Messages[0].Text.contains(QStringLiteral("\"Common\\[A\"")))
            << f.Dlg.Messages[0].Text.toStdString();
        EXPECT_EQ(f.Value(QStringLiteral("Main"), QStringLiteral("Title")), QStringLiteral("Neu"));
        EXPECT_EQ(f.Value(QStringLiteral("Common"), QStringLiteral("Cancel")),
                  c.Tools ? QStringLiteral("Abbrechen") : QStringLiteral("Ab\\nbrechen"));

        // Saved and read back, the document is the one that was saved.
        f.Form->acSave->trigger();
        TLangIniFile reloaded;
        TLocalizationFormatWindows::Instance()->Import(reloaded, f.Path);
        EXPECT_TRUE(reloaded.Equals(f.Form->Localization()));
        EXPECT_EQ(reloaded.SectionCount(), 3);
    }
}

// "Main\Key²=Hoch zwei" through the Tools import rewrote the "Key2=" line:
// names that differ in more than letter case are other entries.
TEST(ExchangeCommands, ToolsImportKeepsKeysThatDifferInMoreThanCase)
{
    TExchangeFixture f;
    const QString file = f.Files.File(QStringLiteral("values.txt"));
    TestSupport::WriteBytes(file, Utf8Bom("Main\\Key2=Zwei\r\nMain\\Key\xC2\xB2=Hoch zwei\r\n"
                                          "Main\\\xEF\xBC\xB4itle=Breit\r\n"));
    f.Dlg.OpenAnswers.push_back(file);
    f.Form->miImportTranslatedValues->trigger();
    EXPECT_EQ(f.Value(QStringLiteral("Main"), QStringLiteral("Key2")), QStringLiteral("Zwei"));
    EXPECT_EQ(f.Value(QStringLiteral("Main"), QString::fromUtf8("Key\xC2\xB2")), QStringLiteral("Hoch zwei"));
    EXPECT_EQ(f.Value(QStringLiteral("Main"), QStringLiteral("Title")), QStringLiteral("Titel"));
    const QStringList rows = f.RowStates();
    EXPECT_TRUE(rows.contains(QStringLiteral("Main/Key2=3")));
    EXPECT_TRUE(rows.contains(QString::fromUtf8("Main/Key\xC2\xB2=3")));
}

// A UTF-8 mark followed by a UTF-16 mark loads as an empty document: the
// window says so before it shows it, as saving would empty the file.
TEST(ExchangeCommands, OpeningAFileWhoseContentGivesNoEntryWarns)
{
    TExchangeFixture f;
    const QString file = f.Files.File(QStringLiteral("Mixed.lng"));
    const QString text = QString::fromUtf8(kLocalization);
    TestSupport::WriteBytes(file,
                            QByteArray("\xEF\xBB\xBF\xFF\xFE") +
                                QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
    f.TemplateDialog.Answers.push_back(kTemplateName);
    f.Form->OpenDocument(file);
    // The warning comes first, before the notice that the empty document was
    // upgraded.
    ASSERT_GE(f.Dlg.Messages.size(), 1u);
    EXPECT_EQ(f.Dlg.Messages[0].Icon, QMessageBox::Warning);
    EXPECT_TRUE(f.Dlg.Messages[0].Text.contains(QStringLiteral("no entry could be read")))
        << f.Dlg.Messages[0].Text.toStdString();
}
