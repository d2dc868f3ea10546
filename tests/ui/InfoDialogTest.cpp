// The Information dialog: its lists, reading and writing the section "File",
// the icon buttons, and how the main window runs it.

#include "UiTestSupport.h"

#include "BRK.Classes.StringList.h"
#include "BRK.Platform.Locales.h"
#include "BRK.UI.ValidationLabel.h"
#include "BRK.Utils.Strings.h"
#include "uLangEditor.Dialogs.Info.h"
#include "uLangEditorFormats.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// An .ico file of one image, written by Qt's own icon writer.
QByteArray IcoBytes(int width, int height)
{
    // The pixels are one opaque colour, because the tests look only at the size, at whether a
    // picture loads and at the exact bytes.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into `bytes`, so it has to be open for writing before the image
    // is saved. A failed save is reported by EXPECT_TRUE, which doesn't stop the helper, so the
    // caller would still get whatever was written.
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "ICO"));
    return bytes;
}

// toHex gives two lower-case digits for each byte, so the bytes 00 ff become "00ff". Comparisons
// with upper-case text therefore need a change of case first.
QString Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// The lines of the section "File", in order.
QStringList InfoLines(TLangIniFile &doc)
{
    QStringList lines;
    // A null section is a normal result here: a document without "File" gives an empty list, not a
    // crash.
    if (TBRKIniFileSection *section = doc.GetSection(u"File", false)) {
        for (qsizetype i = 0; i < section->Count(); ++i)
            lines.append(section->Strings(i));
    }
    return lines;
}

// The resource's own line of a default icon, read from the source tree.
QString ResourceIconText(const QString &name)
{
    // Reading the file from the source tree gives the tests an expected value that doesn't come
    // from the dialog under test. The directory macro and the path are joined as adjacent literals
    // at compile time.
    TBRKStringList lines;
    EXPECT_TRUE(lines.LoadFromFile(QStringLiteral(OBLU_SOURCE_DIR "/resources/DEFAULTICONS")));
    return lines.Values(name);
}

// Holds a document already read into a dialog, so that a test only has to change the controls,
// press buttons and call WriteKeys. Members are built in the order they are declared and destroyed
// in reverse, so the scripted dialogs and the document exist before the dialog and outlive it.
struct TInfoFixture {
    explicit TInfoFixture(const QString &text,
                          const TLocalizationFormat *format = TLocalizationFormatWindows::Instance())
    {
        // The order matters: the flag is cleared after loading but before ReadKeys, so a later
        // Modified() shows what the dialog did and not what the loading did.
        Doc.LoadFromText(text);
        Doc.SetModified(false);
        Dialog.ReadKeys(Doc, format);
    }
    // Writes a file into the fixture's temporary folder and returns its full path, ready to be
    // queued as the answer of an open or save dialog.
    QString FileWith(const QString &name, const QByteArray &bytes)
    {
        const QString path = Files.File(name);
        TestSupport::WriteBytes(path, bytes);
        return path;
    }
    TScriptedDialogs Dialogs;
    TestSupport::TempDir Files;
    TLangIniFile Doc;
    TOBLULangEditorInfoForm Dialog;
};

} // namespace

// Builds a new dialog under each of two default locales and checks how the same identifier, 1031,
// is named: "Deutsch (Deutschland) (1031)" under the German one and "German (Germany) (1031)"
// under the American one.
TEST(InfoDialog, LanguagesAreNamedInTheWindowsLanguage)
{
    TScriptedDialogs dialogs;
    // A default-constructed QLocale is a copy of the current default. It is kept so that the end
    // of the test can put it back, since the default is shared by the whole process and later
    // tests expect English names.
    const QLocale before;
    for (const auto &[locale, german] :
         {std::pair{QLocale(QLocale::German, QLocale::Germany), "Deutsch (Deutschland)"},
          std::pair{QLocale(QLocale::English, QLocale::UnitedStates), "German (Germany)"}}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        // The dialog is created after setDefault and anew in each round, so its list is filled
        // while the locale being tested is in force.
        TOBLULangEditorInfoForm dialog;
        const int index = dialog.cbbLanguage->findData(1031);
        ASSERT_GE(index, 0);
        EXPECT_EQ(dialog.cbbLanguage->itemText(index), QString::fromUtf8(german) + QStringLiteral(" (1031)"));
    }
    QLocale::setDefault(before);
}

// Checks the lists right after construction, with no document read. The icon list therefore has no
// "(Current)" entry yet.
TEST(InfoDialog, FillsTheListsFromTheSystemAndTheResource)
{
    TScriptedDialogs dialogs;
    TOBLULangEditorInfoForm dialog;

    // Languages: "%s (%d)", one per identifier, sorted by text ignoring case.
    const QComboBox *languages = dialog.cbbLanguage;
    ASSERT_EQ(languages->count(), BRKSystemLocales().size());
    QSet<int> ids;
    for (int i = 0; i < languages->count(); ++i) {
        const int id = languages->itemData(i).toInt();
        ids.insert(id);
        const QString text = languages->itemText(i);
        EXPECT_TRUE(text.endsWith(QStringLiteral(" (%1)").arg(id))) << text.toStdString();
        // Comparing each text with the one before it is enough to prove the whole list sorted.
        // Equal neighbours are allowed, as the result may be 0.
        if (i > 0) {
            const QString previous = languages->itemText(i - 1);
            EXPECT_LE(CompareStrings(previous, text, true), 0)
                << (previous + QStringLiteral(" / ") + text).toStdString();
        }
    }
    // The set drops repeated identifiers, so equal sizes mean that no identifier is listed twice.
    EXPECT_EQ(ids.size(), languages->count());
    EXPECT_GE(languages->findText(QStringLiteral("German (Germany) (1031)")), 0);

    EXPECT_EQ(dialog.cbbCodePage->itemText(0), QStringLiteral("Default"));
    EXPECT_EQ(dialog.cbbCodePage->itemData(0).toInt(), 0);
    // findData returns -1 for a missing value, and index 0 is "Default", so 1 is the lowest index
    // that counts as a real entry for 1251.
    EXPECT_GE(dialog.cbbCodePage->findData(1251), 1);

    // 43 default icons in resource order, each with its picture (Qt's icon
    // reader works without a display).
    ASSERT_EQ(dialog.iccImages->count(), 43);
    EXPECT_EQ(dialog.iccImages->itemText(0), QStringLiteral("Arabic"));
    EXPECT_EQ(dialog.iccImages->itemText(33), QStringLiteral("Chinese"));
    EXPECT_EQ(dialog.iccImages->itemText(42), QStringLiteral("Uzbek"));
    for (int i = 0; i < dialog.iccImages->count(); ++i)
        EXPECT_FALSE(dialog.iccImages->itemIcon(i).isNull()) << dialog.iccImages->itemText(i).toStdString();

    EXPECT_EQ(dialog.cbbHelpFiles->count(), 4);
    EXPECT_EQ(dialog.cbbHelpFiles->itemText(3), QStringLiteral("OBLULD-en.chm"));
}

// With no section "File" the dialog starts with nothing chosen, and writing creates the section
// with four empty keys. LangId and ANSICP don't appear, since no language is selected and the code
// page is "Default".
TEST(InfoDialog, DocumentWithoutInformationWritesOnlyTheAlwaysWrittenKeys)
{
    TInfoFixture f(QStringLiteral("[Main]\nA=B\n"));

    EXPECT_EQ(f.Dialog.cbbLanguage->currentIndex(), -1);
    EXPECT_EQ(f.Dialog.cbbCodePage->currentText(), QStringLiteral("Default"));
    EXPECT_TRUE(f.Dialog.edName->text().isEmpty());
    EXPECT_TRUE(f.Dialog.edAuthors->toPlainText().isEmpty());
    EXPECT_EQ(f.Dialog.cbbHelpFiles->currentIndex(), -1);
    // ReadKeys has added one entry to the 43 default icons. It stands last, at index 43, is
    // selected, and has no picture because the document holds no icon.
    ASSERT_EQ(f.Dialog.iccImages->count(), 44);
    EXPECT_EQ(f.Dialog.iccImages->currentIndex(), 43);
    EXPECT_EQ(f.Dialog.iccImages->currentText(), QStringLiteral("(Current)"));
    EXPECT_TRUE(f.Dialog.iccImages->itemIcon(43).isNull());
    EXPECT_FALSE(f.Dialog.pnlWindows->isHidden());
    // Reading must leave the document unmarked. The same flag is checked again after WriteKeys,
    // where it has to be set.
    EXPECT_FALSE(f.Doc.Modified());

    f.Dialog.WriteKeys();

    EXPECT_EQ(InfoLines(f.Doc), (QStringList{QStringLiteral("Name="), QStringLiteral("Author="),
                                             QStringLiteral("Help="), QStringLiteral("Icon=")}));
    EXPECT_TRUE(f.Doc.Modified());
}

// Documents whose keys the dialog reads and writes back: what the lists show
// and the section after OK.
TEST(InfoDialog, ReadsAndWritesTheKeysBack)
{
    // One document and what is expected of it. An empty string for a list means that the box shows
    // no text, which for the code page differs from "Default".
    struct TCase {
        const char *Name;
        const char *File;
        const char *Language; // shown in cbbLanguage
        const char *CodePage; // shown in cbbCodePage
        const char *Help;     // shown in cbbHelpFiles
        const char *Written;  // the section after OK, lines joined by "|"
    };
    // The expected lines also fix the order: keys already in the section keep their place, and
    // missing ones follow as Name, Author, Help, Icon. So "Help=Other.chm" gives
    // "Help=Other.chm|Name=|Author=|Icon=". In the last case "\\n" is a backslash and an "n" in
    // the document, not a line break.
    const TCase cases[] = {
        {"LangId 1049 is chosen and written back", "LangId=1049\n", "Russian (Russia) (1049)", "Default", "",
         "LangId=1049|Name=|Author=|Help=|Icon="},
        {"a help file in other letter case is kept in its spelling", "Help=oblu-EN.CHM\n", "", "Default",
         "oblu-EN.CHM", "Help=oblu-EN.CHM|Name=|Author=|Icon="},
        {"a help file not in the list is kept as an entry of its own", "Help=Other.chm\n", "", "Default",
         "Other.chm", "Help=Other.chm|Name=|Author=|Icon="},
        {"an installed code page is kept", "ANSICP=1251\n", "", "1251", "",
         "ANSICP=1251|Name=|Author=|Help=|Icon="},
        {"an unknown code page leaves the box empty and the key alone", "ANSICP=77\n", "", "", "",
         "ANSICP=77|Name=|Author=|Help=|Icon="},
        {"an unknown language leaves the box empty and the key alone", "LangId=4242\n", "", "Default", "",
         "LangId=4242|Name=|Author=|Help=|Icon="},
        {"authors on several lines stay one line", "Author=Anna\\nBoris\nName=Deutsch\nIcon=00ff\n", "",
         "Default", "", "Author=Anna\\nBoris|Name=Deutsch|Icon=00ff|Help="},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TInfoFixture f(QStringLiteral("[File]\n") + QString::fromUtf8(c.File));
        EXPECT_EQ(f.Dialog.cbbLanguage->currentText(), QString::fromUtf8(c.Language));
        // "Default" and the empty box are compared by their text. For an installed code page the
        // number behind the entry is compared instead, so the case doesn't depend on how the list
        // words it: "1251" is converted to 1251 and must equal the picked value.
        if (QByteArrayView(c.CodePage) == "Default" || !*c.CodePage)
            EXPECT_EQ(f.Dialog.cbbCodePage->currentText(), QString::fromUtf8(c.CodePage));
        else
            EXPECT_EQ(TOBLULangEditorInfoForm::PickValue(f.Dialog.cbbCodePage),
                      QByteArray(c.CodePage).toInt());
        EXPECT_EQ(f.Dialog.cbbHelpFiles->currentText(), QString::fromUtf8(c.Help));

        // No control is touched between reading and writing, so whatever changes in the section
        // comes from the round trip itself.
        f.Dialog.WriteKeys();
        EXPECT_EQ(InfoLines(f.Doc).join(u'|'), QString::fromUtf8(c.Written));
    }
}

TEST(InfoDialog, AuthorsShowStoredLineBreaksAsLinesAndStoreTypedOnesEscaped)
{
    // The document holds the two characters backslash and "n", which the dialog shows as a real
    // line break. Writing turns each break back into these two characters, so three typed lines
    // end up in one key on one line.
    TInfoFixture f(QStringLiteral("[File]\nAuthor=Anna\\nBoris\n"));
    EXPECT_EQ(f.Dialog.edAuthors->toPlainText(), QStringLiteral("Anna\nBoris"));

    f.Dialog.edAuthors->setPlainText(QStringLiteral("Anna\nBoris\nCarl"));
    f.Dialog.WriteKeys();

    EXPECT_EQ(f.Doc.ReadString(u"File", u"Author", QString()), QStringLiteral("Anna\\nBoris\\nCarl"));
}

TEST(InfoDialog, ChoosingDefaultCodePageRemovesTheStoredOne)
{
    TInfoFixture f(QStringLiteral("[File]\nName=X\nANSICP=1251\n"));
    // Entry 0 is "Default", whose data is 0. Choosing it deletes the key ANSICP rather than
    // storing a zero, unlike an empty box, which leaves the key alone.
    f.Dialog.cbbCodePage->setCurrentIndex(0);

    f.Dialog.WriteKeys();

    EXPECT_FALSE(f.Doc.ExistsKey(u"File", u"ANSICP"));
}

TEST(InfoDialog, ChoosingALanguageCopiesItsTextIntoTheName)
{
    TInfoFixture f(QStringLiteral("[File]\nName=Old\n"));
    const int index = f.Dialog.cbbLanguage->findData(1031);
    ASSERT_GE(index, 0);

    f.Dialog.cbbLanguage->setCurrentIndex(index);
    // QComboBox sends activated only when a user picks an entry, not on setCurrentIndex, so the
    // test sends it by hand. The index is set first so that the box already shows the new language
    // when the signal arrives.
    emit f.Dialog.cbbLanguage->activated(index);
    f.Dialog.WriteKeys();

    EXPECT_EQ(f.Dialog.edName->text(), QStringLiteral("German (Germany) (1031)"));
    EXPECT_EQ(f.Doc.ReadInteger(u"File", u"LangId", 0), 1031);
    EXPECT_EQ(f.Doc.ReadString(u"File", u"Name", QString()), QStringLiteral("German (Germany) (1031)"));
}

// Hiding the panel must not lose data: the help file and the icon of an Android document are still
// written, the icon with its mixed case "0A0b" unchanged.
TEST(InfoDialog, AndroidHidesWindowsRowsButStillWritesHelpAndIcon)
{
    TInfoFixture f(QStringLiteral("[File]\nHelp=OBLU-ru.chm\nIcon=0A0b\n"),
                   TLocalizationFormatAndroid::Instance());
    EXPECT_TRUE(f.Dialog.pnlWindows->isHidden());

    f.Dialog.WriteKeys();

    EXPECT_EQ(InfoLines(f.Doc).join(u'|'), QStringLiteral("Help=OBLU-ru.chm|Icon=0A0b|Name=|Author="));

    // A null format is accepted and treated like Android here: the Windows panel is hidden.
    TInfoFixture none(QStringLiteral("[File]\n"), nullptr);
    EXPECT_TRUE(none.Dialog.pnlWindows->isHidden());
}

// The document starts with another icon, "0000", so the final value can only come from the chosen
// entry.
TEST(InfoDialog, ChosenDefaultIconIsWrittenExactlyAsInTheResource)
{
    TInfoFixture f(QStringLiteral("[File]\nIcon=0000\n"));
    const int german = f.Dialog.iccImages->findText(QStringLiteral("German"));
    ASSERT_GE(german, 0);
    f.Dialog.iccImages->setCurrentIndex(german);

    f.Dialog.WriteKeys();

    const QString expected = ResourceIconText(QStringLiteral("German"));
    ASSERT_FALSE(expected.isEmpty());
    // Confirms that the resource line is in upper case. That makes the next comparison meaningful:
    // had the icon been decoded and encoded again in lower case, the two texts would differ.
    EXPECT_EQ(expected, expected.toUpper());
    EXPECT_EQ(f.Doc.ReadString(u"File", u"Icon", QString()), expected);
}

TEST(InfoDialog, LoadedSixteenPixelIconBecomesTheCurrentIconInLowerCase)
{
    TInfoFixture f(QStringLiteral("[File]\n"));
    const QByteArray ico = IcoBytes(16, 16);
    // The answer has to be queued before the click, because the load button asks for a file name
    // while it runs.
    f.Dialogs.OpenAnswers.push_back(f.FileWith(QStringLiteral("flag.ico"), ico));

    f.Dialog.btnLoadIconClick();

    ASSERT_EQ(f.Dialogs.OpenRequests.size(), 1u);
    EXPECT_EQ(f.Dialogs.OpenRequests[0].Filter, QStringLiteral("Icons (*.ico)|*.ico;"));
    EXPECT_TRUE(f.Dialogs.Messages.empty());
    // The file's bytes are taken over as they are, without encoding the picture again, so the hex
    // text matches the whole file and not just its image.
    EXPECT_EQ(f.Dialog.CurrentIcon(), Hex(ico));
    EXPECT_FALSE(f.Dialog.iccImages->itemIcon(f.Dialog.CurrentIconIndex()).isNull());
    f.Dialog.WriteKeys();
    EXPECT_EQ(f.Doc.ReadString(u"File", u"Icon", QString()), Hex(ico).toLower());
}

// Loading replaces the "(Current)" entry but doesn't select it. With entry 0 still chosen,
// WriteKeys stores the icon of "Arabic" and not the loaded one.
TEST(InfoDialog, LoadingAnIconWhileADefaultIsChosenKeepsTheDefault)
{
    TInfoFixture f(QStringLiteral("[File]\n"));
    f.Dialog.iccImages->setCurrentIndex(0);
    f.Dialogs.OpenAnswers.push_back(f.FileWith(QStringLiteral("flag.ico"), IcoBytes(16, 16)));

    f.Dialog.btnLoadIconClick();
    f.Dialog.WriteKeys();

    EXPECT_EQ(f.Dialog.iccImages->currentIndex(), 0);
    EXPECT_EQ(f.Doc.ReadString(u"File", u"Icon", QString()), ResourceIconText(QStringLiteral("Arabic")));
}

// Files the load button refuses: the message and that nothing changed.
TEST(InfoDialog, RefusedIconFilesChangeNothing)
{
    // One refused file with the kind of box and the beginning of its text. Only the beginning is
    // compared, since the message about an unreadable file goes on with details such as its name.
    struct TCase {
        const char *Name;
        QByteArray Bytes;
        QMessageBox::Icon Icon;
        const char *Message; // start of the message
    };
    // The 16 x 32 icon shows that a correct width alone isn't enough. A wrong size gives a
    // warning, while a file that can't be read as an icon gives a critical message.
    const TCase cases[] = {
        {"a 32 x 32 icon", IcoBytes(32, 32), QMessageBox::Warning, "The Icon should be 16x16"},
        {"a 16 x 32 icon", IcoBytes(16, 32), QMessageBox::Warning, "The Icon should be 16x16"},
        {"a file that is no icon", QByteArray("not an icon"), QMessageBox::Critical, "The file \""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TInfoFixture f(QStringLiteral("[File]\nIcon=00ff\n"));
        f.Dialogs.OpenAnswers.push_back(f.FileWith(QStringLiteral("icon.ico"), c.Bytes));

        f.Dialog.btnLoadIconClick();

        ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
        EXPECT_EQ(f.Dialogs.Messages[0].Icon, c.Icon);
        EXPECT_TRUE(f.Dialogs.Messages[0].Text.startsWith(QString::fromUtf8(c.Message)))
            << f.Dialogs.Messages[0].Text.toStdString();
        // The document's "00ff" is no readable picture, so the entry had none before the click.
        // Both its text and its missing picture must be as they were.
        EXPECT_EQ(f.Dialog.CurrentIcon(), QStringLiteral("00ff"));
        EXPECT_TRUE(f.Dialog.iccImages->itemIcon(f.Dialog.CurrentIconIndex()).isNull());
    }
}

// Saves twice, first the document's own icon and then a default one, to show that the button
// follows the selection in the list.
TEST(InfoDialog, SavesTheChosenIconsBytes)
{
    const QByteArray ico = IcoBytes(16, 16);
    TInfoFixture f(QStringLiteral("[File]\nIcon=") + Hex(ico) + u'\n');
    EXPECT_FALSE(f.Dialog.iccImages->itemIcon(f.Dialog.CurrentIconIndex()).isNull());

    const QString current = f.Files.File(QStringLiteral("current.ico"));
    f.Dialogs.SaveAnswers.push_back(current);
    f.Dialog.btnSaveIconClick();
    EXPECT_EQ(TestSupport::ReadBytes(current), ico);

    f.Dialog.iccImages->setCurrentIndex(f.Dialog.iccImages->findText(QStringLiteral("Thai")));
    const QString thai = f.Files.File(QStringLiteral("thai.ico"));
    f.Dialogs.SaveAnswers.push_back(thai);
    f.Dialog.btnSaveIconClick();
    // The resource text is in upper case and Hex gives lower case, so one side is converted before
    // the comparison. What counts is that the bytes are equal.
    EXPECT_EQ(Hex(TestSupport::ReadBytes(thai)), ResourceIconText(QStringLiteral("Thai")).toLower());
    EXPECT_TRUE(f.Dialogs.Messages.empty());
}

TEST(InfoDialog, UnreadableCurrentIconHasNoPictureSavesEmptyAndIsKept)
{
    TInfoFixture f(QStringLiteral("[File]\nIcon=xyz\n"));
    EXPECT_TRUE(f.Dialog.iccImages->itemIcon(f.Dialog.CurrentIconIndex()).isNull());

    // The target already has content, so an empty file afterwards proves that saving replaced it
    // and didn't simply skip the write.
    const QString path = f.FileWith(QStringLiteral("old.ico"), QByteArray("previous content"));
    f.Dialogs.SaveAnswers.push_back(path);
    f.Dialog.btnSaveIconClick();
    EXPECT_TRUE(TestSupport::ReadBytes(path).isEmpty());

    // A folder cannot be created as a file: the error box, the dialog goes on.
    f.Dialogs.SaveAnswers.push_back(f.Files.Path());
    f.Dialog.btnSaveIconClick();
    ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
    EXPECT_EQ(f.Dialogs.Messages[0].Icon, QMessageBox::Critical);

    // Neither the missing picture nor the failed save touches the stored text, so "xyz" comes back
    // unchanged although it isn't hex.
    f.Dialog.WriteKeys();
    EXPECT_EQ(f.Doc.ReadString(u"File", u"Icon", QString()), QStringLiteral("xyz"));
}

// Runs Execute twice on the same document, first cancelled and then confirmed. The edit is the
// same both times, so only the dialog's result decides whether the document changes.
TEST(InfoDialog, ExecuteWritesOnlyOnOk)
{
    TScriptedDialogs dialogs;
    TLangIniFile doc;
    doc.LoadFromText(u"[File]\nName=Deutsch\n");
    doc.SetModified(false);

    // The queued function takes the place of the user: it gets the dialog being run, changes its
    // controls and returns the result code that the modal run ends with.
    dialogs.ModalAnswers.push_back([](QDialog &dialog) {
        qobject_cast<TOBLULangEditorInfoForm *>(&dialog)->edName->setText(QStringLiteral("Changed"));
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(TOBLULangEditorInfoForm::Execute(nullptr, doc, TLocalizationFormatWindows::Instance()));
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(InfoLines(doc), QStringList{QStringLiteral("Name=Deutsch")});

    dialogs.ModalAnswers.push_back([](QDialog &dialog) {
        auto &info = *qobject_cast<TOBLULangEditorInfoForm *>(&dialog);
        EXPECT_EQ(info.windowTitle(), QStringLiteral("Information"));
        // Execute reads the document again on each run, so the text typed into the cancelled
        // dialog is gone.
        EXPECT_EQ(info.edName->text(), QStringLiteral("Deutsch"));
        info.edName->setText(QStringLiteral("Changed"));
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(TOBLULangEditorInfoForm::Execute(nullptr, doc, TLocalizationFormatWindows::Instance()));
    EXPECT_EQ(doc.ReadString(u"File", u"Name", QString()), QStringLiteral("Changed"));
    EXPECT_EQ(dialogs.ModalDialogs, (std::vector<QString>(2, QStringLiteral("TOBLULangEditorInfoForm"))));
}

// --- The main window and the Information dialog ------------------------------------

namespace {

// What one call was given. The pointers own nothing and serve to check that the window passed its
// own document and the expected format.
struct TInfoCall {
    TLangIniFile *Doc = nullptr;
    const TLocalizationFormat *Format = nullptr;
};

// An Information dialog stand-in that records its calls and, when `confirm`
// is set, fills in complete desktop information.
TOBLULangEditorForm::TEditInfoProc ScriptedInfo(std::vector<TInfoCall> &calls, const bool &confirm)
{
    // Both captures are references, so `calls` and `confirm` must outlive the form that keeps this
    // function. It also lets a test flip `confirm` between calls without setting the function
    // again.
    return [&calls, &confirm](QWidget *, TLangIniFile &doc, const TLocalizationFormat *format) {
        // The call is recorded before the answer is decided, so cancelled runs are counted too.
        calls.push_back({&doc, format});
        if (!confirm)
            return false;
        doc.WriteString(u"File", u"Name", QStringLiteral("Deutsch"));
        doc.WriteString(u"File", u"Author", QStringLiteral("Anna"));
        doc.WriteString(u"File", u"Icon", Hex(IcoBytes(16, 16)));
        doc.WriteInteger(u"File", u"LangId", 1031);
        return true;
    };
}

} // namespace

// Goes through three calls: a new document with the dialog cancelled, the banner with it
// confirmed, and then the action. The cancelled call leaves the document unmarked, the banner
// visible and a neutral file name in the caption.
TEST(InfoDialogWindow, NewAsksForTheInformationAndOnlyOkMarksTheDocument)
{
    TFormFixture f;
    std::vector<TInfoCall> calls;
    bool confirm = false;
    f.Form->SetInfoDialog(ScriptedInfo(calls, confirm));

    f.NewWith(QStringLiteral("OBLU-English.lng"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Doc, &f.Form->Localization());
    EXPECT_EQ(calls[0].Format, TLocalizationFormatWindows::Instance());
    EXPECT_FALSE(f.Form->Modified());
    EXPECT_FALSE(f.Form->vlLangInformation->isHidden());
    EXPECT_TRUE(f.Form->windowTitle().endsWith(QStringLiteral(" - OBLU-NewLocalization.lng[*]")));

    // The banner and the action open it again; OK marks the document and
    // refreshes the banner and the caption.
    confirm = true;
    emit f.Form->vlLangInformation->Clicked();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(f.Form->Modified());
    EXPECT_TRUE(f.Form->vlLangInformation->isHidden());
    EXPECT_TRUE(f.Form->windowTitle().endsWith(QStringLiteral(" - ") + f.Form->DefaultFileName() +
                                               QStringLiteral("[*]")));
    EXPECT_TRUE(f.Form->DefaultFileName().contains(QStringLiteral("German")))
        << f.Form->DefaultFileName().toStdString();

    f.Form->acEditInfo->trigger();
    EXPECT_EQ(calls.size(), 3u);
}

TEST(InfoDialogWindow, TheRealDialogRunsOverTheWindowAndWritesOnOk)
{
    TFormFixture f;
    f.Dialogs.ModalAnswers.push_back([](QDialog &dialog) {
        auto *info = qobject_cast<TOBLULangEditorInfoForm *>(&dialog);
        EXPECT_NE(info, nullptr);
        // EXPECT_NE doesn't stop the function, so a wrong dialog type has to be handled here
        // before the pointer is used.
        if (!info)
            return int(QDialog::Rejected);
        EXPECT_NE(info->parentWidget(), nullptr);
        EXPECT_FALSE(info->pnlWindows->isHidden());
        info->cbbLanguage->setCurrentIndex(info->cbbLanguage->findData(1049));
        return int(QDialog::Accepted);
    });

    // No function was set with SetInfoDialog, so creating a new document runs the real dialog,
    // which uses up the queued answer.
    f.NewWith(QStringLiteral("OBLU-English.lng"));

    EXPECT_EQ(f.Dialogs.ModalDialogs, std::vector<QString>{QStringLiteral("TOBLULangEditorInfoForm")});
    EXPECT_EQ(f.Form->Localization().ReadInteger(u"File", u"LangId", 0), 1049);
    // The icon key exists although no icon was chosen, because writing puts it in even when it is
    // empty.
    EXPECT_TRUE(f.Form->Localization().ExistsKey(u"File", u"Icon"));
    EXPECT_TRUE(f.Form->Modified());
}

// The box needs no queued answer. The test checks that the action runs this one dialog and shows
// no message.
TEST(InfoDialogWindow, AboutRunsTheAboutBox)
{
    TFormFixture f;
    f.Form->acAbout->trigger();
    EXPECT_EQ(f.Dialogs.ModalDialogs, std::vector<QString>{QStringLiteral("TOBLULangEditorAboutForm")});
    EXPECT_TRUE(f.Dialogs.Messages.empty());
}
