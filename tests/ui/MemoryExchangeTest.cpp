// The translation memory's TMX export and import from the suggestion panel's
// menu, and the glossary terms of the focused row shown beside the
// suggestions.
#include "UiTestSupport.h"

#include "uLangEditor.Table.h"
#include "uLangEditor.Undo.h"
#include "uLangEditorCore.Memory.Tmx.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// Drives the real main window through its actions, with scripted file dialogs and files in the
// fixture's folder, to check what enters and leaves the translation memory and the glossary. Both
// tests open the same half-translated German file first, since its language and rows are what the
// lookups and the focused terms depend on. Each dialog answer is queued before the action that
// asks for it. Messages pile up in the fixture until cleared, so the order of the steps decides
// what the message counts mean.
constexpr int kGerman = 1031;

QString OpenHalfGerman(TFormFixture &f)
{
    return f.OpenWith(QStringLiteral("OBLU-Deutsch.lng"), QString::fromUtf8(kHalfGerman),
                      QStringLiteral("OBLU-English.lng"));
}

void Focus(TFormFixture &f, const char *section, const char *key)
{
    f.Form->lvEditor->FocusRow(
        FindTableRow(f.Form->Table(), QString::fromUtf8(section), QString::fromUtf8(key)));
}

} // namespace

TEST(MemoryExchange, TheSuggestionPanelsMenuExportsAndImportsTmx)
{
    TFormFixture f;
    OpenHalfGerman(f);
    EXPECT_TRUE(f.Form->lvSuggestions->actions().contains(f.Form->acExportMemory));
    EXPECT_TRUE(f.Form->lvSuggestions->actions().contains(f.Form->acImportMemory));
    // Opening feeds the memory in the background; exporting before that feed is done could write a
    // file without "Titel".
    f.Form->Memory().WaitIdle();

    // The file just opened fed the memory; its export holds it.
    const QString tmx = f.Files.File(QStringLiteral("memory.tmx"));
    f.Dialogs.SaveAnswers.push_back(tmx);
    f.Form->acExportMemory->trigger();
    // The text after << is evaluated only on failure, and the file may be missing without any
    // message, so back() is guarded against an empty list here.
    ASSERT_TRUE(QFile::exists(tmx)) << (f.Dialogs.Messages.empty()
                                            ? ""
                                            : f.Dialogs.Messages.back().Text.toStdString());
    EXPECT_TRUE(TestSupport::ReadBytes(tmx).contains("<seg>Titel</seg>"));

    // Another tool's unit comes in and is suggested.
    TestSupport::WriteBytes(
        f.Files.File(QStringLiteral("other.tmx")),
        "<tmx version=\"1.4\"><header srclang=\"en\"/><body><tu><tuv xml:lang=\"en\"><seg>Main "
        "window</seg></tuv><tuv xml:lang=\"de\"><seg>Hauptfenster</seg></tuv></tu></body></tmx>");
    f.Dialogs.OpenAnswers.push_back(f.Files.File(QStringLiteral("other.tmx")));
    f.Form->acImportMemory->trigger();
    // No guard is needed here: the text is built only when this fails, and then there is a message
    // for back() to return.
    ASSERT_TRUE(f.Dialogs.Messages.empty()) << f.Dialogs.Messages.back().Text.toStdString();
    std::vector<TLangEditorMemoryMatch> exact;
    // The unit was tagged "de" in the file and is looked up under 1031, so this also covers the
    // mapping from language tag to language id. The result is read right after the call, which
    // relies on Run having finished the lambda.
    f.Form->Memory().Run(
        [&](TLangEditorMemory &memory) { exact = memory.Exact(kGerman, u"Main window"_qs); });
    ASSERT_EQ(exact.size(), 1u);
    EXPECT_EQ(exact[0].Target, u"Hauptfenster");

    // A unit left out is named, beside what was taken.
    TestSupport::WriteBytes(
        f.Files.File(QStringLiteral("part.tmx")),
        "<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n<tu><tuv xml:lang=\"en\"><seg>Help</seg></tuv>"
        "<tuv xml:lang=\"de\"><seg>Hilfe</seg></tuv></tu>\n<tu><tuv xml:lang=\"de\"><seg>Nur "
        "Deutsch</seg></tuv></tu>\n</body></tmx>");
    f.Dialogs.OpenAnswers.push_back(f.Files.File(QStringLiteral("part.tmx")));
    f.Form->acImportMemory->trigger();
    // Nothing has been cleared since the import above left the list empty, so the single message
    // belongs to part.tmx.
    ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(f.Dialogs.Messages[0].Text.contains(f.Files.File(QStringLiteral("part.tmx")) +
                                                    u":3: the unit has no text in its source language"_qs))
        << f.Dialogs.Messages[0].Text.toStdString();
    EXPECT_TRUE(
        f.Dialogs.Messages[0].Text.startsWith(u"Uses added to the translation memory: 1. These units of "_qs))
        << f.Dialogs.Messages[0].Text.toStdString();
    // Without this the count of 1 for the next file would see the message above as well.
    f.Dialogs.Messages.clear();

    // A file that cannot be taken says why and adds nothing.
    TestSupport::WriteBytes(f.Files.File(QStringLiteral("bad.tmx")), "<tmx version=\"1.4\"><body><tu>");
    f.Dialogs.OpenAnswers.push_back(f.Files.File(QStringLiteral("bad.tmx")));
    f.Form->acImportMemory->trigger();
    ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(f.Dialogs.Messages[0].Text.contains(u"not well-formed"))
        << f.Dialogs.Messages[0].Text.toStdString();
}

TEST(MemoryExchange, TheGlossaryShowsTheTermsOfTheFocusedRowsText)
{
    TFormFixture f;
    const QString csv = f.Files.File(QStringLiteral("terms.csv"));
    // The literal is split after \x9c because a hex escape takes in every hex digit that follows,
    // and the "be" of "berschrift" would be read as part of it.
    TestSupport::WriteBytes(
        csv, "source,target,part of speech\nwindow,Fenster,noun\nfiles,Dateien,\nfile,Datei,\nTitle,\xc3\x9c"
             "berschrift,\n");
    OpenHalfGerman(f);
    // A child widget counts as visible only while its window is shown, so the isVisible checks
    // below need this.
    f.ShowActive();
    // A CSV file without language columns is of the open file's language.
    f.Dialogs.OpenAnswers.push_back(csv);
    f.Form->acImportGlossary->trigger();
    ASSERT_TRUE(f.Dialogs.Messages.empty()) << f.Dialogs.Messages.back().Text.toStdString();

    Focus(f, "Main", "Caption"); // "Main window"
    EXPECT_TRUE(f.Form->lbGlossary->isVisible());
    EXPECT_EQ(f.Form->lbGlossary->text(), u"Glossary: window \u2192 Fenster (noun)");
    Focus(f, "Main", "Files"); // "Found %d files in %s"
    // "file" has an entry of its own but is not listed for a text that holds "files". With no part
    // of speech in the CSV row, the parentheses are left out too.
    EXPECT_EQ(f.Form->lbGlossary->text(), u"Glossary: files \u2192 Dateien");
    Focus(f, "Common", "OK");
    EXPECT_FALSE(f.Form->lbGlossary->isVisible());

    // The table's check warns where the translation lacks the term.
    Focus(f, "Common", "Title"); // "Titel"
    EXPECT_EQ(f.Form->lbGlossary->text(), u"Glossary: Title \u2192 Überschrift");
    EXPECT_TRUE(f.Form->FocusedRowChecks().contains(u"glossary"_qs))
        << f.Form->FocusedRowChecks().join(u',').toStdString();

    const QString tbx = f.Files.File(QStringLiteral("out.tbx"));
    f.Dialogs.SaveAnswers.push_back(tbx);
    f.Form->acExportGlossary->trigger();
    EXPECT_TRUE(TestSupport::ReadBytes(tbx).contains("<term>Fenster</term>"));

    // An entry left out is named, beside what was added.
    const QString part = f.Files.File(QStringLiteral("part.tbx"));
    TestSupport::WriteBytes(part,
                            "<martif type=\"TBX-Basic\"><text><body>\n"
                            "<termEntry><langSet xml:lang=\"en\"><tig><term>Help</term></tig></langSet>"
                            "<langSet xml:lang=\"de\"><tig><term>Hilfe</term></tig></langSet></termEntry>\n"
                            "<termEntry><langSet xml:lang=\"de\"><tig><term>ja</term></tig></langSet>"
                            "</termEntry>\n</body></text></martif>\n");
    f.Dialogs.OpenAnswers.push_back(part);
    f.Form->acImportGlossary->trigger();
    // The list was empty after the CSV import and was not cleared since, so one message also means
    // that the export reported nothing.
    ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
    EXPECT_EQ(f.Dialogs.Messages[0].Text,
              u"Glossary terms added: 1. These entries of "_qs + part + u" were left out:\n\n"_qs + part +
                  u":3: the entry has no term in the source language \"en\"; not taken"_qs);
}
