// The quality checks in the window: a valid row a check warns of has the
// check's glyph, colour and message as its hint, an error row of an Android
// value says what differs, the view of warnings keeps only those rows,
// "Ignore this check here" exempts one row in the project's settings file,
// and the status bar counts errors and warnings apart.
#include "UiTestSupport.h"

#include "TestSupport.h"
#include "uLangEditor.Dialogs.Main.h"
#include "uLangEditor.Table.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using UiTest::TFormFixture;

// Every entry valid; Cancel is the template's text and Title has a double
// space, the two slips the checks should show.
const QString kGerman = QStringLiteral("[File]\nLangId=1031\nVersionId=5400\n[Common]\nCancel=Cancel\n"
                                       "Title=Der  Titel\n[Main]\nCaption=Hauptfenster\n");

TLangEditorRowPos Find(TFormFixture &f, const char *section, const char *key)
{
    TLangEditorTable &table = f.Form->Table();
    for (TLangEditorRowPos pos = table.First(); table.IsValidPos(pos); pos = table.Next(pos)) {
        if (table.Row(pos).Section == QLatin1String(section) && table.Row(pos).Key == QLatin1String(key))
            return pos;
    }
    return {};
}

QVariant Data(TFormFixture &f, TLangEditorRowPos pos, int role)
{
    auto *model = static_cast<TLangEditorTableModel *>(f.Form->lvEditor->model());
    return model->data(model->IndexFromPos(pos), role);
}

QString GlyphHint(TFormFixture &f, TLangEditorRowPos pos)
{
    f.Form->lvEditor->scrollTo(
        static_cast<TLangEditorTableModel *>(f.Form->lvEditor->model())->IndexFromPos(pos));
    return f.Form->lvEditor->HintAt(f.Form->lvEditor->GlyphRect(pos).center());
}

TEST(ChecksWindow, WarnedRowsShowTheirGlyphColourAndMessageAndAreCountedApart)
{
    TFormFixture f;
    f.OpenWith(QStringLiteral("German.lng"), kGerman, QStringLiteral("OBLU-English.lng"));
    f.ShowActive();
    const TLangEditorRowPos cancel = Find(f, "Common", "Cancel");
    const TLangEditorRowPos title = Find(f, "Common", "Title");
    const TLangEditorRowPos caption = Find(f, "Main", "Caption");
    ASSERT_TRUE(cancel.IsValid() && title.IsValid() && caption.IsValid());
    EXPECT_EQ(f.Form->Table().Row(cancel).State, vsValid);

    const qint64 checkGlyph = CheckWarningImage().cacheKey();
    EXPECT_EQ(Data(f, cancel, Qt::DecorationRole).value<QIcon>().cacheKey(), checkGlyph);
    EXPECT_EQ(Data(f, title, Qt::DecorationRole).value<QIcon>().cacheKey(), checkGlyph);
    EXPECT_NE(Data(f, caption, Qt::DecorationRole).value<QIcon>().cacheKey(), checkGlyph) << "nothing to say";
    EXPECT_EQ(Data(f, cancel, Qt::BackgroundRole).value<QColor>(),
              TLangEditorTableModel::CheckWarningColor(false));
    EXPECT_FALSE(Data(f, caption, Qt::BackgroundRole).isValid());
    EXPECT_EQ(GlyphHint(f, cancel), QStringLiteral("is the same as the template [unchanged]"));
    EXPECT_EQ(GlyphHint(f, title), QStringLiteral("holds a double space [double-space]"));

    // Errors (the template's other entries, not translated) and warnings
    // (the two rows and the template's empty, unused entry) apart, counted
    // once the table is shown.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Form->lbCheckCounts->text(), QStringLiteral("3 errors, 3 warnings"));

    // An edit that removes the slip takes the glyph and the count with it.
    f.Form->SetTranslatedValue(title, QStringLiteral("Der Titel"));
    QCoreApplication::processEvents();
    EXPECT_NE(Data(f, title, Qt::DecorationRole).value<QIcon>().cacheKey(), checkGlyph);
    EXPECT_EQ(f.Form->lbCheckCounts->text(), QStringLiteral("3 errors, 2 warnings"));

    // The view of warnings keeps only the rows they are about.
    f.Form->acShowCheckWarnings->trigger();
    EXPECT_EQ(f.RowStates(), QStringList{QStringLiteral("Common/Cancel=0")});
    f.Form->acShowCheckWarnings->trigger();
    EXPECT_GT(f.RowStates().size(), 3);

    // A count of one reads as one.
    f.Form->SetTranslatedValue(cancel, QStringLiteral("Abbrechen"));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Form->lbCheckCounts->text(), QStringLiteral("3 errors, 1 warning"));
}

TEST(ChecksWindow, IgnoreThisCheckHereWritesTheProjectFileAndTheRowLosesTheWarning)
{
    TFormFixture f;
    const QString file =
        f.OpenWith(QStringLiteral("German.lng"), kGerman, QStringLiteral("OBLU-English.lng"));
    f.ShowActive();
    TLangEditorRowPos cancel = Find(f, "Common", "Cancel");
    f.Form->lvEditor->FocusRow(cancel);
    // The menu offers the command for a row a check warns of.
    emit f.Form->pmEditor->aboutToShow();
    EXPECT_TRUE(f.Form->acIgnoreCheck->isVisible());
    EXPECT_EQ(f.Form->acIgnoreCheck->toolTip(), QStringLiteral("unchanged"));
    f.Form->acIgnoreCheck->trigger();

    const QString settings = QFileInfo(file).dir().filePath(QStringLiteral("oblu-checks.ini"));
    EXPECT_TRUE(TestSupport::ReadBytes(settings).contains("Common\\Cancel=unchanged"))
        << settings.toStdString();
    EXPECT_NE(Data(f, cancel, Qt::DecorationRole).value<QIcon>().cacheKey(), CheckWarningImage().cacheKey());
    // and stays exempt after a refresh, which reads the file again
    f.Form->RefreshTable();
    cancel = Find(f, "Common", "Cancel");
    EXPECT_NE(Data(f, cancel, Qt::DecorationRole).value<QIcon>().cacheKey(), CheckWarningImage().cacheKey());
    f.Form->lvEditor->FocusRow(cancel);
    emit f.Form->pmEditor->aboutToShow();
    EXPECT_FALSE(f.Form->acIgnoreCheck->isVisible());
    // Its shortcut on a row without a warning only beeps.
    const int beeps = f.Dialogs.Beeps;
    f.Form->acIgnoreCheck->trigger();
    EXPECT_EQ(f.Dialogs.Beeps, beeps + 1);
    // The title's double space is still a warning: only Cancel was exempted.
    EXPECT_EQ(f.Form->FocusedRowChecks(), QStringList{}) << "Cancel";
    f.Form->lvEditor->FocusRow(Find(f, "Common", "Title"));
    EXPECT_EQ(f.Form->FocusedRowChecks(), QStringList{QStringLiteral("double-space")});
}

TEST(ChecksWindow, AnAndroidErrorHintSaysWhichArgumentDiffers)
{
    TFormFixture f;
    f.Data.Add(QStringLiteral("Nimbo-English.xml"),
               QStringLiteral("<resources>\n<string name=\"langInfo_LangId\">1033</string>\n"
                              "<string name=\"progress\">%1$s of %2$d files</string>\n</resources>\n"));
    const QString path = f.Files.File(QStringLiteral("values-de/strings.xml"));
    QDir().mkpath(QFileInfo(path).path());
    TestSupport::WriteBytes(path, "<resources>\n<string name=\"langInfo_LangId\">1031</string>\n"
                                  "<string name=\"progress\">%1$s Dateien</string>\n</resources>\n");
    f.TemplateDialog.Answers.push_back(QStringLiteral("Nimbo-English.xml"));
    f.Form->OpenDocument(path);
    f.ShowActive();
    const TLangEditorRowPos progress = Find(f, "General", "progress");
    ASSERT_TRUE(progress.IsValid()) << f.RowStates().join(u' ').toStdString();
    EXPECT_EQ(f.Form->Table().Row(progress).State, vsMacrosDiffer);
    EXPECT_EQ(GlyphHint(f, progress), QStringLiteral("argument %2$d is missing"));
}

// The status bar's figures as a count over the documents themselves gives
// them: the reference for the figures the window keeps per entry.
QString CountedOverTheDocuments(TFormFixture &f, const QString &file)
{
    TLangEditorEntryChecks checks;
    checks.Reset(file, f.Form->Localization(), f.Form->Template());
    int errors = 0;
    int warnings = 0;
    TLangEditorTableHelper::ForEachEntry(
        f.Form->Localization(), f.Form->Template(), [&](const TLangEditorEntryView &entry) {
            if (entry.State != vsValid)
                ++(TLangEditorTableHelper::IsWarning(entry.State) ? warnings : errors);
            else if (checks.Warns(entry.Section, entry.Key, entry.TranslatedValue, entry.DefaultValue,
                                  entry.State))
                ++warnings;
        });
    return QStringLiteral("%1 errors, %2 warnings").arg(errors).arg(warnings);
}

// The figures of the status bar in the same form, whatever their plurals.
QString Shown(TFormFixture &f)
{
    const QStringList figures = f.Form->lbCheckCounts->text().split(u' ');
    return figures.size() == 4 ? QStringLiteral("%1 errors, %2 warnings").arg(figures[0], figures[2])
                               : f.Form->lbCheckCounts->text();
}

TEST(ChecksWindow, TheCountsFollowEachEditOfOneRowWhateverTheTableShows)
{
    TFormFixture f;
    const QString file =
        f.OpenWith(QStringLiteral("German.lng"), kGerman, QStringLiteral("OBLU-English.lng"));
    f.ShowActive();
    QCoreApplication::processEvents();
    // Each edit moves one row between error, warning and neither; some are
    // made while a search hides the other rows, one after a refill.
    const struct {
        const char *Search;
        const char *Section;
        const char *Key;
        const char *Value;
    } edits[] = {
        {"", "Common", "Title", "Der Titel"},           // warning to none
        {"", "Common", "Title", ""},                    // none to error
        {"title", "Common", "Title", "Der  Titel"},     // error to warning, the row alone shown
        {"haupt", "Main", "Caption", "Caption"},        // none to warning (unchanged), others hidden
        {"", "Common", "Cancel", "Abbrechen"},          // warning to none
        {"", "Main", "Caption", "Hauptfenster %s"},     // warning to error (macros)
        {"fenster", "Main", "Caption", "Hauptfenster"}, // error to none
    };
    for (const auto &edit : edits) {
        SCOPED_TRACE(testing::Message() << edit.Section << "/" << edit.Key << " = \"" << edit.Value << "\"");
        f.Form->edSearch->setText(QString::fromUtf8(edit.Search));
        const TLangEditorRowPos pos = Find(f, edit.Section, edit.Key);
        ASSERT_TRUE(pos.IsValid());
        f.Form->SetTranslatedValue(pos, QString::fromUtf8(edit.Value));
        QCoreApplication::processEvents();
        EXPECT_EQ(Shown(f), CountedOverTheDocuments(f, file));
    }
    // A refill counts anew, and a colour scheme changes no figure.
    const QString before = f.Form->lbCheckCounts->text();
    f.Form->edSearch->clear();
    f.Form->RefreshTable();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Form->lbCheckCounts->text(), before);
    f.Form->lvEditor->TableModel()->SetDarkScheme(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Form->lbCheckCounts->text(), before);
    // An exemption takes the row's warning out of the figures.
    f.Form->lvEditor->FocusRow(Find(f, "Common", "Title"));
    f.Form->IgnoreChecksHere();
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(f), CountedOverTheDocuments(f, file));
}

TEST(ChecksWindow, TheSettingsFileIsReadAgainOnceItChanged)
{
    TFormFixture f;
    const QString file =
        f.OpenWith(QStringLiteral("German.lng"), kGerman, QStringLiteral("OBLU-English.lng"));
    const QString settings = QFileInfo(file).dir().filePath(QStringLiteral("oblu-checks.ini"));
    auto warnings = [&] {
        f.Form->RefreshTable();
        QStringList ids;
        for (const TLangEditorCheckFinding &finding :
             f.Form->lvEditor->TableModel()->CheckFindings(f.Form->Table().Row(Find(f, "Common", "Title"))))
            ids.append(finding.Id);
        return ids.join(u',');
    };
    EXPECT_EQ(warnings(), QStringLiteral("double-space"));
    QDateTime stamp = QFileInfo(file).lastModified();
    // Rewritten with another size at the same time, with the same size at
    // a later time, and removed: each refresh after it reads what the file
    // then says.
    const struct {
        const char *Text; // null: no settings file
        int Later;        // seconds after the last time
        const char *Warnings;
    } steps[] = {
        {"[Checks]\nDisable=double-space\n", 10, ""},
        {"[Checks]\nDisable=double-spaces\n", 0, "double-space"},
        {"[Checks]\nDisable=double-space \n", 10, ""},
        {nullptr, 0, "double-space"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.Text ? step.Text : "no file");
        if (!step.Text) {
            ASSERT_TRUE(QFile::remove(settings));
        } else {
            TestSupport::WriteBytes(settings, step.Text);
            // The file's time set, however fast the steps run.
            stamp = stamp.addSecs(step.Later);
            QFile touched(settings);
            ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
            ASSERT_TRUE(touched.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        EXPECT_EQ(warnings(), QString::fromUtf8(step.Warnings));
    }
}

} // namespace
