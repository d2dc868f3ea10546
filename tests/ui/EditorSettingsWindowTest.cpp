// The window and its settings file across restarts: what the first start
// leaves, the last project reopened, the invalid-only option and the column
// layout remembered, and the remembered things that no longer fit.

#include "UiTestSupport.h"

#include "BRK.FileFormats.INI.h"
#include "uLangEditor.Table.h"
#include "uLangEditor.WindowPlacement.h"
#include "uLangEditorFormats.h"
#include "uLangEditorSettings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>

#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// Shows the window and lets its start-up (LoadSettings) run.
void Start(TFormFixture &f)
{
    f.Form->show();
    // Showing the window only queues work; running the event loop once here lets the start-up
    // finish before the test looks at its results. Answers for the dialogs it asks must therefore
    // be queued before Start is called.
    QApplication::processEvents();
}

// Decodes the raw bytes itself instead of loading them through TBRKIniFile, so that the encoding,
// the CRLF line ends and the order of sections are under test too.
QString SettingsText(const TFormFixture &f)
{
    const QByteArray bytes = TestSupport::ReadBytes(f.SettingsFile());
    // Without the FF FE mark the bytes are not decoded. The marker text returned instead makes a
    // comparison with the expected content fail with a readable reason.
    if (!bytes.startsWith("\xFF\xFE"))
        return QStringLiteral("<no UTF-16LE file>");
    // Skips the two mark bytes and halves the rest, as a QChar holds two bytes. The cast takes the
    // file's little-endian order as the machine's own.
    return QString(reinterpret_cast<const QChar *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

// The section the window leaves about its own place.
QString WindowSection(const QRect &normal, bool maximized)
{
    // The position and size are those of the window when not maximised, and the flag is written as
    // 1 or 0. Callers compare this with the end of the file, so the section has to be the last
    // one, closed by its empty line.
    return QStringLiteral("[Window]\r\nLeft=%1\r\nTop=%2\r\nWidth=%3\r\nHeight=%4\r\nMaximized=%5\r\n\r\n")
        .arg(normal.left())
        .arg(normal.top())
        .arg(normal.width())
        .arg(normal.height())
        .arg(maximized ? 1 : 0);
}

// Saves through TBRKIniFile, so tests can give plain text with bare line feeds. A failing ASSERT
// leaves only this helper: the calling test goes on, with the failure recorded.
void WriteSettings(const TFormFixture &f, const QString &text)
{
    TBRKIniFile doc;
    doc.LoadFromText(text);
    ASSERT_TRUE(doc.SaveToFile(f.SettingsFile(), nullptr));
}

} // namespace

TEST(EditorSettingsWindow, FirstStartLeavesGeneralAndTheColumnLayout)
{
    TFormFixture f;
    // The test is about a first start, so a settings file left by anything else would make it
    // meaningless.
    ASSERT_FALSE(QFile::exists(f.SettingsFile()));
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
    Start(f);
    ASSERT_EQ(f.TemplateDialog.Calls.size(), 1u); // a new document was started
    EXPECT_TRUE(f.TemplateDialog.Calls[0].FileName.isEmpty());
    // Read while the window still exists: the next step destroys it, and the expected [Window]
    // section needs these numbers.
    const QRect normal = f.Form->normalGeometry();

    // Destroying the window is what writes the settings. The fixture outlives it, so the file can
    // be read afterwards.
    f.Form.reset();

    // No project was saved, so there is no "LastProject"; the columns are
    // as designed: Key 200, Default Value 350, Translated Value 350. The
    // window's own place comes after the specified sections.
    EXPECT_EQ(SettingsText(f),
              QStringLiteral("[General]\r\n"
                             "ShowInvalidValuesOnly=0\r\n"
                             "DefaultLanguage=OBLU-English.lng\r\n"
                             "LastPathImport=\r\n"
                             "LastPathOpen=\r\n"
                             "\r\n"
                             "[UI]\r\n"
                             "Table.ColumnsData=00ffffff01c80001ffffff015e0102ffffff015e01\r\n"
                             "\r\n") +
                  WindowSection(normal, false));
}

TEST(EditorSettingsWindow, TheLastProjectIsReopenedWithItsTemplateWithoutAsking)
{
    TFormFixture f;
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
    Start(f);
    const QString path = f.OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
                                    QStringLiteral("OBLU-English.lng"));
    // Both accessors return references, so the test sets the remembered folders directly instead
    // of going through file dialogs.
    f.Form->LastPathOpen() = f.Files.Path();
    f.Form->LastPathImport() = QStringLiteral("/imports/");
    const QStringList rows = f.RowStates();
    // The number of questions so far is the baseline. The restarted window must not add to it,
    // however many the steps above needed.
    const size_t asked = f.TemplateDialog.Calls.size();

    f.Restart();
    // No further template answer is queued for this start, because the remembered template has to
    // be used without a question.
    Start(f);

    EXPECT_EQ(f.TemplateDialog.Calls.size(), asked);
    EXPECT_EQ(f.Form->FileName(), path);
    EXPECT_EQ(f.Form->TemplateName(), QStringLiteral("OBLU-English.lng"));
    EXPECT_EQ(f.Form->CurrentFormat(), TLocalizationFormatWindows::Instance());
    EXPECT_EQ(f.RowStates(), rows);
    EXPECT_FALSE(f.Form->Modified());
    EXPECT_EQ(f.Form->LastPathOpen(), f.Files.Path());
    EXPECT_EQ(f.Form->LastPathImport(), QStringLiteral("/imports/"));
    EXPECT_EQ(f.Terminated, 0);
}

TEST(EditorSettingsWindow, InvalidOnlyAndAColumnWidthSurviveARestart)
{
    TFormFixture f;
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
    Start(f);
    f.OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
               QStringLiteral("OBLU-English.lng"));
    f.Form->acShowInvalidOnly->trigger();
    // Triggering toggles the option, so this makes sure it went on; had it started out on, the
    // restart would be checked with the wrong state.
    ASSERT_TRUE(f.Form->acShowInvalidOnly->isChecked());
    // The last column reaches the table's edge, so the width a user sets is
    // that of the columns before it.
    f.Form->lvEditor->header()->resizeSection(1, 421);

    f.Restart();
    // No template answer is needed: the project opened above has a file name and is reopened with
    // its template.
    Start(f);

    EXPECT_TRUE(f.Form->acShowInvalidOnly->isChecked());
    EXPECT_EQ(f.RowStates().join(u' '), QStringLiteral("Common/Cancel=1 Common/Empty=3 Common/Obsolete=3 "
                                                       "Extra/Key=3 Main/Caption=1 Main/Files=5"));
    // The restart came back on a screen too small for 200 + 421 + 350: the
    // narrowed columns are not what is remembered, and room brings them back.
    f.Form->resize(1200, 700);
    // Lets the layout react to the new size before the section widths are read.
    QApplication::processEvents();
    QHeaderView *header = f.Form->lvEditor->header();
    EXPECT_EQ(header->sectionSize(1), 421);
    EXPECT_EQ(header->sectionSize(0), 200);
    // The right edge of the last column must meet the header's edge. With 200 + 421 = 621 pixels
    // before it, the column takes the header's width less 621.
    EXPECT_EQ(header->sectionViewportPosition(2) + header->sectionSize(2), header->width());
}

TEST(EditorSettingsWindow, ARememberedProjectThatCannotBeReopenedStartsANewDocument)
{
    struct TCase {
        const char *Name;
        QString Project; // relative to the fixture's files folder
    };
    const TCase cases[] = {
        {"file gone", QStringLiteral("Gone.lng")},
        {"no format for the extension", QStringLiteral("German.txt")},
        {"a folder", QStringLiteral("Folder.lng")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new fixture per case gives each its own folders and settings file, so nothing
        // remembered by one case reaches the next.
        TFormFixture f;
        // This file has usable content and the folder below has a usable extension, so in both
        // cases just one thing stands in the way of reopening.
        WriteLng(f.Files.File(QStringLiteral("German.txt")), QString::fromUtf8(kHalfGerman));
        QDir(f.Files.Path()).mkdir(QStringLiteral("Folder.lng"));
        WriteSettings(f, QStringLiteral("[General]\nDefaultLanguage=OBLU-English.lng\nLastProject=%1\n")
                             .arg(f.Files.File(c.Project)));
        f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));

        Start(f);

        ASSERT_EQ(f.TemplateDialog.Calls.size(), 1u);
        // An empty file name in the request marks the question for a new document; for an existing
        // project the dialog is given its path.
        EXPECT_TRUE(f.TemplateDialog.Calls[0].FileName.isEmpty());
        EXPECT_TRUE(f.Form->FileName().isEmpty());
        EXPECT_TRUE(f.Dialogs.Messages.empty());
        f.Form.reset();
        // The entry is dropped when the window goes, so the next start does not try the same
        // project again. The file is read after the reset because that is when it is written.
        EXPECT_FALSE(SettingsText(f).contains(QStringLiteral("LastProject")));
    }
}

TEST(EditorSettingsWindow, ATemplateThatDoesNotFitTheProjectIsChosenAgain)
{
    struct TCase {
        const char *DefaultLanguage;
        // Whether the start is expected to ask for a template.
        bool Asked;
    };
    const TCase cases[] = {
        {"OBLU-English.lng", false},
        {"OBLU-Gone.lng", true},    // no longer in the data folder
        {"", true},                 // no template remembered
        {"OBLU-Android.xml", true}, // another format than the file's
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.DefaultLanguage);
        for (const bool cancel : {false, true}) {
            // Where no question is expected there is nothing to cancel, so that case runs once and
            // the other three twice: seven runs in all.
            if (!c.Asked && cancel)
                continue;
            SCOPED_TRACE(cancel ? "cancelled" : "chosen");
            TFormFixture f;
            // The Android template has to exist in the data folder. Otherwise its case would
            // repeat the one of the missing template instead of testing the wrong format.
            TestSupport::WriteBytes(f.Data.Path() + QStringLiteral("OBLU-Android.xml"),
                                    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources/>\n");
            const QString path = f.Files.File(QStringLiteral("German.lng"));
            WriteLng(path, QString::fromUtf8(kHalfGerman));
            WriteSettings(f, QStringLiteral("[General]\nDefaultLanguage=%1\nLastProject=%2\n")
                                 .arg(QString::fromUtf8(c.DefaultLanguage), path));
            // An empty optional stands for a cancelled dialog. Nothing is queued when no question
            // is expected.
            if (c.Asked)
                f.TemplateDialog.Answers.push_back(
                    cancel ? std::nullopt : std::optional(QStringLiteral("OBLU-English.lng")));

            Start(f);

            ASSERT_EQ(f.TemplateDialog.Calls.size(), c.Asked ? 1u : 0u);
            if (c.Asked) {
                EXPECT_EQ(f.TemplateDialog.Calls[0].FileName, path);
            }
            // Cancelling ends the program and leaves no project open, unlike a project that cannot
            // be reopened, which gives way to a new document.
            EXPECT_EQ(f.Terminated, cancel ? 1 : 0);
            EXPECT_EQ(f.Form->FileName(), cancel ? QString() : path);
            if (!cancel) {
                EXPECT_EQ(f.Form->TemplateName(), QStringLiteral("OBLU-English.lng"));
                EXPECT_EQ(f.Form->Localization().VersionId(), 5400);
                EXPECT_FALSE(f.Form->Modified());
            }
        }
    }
}

TEST(EditorSettingsWindow, OtherSectionsAndAColumnOrderAreKeptAndGeneralMovesBehind)
{
    TFormFixture f;
    // Translated Value shown first, Default Value hidden (width kept).
    WriteSettings(f, QStringLiteral("[General]\nShowInvalidValuesOnly=0\n"
                                    "[FolderBrowser]\nWindowRect=10,20,410,320\nWindowMaximized=0\n"
                                    "[FolderBrowser.MRU]\nExportFolder=/home/user/exports\n"
                                    "[UI]\nTable.ColumnsData=01ffffff01c80002ffffff00400100ffffff01a401\n"));
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
    Start(f);

    QHeaderView *header = f.Form->lvEditor->header();
    // logicalIndex takes a position on screen and returns the column shown there: column 2 comes
    // first, then column 0.
    EXPECT_EQ(header->logicalIndex(0), 2);
    EXPECT_EQ(header->logicalIndex(1), 0);
    // Qt reports size 0 for a hidden section, so its kept width cannot be read here. It shows in
    // the saved ColumnsData, which must come back unchanged.
    EXPECT_TRUE(header->isSectionHidden(1));
    EXPECT_EQ(header->sectionSize(2), 420);
    const QRect normal = f.Form->normalGeometry();

    f.Form.reset();
    // [General] was first in the file and now follows [UI], while the sections the window does not
    // own keep their order and content. [Window] still comes last.
    EXPECT_EQ(SettingsText(f),
              QStringLiteral("[FolderBrowser]\r\nWindowRect=10,20,410,320\r\nWindowMaximized=0\r\n\r\n"
                             "[FolderBrowser.MRU]\r\nExportFolder=/home/user/exports\r\n\r\n"
                             "[UI]\r\n"
                             "Table.ColumnsData=01ffffff01c80002ffffff00400100ffffff01a401\r\n\r\n"
                             "[General]\r\nShowInvalidValuesOnly=0\r\n"
                             "DefaultLanguage=OBLU-English.lng\r\n"
                             "LastPathImport=\r\nLastPathOpen=\r\n\r\n") +
                  WindowSection(normal, false));
}

TEST(EditorSettingsWindow, SettingsThatCannotBeWrittenAreNotReported)
{
    TFormFixture f;
    // A folder cannot be made below a plain file, whoever runs the test.
    const QString blocker = f.Files.File(QStringLiteral("plain-file"));
    TestSupport::WriteBytes(blocker, "x");
    // Set after the fixture is built and before the start, so that both loading and saving use the
    // path that cannot exist.
    SetEditorSettingsFileForTesting(blocker + QStringLiteral("/settings/oblu-lang-editor.ini"));
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
    Start(f);

    f.Form.reset();

    EXPECT_TRUE(f.Dialogs.Messages.empty());
    // The plain file must still be there with its one byte, neither replaced by a folder nor
    // written to.
    EXPECT_EQ(TestSupport::ReadBytes(blocker), QByteArray("x"));
}

TEST(EditorSettingsWindow, AWindowWhoseStartUpNeverRanWritesNothing)
{
    TFormFixture f;
    WriteSettings(f, QStringLiteral("[General]\nLastProject=/somewhere/German.lng\n"));
    // Compared as raw bytes, so even a rewrite with the same entries in another form would be
    // noticed.
    const QByteArray before = TestSupport::ReadBytes(f.SettingsFile());
    // Gives the window a document without showing it, so its settings were never loaded. Writing
    // them on destruction would wipe out the remembered LastProject.
    f.NewWith(QStringLiteral("OBLU-English.lng"));

    f.Form.reset();

    EXPECT_EQ(TestSupport::ReadBytes(f.SettingsFile()), before);
}

TEST(EditorSettingsWindow, TheWindowComesBackWhereAndAsItWas)
{
    struct TCase {
        const char *Name;
        QRect Normal;
        bool Maximized;
    };
    const TCase cases[] = {
        {"normal", QRect(30, 40, 720, 520), false},
        {"maximised", QRect(50, 60, 700, 500), true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TFormFixture f;
        f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
        Start(f);
        // Set before maximising, so that this becomes the normal geometry the window returns to.
        f.Form->setGeometry(c.Normal);
        if (c.Maximized)
            f.Form->showMaximized();
        QApplication::processEvents();
        ASSERT_EQ(f.Form->isMaximized(), c.Maximized);

        f.Restart();
        // Read between the restart and the next start, so this is what the first window left. A
        // maximised window must store its normal rectangle, not the one filling the screen.
        EXPECT_TRUE(SettingsText(f).endsWith(WindowSection(c.Normal, c.Maximized)));
        // No project was saved, so the second start also begins a new document and needs its own
        // answer.
        f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
        Start(f);

        EXPECT_EQ(f.Form->isMaximized(), c.Maximized);
        EXPECT_EQ(f.Form->normalGeometry(), c.Normal);
    }
}

TEST(EditorSettingsWindow, ARememberedPlaceOffTheScreensIsBroughtBackAndKept)
{
    TFormFixture f;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Wrong in three ways: beyond the right edge, wider than the screen and lower than the minimum
    // height. On a 1920 x 1080 screen at the origin, right() is 1919, giving Left=2419 and
    // Width=2220.
    const QRect remembered(screen.right() + 500, screen.top() + 10, screen.width() + 300, 300);
    WriteSettings(f, QStringLiteral("[Window]\nLeft=%1\nTop=%2\nWidth=%3\nHeight=%4\nMaximized=0\n")
                         .arg(remembered.left())
                         .arg(remembered.top())
                         .arg(remembered.width())
                         .arg(remembered.height()));
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));

    Start(f);

    // As wide as the screen with the frame around it, the window's minimum
    // height, the whole frame with its title bar on the screen.
    const QMargins frame = LangEditorWindowPlace::FrameMargins(*f.Form);
    EXPECT_GT(frame.top(), 0) << "a title bar is reckoned with before the window manager frames it";
    EXPECT_EQ(f.Form->size(), QSize(screen.width() - frame.left() - frame.right(), 480));
    EXPECT_TRUE(screen.contains(f.Form->geometry().marginsAdded(frame)));

    // At the size it was put at it leaves the remembered size as it was: a
    // larger screen of the next run gets it back.
    const QRect kept(f.Form->normalGeometry().topLeft(), remembered.size());
    f.Restart();
    EXPECT_TRUE(SettingsText(f).endsWith(WindowSection(kept, false))) << SettingsText(f).toStdString();

    // Moved or resized by the user, the window's own place is kept.
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
    Start(f);
    const QRect moved(screen.left() + 40, screen.top() + 60, 700, 500);
    f.Form->setGeometry(moved);
    f.Restart();
    EXPECT_TRUE(SettingsText(f).endsWith(WindowSection(moved, false))) << SettingsText(f).toStdString();
}

TEST(EditorSettingsWindow, AFirstStartOnAScreenSmallerThanTheWindowPutsTheWholeWindowOnIt)
{
    TFormFixture f;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Skips only when both dimensions are larger: a screen 1920 wide but exactly 700 high still
    // runs the test.
    if (screen.width() > 941 && screen.height() > 700)
        GTEST_SKIP() << "the screen holds the whole window";
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));

    Start(f);

    // The menu bar in reach and the window no wider or taller than the screen.
    EXPECT_TRUE(screen.contains(f.Form->frameGeometry().topLeft()));
    EXPECT_LE(f.Form->width(), screen.width());
    EXPECT_LE(f.Form->height(), screen.height());
}

TEST(WindowPlacement, FitToScreens)
{
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const QSize minimum(640, 480);
    // A frame of 4 pixels and a title bar of 20: the whole frame goes onto the screen.
    const QMargins framed(4, 24, 4, 4);
    struct TCase {
        const char *Name;
        QRect Remembered;
        QMargins Frame;
        QRect Expected;
    };
    // Positions follow from the edges: 1920 - 941 = 979 at the first screen's right, 3200 - 941 =
    // 2259 at the second's, and 1080 - 600 = 480 at the bottom. A frame takes its share: 1920 - 4
    // - 941 = 975. The rectangle from 1800 to 2700 has 120 pixels on the first screen and 780 on
    // the second, so it moves to the second. One on no screen goes to the first.
    const TCase cases[] = {
        {"on the first screen", QRect(100, 100, 941, 650), {}, QRect(100, 100, 941, 650)},
        {"mostly on the second screen", QRect(1800, 50, 900, 600), {}, QRect(1920, 50, 900, 600)},
        {"on no screen", QRect(-3000, 2000, 800, 600), {}, QRect(0, 480, 800, 600)},
        {"larger than its screen", QRect(2000, 10, 1500, 1100), {}, QRect(1920, 0, 1280, 1024)},
        {"smaller than the minimum", QRect(10, 10, 200, 100), {}, QRect(10, 10, 640, 480)},
        {"past the bottom edge", QRect(10, 900, 800, 600), {}, QRect(10, 480, 800, 600)},
        {"at the right edge", QRect(1400, 100, 941, 650), {}, QRect(979, 100, 941, 650)},
        {"at the second screen's right edge", QRect(2500, 100, 941, 650), {}, QRect(2259, 100, 941, 650)},
        {"ending on the right edge", QRect(979, 100, 941, 650), {}, QRect(979, 100, 941, 650)},
        {"framed on the first screen", QRect(100, 100, 941, 650), framed, QRect(100, 100, 941, 650)},
        {"framed, title bar above the screen", QRect(100, 10, 800, 600), framed, QRect(100, 24, 800, 600)},
        {"framed at the right edge", QRect(1400, 100, 941, 650), framed, QRect(975, 100, 941, 650)},
        {"framed past the bottom edge", QRect(10, 900, 800, 600), framed, QRect(10, 476, 800, 600)},
        {"framed, larger than its screen", QRect(2000, 10, 1500, 1100), framed, QRect(1924, 24, 1272, 996)},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TLangEditorWindowPlacement::FitToScreens(c.Remembered, screens, minimum, c.Frame),
                  c.Expected);
    }
    // A screen smaller than the minimum wins over it.
    EXPECT_EQ(TLangEditorWindowPlacement::FitToScreens(QRect(0, 0, 941, 660), {QRect(0, 0, 640, 480)},
                                                       minimum, framed),
              QRect(4, 24, 632, 452));
}

TEST(WindowPlacement, IncompleteSectionsAreIgnored)
{
    // The first text lacks the height, the second has a width of zero, and the third has usable
    // numbers under another section's name.
    for (const char *text :
         {"[Window]\nLeft=1\nTop=2\nWidth=700\n", "[Window]\nLeft=1\nTop=2\nWidth=0\nHeight=500\n",
          "[Other]\nLeft=1\nTop=2\nWidth=700\nHeight=500\n"}) {
        SCOPED_TRACE(text);
        TBRKIniFile doc;
        doc.LoadFromText(QString::fromUtf8(text));
        TLangEditorWindowPlacement placement;
        EXPECT_FALSE(placement.Load(doc));
    }
    TBRKIniFile doc;
    doc.LoadFromText(u"[Window]\nLeft=-5\nTop=2\nWidth=700\nHeight=500\nMaximized=1\n");
    TLangEditorWindowPlacement placement;
    ASSERT_TRUE(placement.Load(doc));
    // A negative Left is a valid position, as screens to the left of the primary one have negative
    // coordinates.
    EXPECT_EQ(placement.Normal, QRect(-5, 2, 700, 500));
    EXPECT_TRUE(placement.Maximized);
}
