// The window in the user's language: the same window shows the built-in
// German translation and, for English, exactly the texts of the sources.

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
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// Switches the application's language for one test and back to English.
struct TLanguage {
    explicit TLanguage(QLocale::Language language) { Found = LangEditorLoadTranslations(QLocale(language)); }
    ~TLanguage() { LangEditorLoadTranslations(QLocale(QLocale::English)); }
    bool Found = false;
};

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
    };
}

void ExpectTexts(const std::vector<TText> &shown, const std::vector<QString> &expected)
{
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].Shown, expected[i]) << shown[i].What;
}

} // namespace

TEST(Translation, EnglishWindowShowsTheTextsOfTheSources)
{
    TLanguage english(QLocale::English);
    EXPECT_FALSE(english.Found); // English needs no translation file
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
        });
}

// lupdate over the sources into a copy of the German file: a text added to
// the sources without a German translation shows up as unfinished.
TEST(Translation, EveryTextOfTheSourcesHasAGermanTranslation)
{
    TestSupport::TempDir dir;
    const QString copy = dir.File(QStringLiteral("oblu-lang-editor_de.ts"));
    const QString sources = QStringLiteral(OBLU_SOURCE_DIR "/");
    ASSERT_TRUE(QFile::copy(sources + QStringLiteral("ui/translations/oblu-lang-editor_de.ts"), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    QStringList arguments{QStringLiteral("-silent"), QStringLiteral("-no-obsolete"),
                          QStringLiteral("-no-recursive"), QStringLiteral("-extensions"),
                          QStringLiteral("cpp")};
    for (const char *folder : {"ui", "model", "formats", "core"})
        arguments.append(sources + QString::fromLatin1(folder));
    arguments += {QStringLiteral("-ts"), copy};
    QProcess lupdate;
    lupdate.start(QStringLiteral(OBLU_LUPDATE), arguments);
    ASSERT_TRUE(lupdate.waitForFinished(60000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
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
            if (ts.readElementText().isEmpty() || unfinished)
                untranslated.append(source);
        }
    }
    ASSERT_FALSE(ts.hasError()) << ts.errorString().toStdString();
    EXPECT_TRUE(any);
    EXPECT_TRUE(untranslated.isEmpty()) << "Run the update_translations target and translate: "
                                        << untranslated.join(QStringLiteral(" | ")).toStdString();
}
