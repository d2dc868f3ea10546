// The window in the user's language: the same window shows the built-in
// German translation and, for English, the texts of the sources (with their
// plural forms for the texts with a count).

#include "UiTestSupport.h"

#include "BRK.UI.ValidationLabel.h"
#include "uLangEditor.Dialogs.Info.h"
#include "uLangEditor.Dialogs.Template.h"
#include "uLangEditor.Table.h"
#include "uLangEditor.Translations.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTreeWidget>
#include <QUndoCommand>
#include <QUndoStack>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// Switches the application's language for one test and back to English.
struct TLanguage {
    // Found tells whether a translation was loaded. Create this object before the form: the form
    // is then built in the chosen language and destroyed before English returns.
    explicit TLanguage(QLocale::Language language) { Found = LangEditorLoadTranslations(QLocale(language)); }
    // Runs on a failed ASSERT as well, so a broken test does not leave its language to the tests
    // after it.
    ~TLanguage() { LangEditorLoadTranslations(QLocale(QLocale::English)); }
    bool Found = false;
};

// What names the text in a failure message; only Shown is compared.
struct TText {
    const char *What;
    QString Shown;
};

// What the window says about an Android file whose content it cannot keep.
QString AndroidLoss(TFormFixture &f)
{
    const QString path = f.Files.File(QStringLiteral("strings.xml"));
    // The product's own file (it has information strings): it is written in
    // the layout, which has no place for a comment after the resources.
    TestSupport::WriteBytes(path, "<resources><string name=\"langInfo_Name\">x</string>"
                                  "<string name=\"t\">a</string><string name=\"T\">b</string>"
                                  "</resources><!-- after -->");
    TBRKIniFile doc;
    TAndroidImportResult result;
    TLocalizationFormatAndroid::Instance()->Import(doc, path, &result);
    return result.Losses.join(u'\n');
}

// The Edit menu's undo item once a step named "Import" can be undone.
QString UndoItemText(TOBLULangEditorForm &form)
{
    form.UndoStack()->push(new QUndoCommand(QStringLiteral("Import")));
    return form.acUndo->text();
}

// A text of every kind the window shows: menus, actions, the table's
// headers, the validation and progress lines, the dialogs, the format captions, the code
// page list below the window, and Qt's own buttons.
std::vector<TText> WindowTexts(TFormFixture &f)
{
    f.OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
               QStringLiteral("OBLU-English.lng"));
    TOBLULangEditorForm &form = *f.Form;
    const QAbstractItemModel *table = form.lvEditor->model();
    TOBLULangEditorDefaultLangForm templates;
    templates.FillTemplates(QString());
    TOBLULangEditorInfoForm info;
    return {
        {"File menu", form.miFile->title()},
        {"View menu", form.miView->title()},
        {"Open", form.acOpen->text()},
        {"Save as", form.acSaveAs->text()},
        {"Next error", form.acJumpToNextError->text()},
        {"Open recent", form.miOpenRecent->title()},
        {"Key column", table->headerData(0, Qt::Horizontal).toString()},
        {"Translated column", table->headerData(2, Qt::Horizontal).toString()},
        {"Validation line", form.lbValidationWarning->Caption()},
        {"Progress line", form.lbProgress->text()},
        {"Template dialog", templates.windowTitle()},
        {"Format caption", templates.tlLangs->topLevelItem(0)->text(0)},
        {"Information group", info.gbLocalization->title()},
        {"Default code page", info.cbbCodePage->itemText(0)},
        {"Qt's Cancel", QCoreApplication::translate("QPlatformTheme", "Cancel")},
        {"Android losses", AndroidLoss(f)},
        {"More refused entries", RefusedEntriesText(QStringList(21, QStringLiteral("x"))).section(u'\n', -1)},
        {"Undo item", UndoItemText(form)},
    };
}

void ExpectTexts(const std::vector<TText> &shown, const std::vector<QString> &expected)
{
    // Different lengths would make the loop read past the end of a list. ASSERT leaves only this
    // function, and it needs a void return type.
    ASSERT_EQ(shown.size(), expected.size());
    // EXPECT lets the loop run on, so one run reports every text that differs.
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].Shown, expected[i]) << shown[i].What;
}

} // namespace

TEST(Translation, EnglishWindowShowsTheTextsOfTheSources)
{
    TLanguage english(QLocale::English);
    EXPECT_TRUE(english.Found); // only the plural forms of the texts with a count
    TFormFixture f;
    ExpectTexts(WindowTexts(f),
                {
                    QStringLiteral("&File"),
                    QStringLiteral("&View"),
                    QStringLiteral("&Open..."),
                    QStringLiteral("Save as..."),
                    QStringLiteral("Jump to &next error"),
                    QStringLiteral("Open &recent"),
                    QStringLiteral("Key"),
                    QStringLiteral("Translated Value"),
                    QStringLiteral("The localization contains 6 non-translated or deprecated entries"),
                    QStringLiteral("3 of 6 entries translated (50%)"),
                    QStringLiteral("Language Template"),
                    QStringLiteral("OBLU for Windows Localizations"),
                    QStringLiteral("Localization"),
                    QStringLiteral("Default"),
                    QStringLiteral("Cancel"),
                    QStringLiteral("A second resource named \"T\" (names are told apart ignoring case); only "
                                   "the last one is kept.\nA comment after </resources> is not kept."),
                    QStringLiteral("... and 1 more."),
                    QStringLiteral("&Undo Import"),
                });
}

TEST(Translation, GermanWindowShowsGermanTextsAndQtsOwn)
{
    TLanguage german(QLocale::German);
    ASSERT_TRUE(german.Found);
    TFormFixture f;
    ExpectTexts(
        WindowTexts(f),
        {
            QStringLiteral("&Datei"),
            QStringLiteral("&Ansicht"),
            QStringLiteral("Ö&ffnen..."),
            QStringLiteral("Speichern &unter..."),
            QStringLiteral("Zum &nächsten Fehler"),
            QStringLiteral("&Zuletzt geöffnet"),
            QStringLiteral("Schlüssel"),
            QStringLiteral("Übersetzter Wert"),
            QStringLiteral("Die Lokalisierung enthält 6 nicht übersetzte oder veraltete Einträge"),
            QStringLiteral("3 von 6 Einträgen übersetzt (50 %)"),
            QStringLiteral("Sprachvorlage"),
            QStringLiteral("OBLU-für-Windows-Lokalisierungen"),
            QStringLiteral("Lokalisierung"),
            QStringLiteral("Standard"),
            QStringLiteral("Abbrechen"),
            QStringLiteral(
                "Eine zweite Ressource namens „T“ (Groß- und Kleinschreibung zählt bei Namen nicht); "
                "nur die letzte wird übernommen.\nEin Kommentar nach </resources> wird nicht übernommen."),
            QStringLiteral("... und 1 weitere."),
            QStringLiteral("&Rückgängig: Import"),
        });
}

namespace {

// lupdate over the sources into a copy of a translation file: a text added
// to the sources without a translation there shows up as unfinished. Returns
// the sources of the texts left untranslated.
QStringList UntranslatedAfterUpdate(const QString &tsFile, const QStringList &options)
{
    TestSupport::TempDir dir;
    const QString copy = dir.File(QFileInfo(tsFile).fileName());
    const QString sources = QStringLiteral(OBLU_SOURCE_DIR "/");
    EXPECT_TRUE(QFile::copy(sources + tsFile, copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    QStringList arguments{QStringLiteral("-silent"), QStringLiteral("-no-obsolete"),
                          QStringLiteral("-no-recursive"), QStringLiteral("-extensions"),
                          QStringLiteral("cpp")};
    arguments += options;
    for (const char *folder : {"ui", "model", "formats", "core"})
        arguments.append(sources + QString::fromLatin1(folder));
    arguments += {QStringLiteral("-ts"), copy};
    QProcess lupdate;
    lupdate.start(QStringLiteral(OBLU_LUPDATE), arguments);
    EXPECT_TRUE(lupdate.waitForFinished(60000));
    EXPECT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

    QFile file(copy);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader ts(&file);
    QStringList untranslated;
    QString source;
    bool any = false;
    while (!ts.atEnd()) {
        if (ts.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (ts.name() == u"source") {
            source = ts.readElementText();
        } else if (ts.name() == u"translation") {
            any = true;
            const bool unfinished = ts.attributes().value(QStringLiteral("type")) == u"unfinished";
            // A text with plural forms holds them as child elements.
            if (ts.readElementText(QXmlStreamReader::IncludeChildElements).isEmpty() || unfinished)
                untranslated.append(source);
        }
    }
    EXPECT_FALSE(ts.hasError()) << ts.errorString().toStdString();
    EXPECT_TRUE(any) << tsFile.toStdString();
    return untranslated;
}

} // namespace

TEST(Translation, EveryTextOfTheSourcesHasAGermanTranslation)
{
    const QStringList untranslated =
        UntranslatedAfterUpdate(QStringLiteral("ui/translations/oblu-lang-editor_de.ts"), {});
    EXPECT_TRUE(untranslated.isEmpty()) << "Run the update_translations target and translate: "
                                        << untranslated.join(QStringLiteral(" | ")).toStdString();
}

// English needs only the plural forms of the texts with a count; a new one
// without them would say "1 matches found".
TEST(Translation, EveryTextWithACountHasEnglishPluralForms)
{
    const QStringList untranslated = UntranslatedAfterUpdate(
        QStringLiteral("ui/translations/plurals/oblu-lang-editor_en.ts"),
        {QStringLiteral("-pluralonly"), QStringLiteral("-target-language"), QStringLiteral("en")});
    EXPECT_TRUE(untranslated.isEmpty()) << "Refresh the plural forms (ui/CMakeLists.txt says how) and fill: "
                                        << untranslated.join(QStringLiteral(" | ")).toStdString();
}

TEST(Translation, CountsReadAsAPersonReadsThemInEnglishAndGerman)
{
    struct TCase {
        QLocale::Language Language;
        int Count;
        const char *Shown;
    };
    const TCase cases[] = {
        {QLocale::English, 1, "1 match found"},
        {QLocale::English, 0, "0 matches found"},
        {QLocale::English, 2, "2 matches found"},
        {QLocale::German, 1, "1 Treffer gefunden"},
    };
    for (const TCase &c : cases) {
        TLanguage language(c.Language);
        EXPECT_TRUE(language.Found);
        EXPECT_EQ(QCoreApplication::translate("TOBLULangEditorForm", "%n matches found", nullptr, c.Count),
                  QString::fromUtf8(c.Shown));
    }
    TLanguage english(QLocale::English);
    EXPECT_EQ(QCoreApplication::translate("TOBLULangEditorForm",
                                          "The localization contains %n non-translated or deprecated entries",
                                          nullptr, 1),
              QStringLiteral("The localization contains 1 non-translated or deprecated entry"));
}
