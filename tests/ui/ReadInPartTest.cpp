// Files the window could read only in part (XML that breaks off, text before
// the first section of a .lng) are never written over: they open read-only,
// Save refuses with the place where reading stopped, a close or another open
// never saves them, and Save as to another file makes an ordinary document.
// And what opening a file tells about its upgrade: a translation whose file
// has no place for the build opens unmodified and without a word.

#include "UiTestSupport.h"

#include "uLangEditor.Recovery.h"
#include "uLangEditor.Table.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include <QAction>
#include <QDir>

#include <gtest/gtest.h>

using namespace UiTest;

namespace {

const QString kAndroidTemplate = QStringLiteral("OBLU-English.xml");
const QString kLngTemplate = QStringLiteral("OBLU-English.lng");

QByteArray Crlf(const char *lines)
{
    QByteArray bytes(lines);
    bytes.replace("\n", "\r\n");
    return bytes;
}

// The product's Android template: its build, and keys in two groups.
const char *const kAndroidTemplateText = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                         "<resources>\n"
                                         "    <string name=\"langInfo_Name\">English</string>\n"
                                         "    <string name=\"langInfo_LangId\">1033</string>\n"
                                         "    <string name=\"langInfo_VersionId\">6000</string>\n"
                                         "    <string name=\"dialog_ok\">OK</string>\n"
                                         "    <string name=\"dialog_cancel\">Cancel</string>\n"
                                         "    <string name=\"player_play\">Play</string>\n"
                                         "    <string name=\"player_stop\">Stop</string>\n"
                                         "</resources>\n";

struct TReadInPartFixture : TFormFixture {
    TReadInPartFixture()
    {
        TestSupport::WriteBytes(Data.Path() + kAndroidTemplate, Crlf(kAndroidTemplateText));
    }

    QString Open(const QString &name, const QByteArray &bytes, const QString &templateName)
    {
        const QString path = Files.File(name);
        TestSupport::WriteBytes(path, bytes);
        TemplateDialog.Answers.push_back(templateName);
        Form->OpenDocument(path);
        return path;
    }

    std::vector<TScriptedDialogs::TMessage> MessagesWith(QMessageBox::Icon icon) const
    {
        std::vector<TScriptedDialogs::TMessage> found;
        for (const auto &message : Dialogs.Messages) {
            if (message.Icon == icon)
                found.push_back(message);
        }
        return found;
    }

    void Edit(const QString &section, const QString &key, const QString &value)
    {
        TLangEditorTable &table = Form->Table();
        for (TLangEditorRowPos pos = table.First(); table.IsValidPos(pos); pos = table.Next(pos)) {
            if (table.Row(pos).Section == section && table.Row(pos).Key == key) {
                Form->SetTranslatedValue(pos, value);
                return;
            }
        }
        ADD_FAILURE() << "no row " << key.toStdString();
    }
};

struct TPartCase {
    const char *Name;
    const char *FileName;
    QByteArray Bytes;
    bool Android;
    qsizetype Line; // where reading stops
    // The column where reading stops; 0: as the XML reader reports it.
    qsizetype Column;
    const char *EditedSection;
    const char *EditedKey;
};

std::vector<TPartCase> PartCases()
{
    return {
        // The file ends inside a start tag.
        {"CutAtATag", "cut.xml",
         Crlf("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<resources>\n"
              "    <string name=\"dialog_ok\">OK</string>\n"
              "    <string name=\"dialog_cancel\">Abbrechen</string>\n"
              "    <string name=\"pla"),
         true, 5, 0, "General", "dialog_ok"},
        // A merge conflict left in the file: two resources before it, the
        // rest of the translation after it.
        {"MergeConflictMarker", "strings.xml",
         Crlf("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<resources>\n"
              "    <string name=\"dialog_ok\">OK</string>\n"
              "    <string name=\"dialog_cancel\">Abbrechen</string>\n"
              "\n"
              "<<<<<<< HEAD\n"
              "    <string name=\"player_play\">Abspielen</string>\n"
              "=======\n"
              "    <string name=\"player_play\">Wiedergabe</string>\n"
              ">>>>>>> translation\n"
              "    <string name=\"player_stop\">Anhalten</string>\n"
              "</resources>"),
         true, 6, 0, "General", "dialog_ok"},
        // Text before the first section header of a .lng belongs to no section.
        {"LngTextBeforeTheFirstSection", "German.lng",
         QByteArray("\xFF\xFE", 2) +
             TestSupport::Utf16LE(QStringLiteral("\r\n  Stray=1\r\n[File]\r\nName=Deutsch\r\n"
                                                 "VersionId=5400\r\n[Common]\r\nOK=Gut\r\n")),
         false, 2, 3, "Common", "Cancel"},
    };
}

// Where the XML reader itself stops, for the expected message.
qsizetype ReaderColumn(const QString &path)
{
    TBRKIniFile probe;
    TAndroidImportResult result;
    TLocalizationFormatAndroid::Instance()->Import(probe, path, &result);
    EXPECT_TRUE(result.XmlError);
    return result.ErrorColumn;
}

} // namespace

TEST(ReadInPart, OpensReadOnlyRefusesSaveClosesWithoutSavingAndSavesAsElsewhere)
{
    for (const TPartCase &c : PartCases()) {
        SCOPED_TRACE(c.Name);
        TReadInPartFixture f;
        const QString path =
            f.Open(QString::fromLatin1(c.FileName), c.Bytes, c.Android ? kAndroidTemplate : kLngTemplate);
        const qsizetype column = c.Column ? c.Column : ReaderColumn(path);
        const QString place = QStringLiteral("line %1, column %2").arg(c.Line).arg(column);

        // One warning at the open: where, and that the file is read-only.
        auto warnings = f.MessagesWith(QMessageBox::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(warnings[0].Text.contains(place, Qt::CaseInsensitive)) << warnings[0].Text.toStdString();
        EXPECT_TRUE(warnings[0].Text.contains(QStringLiteral("open read-only")))
            << warnings[0].Text.toStdString();
        EXPECT_TRUE(f.Form->PartialRead().IsPartial());
        EXPECT_EQ(f.Form->PartialRead().Line, c.Line);
        EXPECT_EQ(f.Form->PartialRead().Column, column);
        EXPECT_FALSE(f.Form->Modified());
        EXPECT_TRUE(f.Form->windowTitle().endsWith(QStringLiteral("(read-only)")))
            << f.Form->windowTitle().toStdString();

        // Save is refused with the place, and writes nothing.
        f.Dialogs.Messages.clear();
        f.Form->acSave->trigger();
        warnings = f.MessagesWith(QMessageBox::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(warnings[0].Text.contains(QStringLiteral("was read only in part")));
        EXPECT_TRUE(warnings[0].Text.contains(place)) << warnings[0].Text.toStdString();
        EXPECT_EQ(TestSupport::ReadBytes(path), c.Bytes);
        EXPECT_TRUE(f.Dialogs.SaveRequests.empty());

        // Unedited, opening another file and closing ask nothing and write nothing.
        f.Dialogs.Messages.clear();
        f.Dialogs.OpenAnswers.push_back(std::nullopt);
        f.Form->acOpen->trigger();
        EXPECT_EQ(f.Dialogs.OpenRequests.size(), 1u);
        EXPECT_TRUE(f.Form->close());
        EXPECT_TRUE(f.Dialogs.Messages.empty());
        EXPECT_EQ(TestSupport::ReadBytes(path), c.Bytes);

        // Edited, a close offers another name only: the file itself chosen
        // there is refused and the close does not happen.
        const QString section = QString::fromLatin1(c.EditedSection);
        const QString key = QString::fromLatin1(c.EditedKey);
        f.Edit(section, key, QStringLiteral("Bearbeitet"));
        ASSERT_TRUE(f.Form->Modified());
        f.Dialogs.Messages.clear();
        f.Dialogs.Answers.push_back(QMessageBox::Yes);
        f.Dialogs.SaveAnswers.push_back(path);
        EXPECT_FALSE(f.Form->close());
        ASSERT_GE(f.Dialogs.Messages.size(), 2u);
        EXPECT_EQ(f.Dialogs.Messages[0].Icon, QMessageBox::Question);
        EXPECT_TRUE(f.Dialogs.Messages[0].Text.contains(QStringLiteral("under another name")));
        EXPECT_TRUE(f.Dialogs.Messages[1].Text.contains(QStringLiteral("was read only in part")));
        EXPECT_TRUE(f.Form->Modified());
        EXPECT_EQ(TestSupport::ReadBytes(path), c.Bytes);

        // Save as to another file writes what was read, and that file is an
        // ordinary document from then on.
        const QString copy = f.Files.File(QStringLiteral("copy-") + QString::fromLatin1(c.FileName));
        f.Dialogs.Messages.clear();
        f.Dialogs.SaveAnswers.push_back(copy);
        f.Form->acSaveAs->trigger();
        EXPECT_TRUE(f.Dialogs.Messages.empty());
        EXPECT_EQ(f.Form->FileName(), copy);
        EXPECT_FALSE(f.Form->Modified());
        EXPECT_FALSE(f.Form->PartialRead().IsPartial());
        EXPECT_FALSE(f.Form->windowTitle().endsWith(QStringLiteral("(read-only)")));
        EXPECT_EQ(TestSupport::ReadBytes(path), c.Bytes);
        TLangIniFile saved;
        TLocalizationFormats::GetFormat(copy)->Import(saved, copy);
        EXPECT_EQ(saved.ReadString(section, key, QString()), QStringLiteral("Bearbeitet"));

        f.Edit(section, key, QStringLiteral("Wieder"));
        f.Form->acSave->trigger();
        EXPECT_TRUE(f.Dialogs.Messages.empty());
        TLangIniFile again;
        TLocalizationFormats::GetFormat(copy)->Import(again, copy);
        EXPECT_EQ(again.ReadString(section, key, QString()), QStringLiteral("Wieder"));
        EXPECT_EQ(TestSupport::ReadBytes(path), c.Bytes);
    }
}

// "No" to the question discards the edits; the file stays as it was.
TEST(ReadInPart, AnEditedCopyClosedWithoutSavingLeavesTheFile)
{
    TReadInPartFixture f;
    const TPartCase c = PartCases()[1];
    const QString path = f.Open(QString::fromLatin1(c.FileName), c.Bytes, kAndroidTemplate);
    f.Edit(QStringLiteral("General"), QStringLiteral("dialog_ok"), QStringLiteral("Gut"));
    f.Dialogs.Messages.clear();
    f.Dialogs.Answers.push_back(QMessageBox::No);
    EXPECT_TRUE(f.Form->close());
    ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(f.Dialogs.SaveRequests.empty());
    EXPECT_EQ(TestSupport::ReadBytes(path), c.Bytes);
}

// A recovery copy of an edited file read only in part restores as read-only
// against that file: the restored work cannot be saved over it either.
TEST(ReadInPart, ARestoredRecoveryCopyStaysReadOnly)
{
    TReadInPartFixture f;
    const TPartCase c = PartCases()[1];
    const QString path = f.Open(QString::fromLatin1(c.FileName), c.Bytes, kAndroidTemplate);
    const qsizetype column = ReaderColumn(path);
    f.Edit(QStringLiteral("General"), QStringLiteral("dialog_ok"), QStringLiteral("Gut"));
    f.Form->WriteRecoveryCopy();
    TLangIniFile copy;
    TLangEditorRecovery::TInfo info;
    ASSERT_TRUE(TLangEditorRecovery::Read(copy, info));
    EXPECT_EQ(info.PartialLine, c.Line);
    EXPECT_EQ(info.PartialColumn, column);
    // As a crash leaves it: the window that wrote it never ends cleanly.
    f.Restart();
    TLangEditorRecovery::Write(copy, info);

    f.Dialogs.Messages.clear();
    f.Dialogs.Answers.push_back(QMessageBox::Yes);
    ASSERT_TRUE(f.Form->OfferRecovery());
    EXPECT_EQ(f.Form->FileName(), path);
    EXPECT_EQ(f.Form->Localization().ReadString(u"General", u"dialog_ok", QString()), QStringLiteral("Gut"));
    EXPECT_TRUE(f.Form->PartialRead().IsPartial());
    EXPECT_EQ(f.Form->PartialRead().Line, c.Line);
    f.Dialogs.Messages.clear();
    f.Form->acSave->trigger();
    ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(f.Dialogs.Messages[0].Text.contains(QStringLiteral("was read only in part")));
    EXPECT_EQ(TestSupport::ReadBytes(path), c.Bytes);
    f.Dialogs.Answers.push_back(QMessageBox::No);
    f.Form->close();
}

// A file read whole is written as before: the read-only state of a file read
// in part does not stay with the window.
TEST(ReadInPart, TheNextFileReadWholeIsAnOrdinaryDocument)
{
    TReadInPartFixture f;
    const TPartCase c = PartCases()[0];
    f.Open(QString::fromLatin1(c.FileName), c.Bytes, kAndroidTemplate);
    ASSERT_TRUE(f.Form->PartialRead().IsPartial());
    const QString whole = f.Open(QStringLiteral("whole.xml"),
                                 Crlf("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                      "<resources>\n"
                                      "    <string name=\"dialog_ok\">OK</string>\n"
                                      "</resources>"),
                                 kAndroidTemplate);
    EXPECT_FALSE(f.Form->PartialRead().IsPartial());
    EXPECT_FALSE(f.Form->windowTitle().endsWith(QStringLiteral("(read-only)")));
    f.Edit(QStringLiteral("General"), QStringLiteral("dialog_cancel"), QStringLiteral("Abbrechen"));
    f.Dialogs.Messages.clear();
    f.Form->acSave->trigger();
    EXPECT_TRUE(f.Dialogs.Messages.empty());
    TLangIniFile saved;
    TLocalizationFormatAndroid::Instance()->Import(saved, whole);
    EXPECT_EQ(saved.ReadString(u"General", u"dialog_cancel", QString()), QStringLiteral("Abbrechen"));
}

// What an open tells about the upgrade: the Android file has no place for
// the build, so stamping it is no change, whether the file holds information
// strings or not (a values-xx translation has none); a .lng keeps the build,
// so an old or unversioned one is upgraded, with the notice and unsaved.
TEST(ReadInPart, OnlyAFileThatReallyChangesIsUpdatedOnOpen)
{
    const struct {
        const char *Name;
        const char *FileName;
        QByteArray Bytes;
        const char *Template;
        const char *Notice; // nullptr: none
    } cases[] = {
        {"TranslationWithoutInformation", "values-de/strings.xml",
         Crlf("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<resources>\n"
              "    <string name=\"dialog_ok\">OK</string>\n"
              "    <string name=\"dialog_cancel\">Abbrechen</string>\n"
              "</resources>\n"),
         "OBLU-English.xml", nullptr},
        {"ProductFileWithInformation", "German.xml",
         Crlf("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<resources>\n"
              "    <string name=\"langInfo_Name\">Deutsch</string>\n"
              "    <string name=\"langInfo_LangId\">1031</string>\n"
              "    <string name=\"dialog_ok\">OK</string>\n"
              "</resources>"),
         "OBLU-English.xml", nullptr},
        {"OldLng", "Old.lng",
         QByteArray("\xFF\xFE", 2) +
             TestSupport::Utf16LE(
                 QStringLiteral("[File]\r\nName=Deutsch\r\nVersionId=5300\r\n[Common]\r\nOK=Gut\r\n")),
         "OBLU-English.lng", "Your localization has been updated to v5.40"},
        {"LngWithoutInformation", "Bare.lng",
         QByteArray("\xFF\xFE", 2) + TestSupport::Utf16LE(QStringLiteral("[Common]\r\nOK=Gut\r\n")),
         "OBLU-English.lng", "Your localization has been updated to v5.40"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TReadInPartFixture f;
        QDir().mkpath(f.Files.File(QStringLiteral("values-de")));
        const QString path =
            f.Open(QString::fromLatin1(c.FileName), c.Bytes, QString::fromLatin1(c.Template));
        ASSERT_EQ(f.Form->FileName(), path);
        if (c.Notice) {
            ASSERT_EQ(f.Dialogs.Messages.size(), 1u);
            EXPECT_EQ(f.Dialogs.Messages[0].Text, QString::fromLatin1(c.Notice));
            EXPECT_TRUE(f.Form->Modified());
            f.Dialogs.Answers.push_back(QMessageBox::No);
        } else {
            EXPECT_TRUE(f.Dialogs.Messages.empty()) << f.Dialogs.Messages[0].Text.toStdString();
            EXPECT_FALSE(f.Form->Modified());
        }
        EXPECT_FALSE(f.Form->PartialRead().IsPartial());
        f.Dialogs.Messages.clear();
        EXPECT_TRUE(f.Form->close());
        // The question only where the open changed the document.
        EXPECT_EQ(f.Dialogs.Messages.size(), c.Notice ? 1u : 0u);
        EXPECT_EQ(TestSupport::ReadBytes(path), c.Bytes);
    }
}
