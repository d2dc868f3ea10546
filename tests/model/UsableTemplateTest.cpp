// Which templates can be used: the judgement the window and oblu-lang-tool
// share. A template that gives no row, or whose XML breaks off, is refused
// with its fault; one that cannot be opened raises the system's reason.
#include "uLangEditorCore.Templates.Usable.h"

#include "BRK.Exceptions.h"
#include "TestSupport.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using TestSupport::TempDir;
using TestSupport::Utf16LE;
using TestSupport::WriteBytes;
using TFault = TLangTemplateUse::TFault;

// A .lng case is written as UTF-16 little-endian behind its byte order mark, with the argument
// read as UTF-8 first. The cases that need bytes without text, or another mark, build their
// QByteArray directly.
QByteArray Lng(const char *text)
{
    return QByteArray("\xFF\xFE", 2) + Utf16LE(QString::fromUtf8(text));
}

QByteArray Xml(const char *body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n") + body;
}

TEST(UsableTemplate, EachFaultIsToldAndAnEntryAloneMakesItUsable)
{
    const struct {
        const char *Name;
        QByteArray Bytes;
        TFault Fault;
        qsizetype Line; // of broken XML
    } cases[] = {
        {"empty.lng", QByteArray(), TFault::NoEntries, 0},
        {"bom-only.lng", QByteArray("\xFF\xFE", 2), TFault::NoEntries, 0},
        {"utf8-bom-only.lng", QByteArray("\xEF\xBB\xBF"), TFault::NoEntries, 0},
        {"blank.lng", Lng("  \r\n\t\r\n\r\n"), TFault::NoEntries, 0},
        // The information section alone gives the table no row.
        {"info-only.lng", Lng("[File]\r\nVersionId=5400\r\nName=English\r\n"), TFault::NoEntries, 0},
        {"empty-section.lng", Lng("[Common]\r\n"), TFault::NoEntries, 0},
        {"one-entry.lng", Lng("[File]\r\nVersionId=5400\r\n[Common]\r\nOK=OK\r\n"), TFault::None, 0},
        {"entry-no-info.lng", Lng("[Common]\r\nOK=OK\r\n"), TFault::None, 0},
        {"empty.xml", QByteArray(), TFault::NoEntries, 0},
        {"no-resources.xml", Xml("</resources>\n"), TFault::NoEntries, 0},
        {"info-strings-only.xml",
         Xml("<string name=\"langInfo_Name\">English</string>\n"
             "<string name=\"langInfo_LangId\">1033</string>\n</resources>\n"),
         TFault::NoEntries, 0},
        // Kept in the hidden section, never a row.
        {"colour-only.xml", Xml("<color name=\"accent\">#ff0000</color>\n</resources>\n"), TFault::NoEntries,
         0},
        {"one-string.xml", Xml("<string name=\"ok\">OK</string>\n</resources>\n"), TFault::None, 0},
        {"cut-after-string.xml", Xml("<string name=\"ok\">OK</string>\n<string name=\"cancel\">Can"),
         TFault::BrokenXml, 4},
        {"conflict-marker.xml",
         Xml("<string name=\"ok\">OK</string>\n<<<<<<< HEAD\n<string "
             "name=\"no\">No</string>\n</resources>\n"),
         TFault::BrokenXml, 4},
        // Nothing read before the break: there is no entry to speak of.
        {"cut-before-any-string.xml", Xml("<string na"), TFault::NoEntries, 0},
        {"empty-plural-only.xml", Xml("<plurals name=\"songs\"/>\n</resources>\n"), TFault::NoEntries, 0},
        {"plural-item-only.xml",
         Xml("<plurals name=\"songs\"><item quantity=\"one\">%d song</item></plurals>\n</resources>\n"),
         TFault::None, 0},
        {"array-item-only.xml",
         Xml("<string-array name=\"planets\"><item>Mercury</item></string-array>\n</resources>\n"),
         TFault::None, 0},
    };
    // The cases share one folder, so their names must differ. The extension matters too: GetFormat
    // chooses the format from the path, and both kinds run through the same checks.
    const TempDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = dir.File(QString::fromUtf8(c.Name));
        WriteBytes(path, c.Bytes);
        const TLocalizationFormat *format = TLocalizationFormats::GetFormat(path);
        // The pointer is dereferenced below, so a missing format has to end the test here.
        ASSERT_NE(format, nullptr);
        // What the document held before is gone whatever the verdict.
        TLangIniFile doc;
        // Gives the document a section that no case's file has, so finding it after the read would
        // mean that old content was mixed with the template's.
        doc.WriteString(u"Earlier", u"Key", QStringLiteral("Value"));
        const TLangTemplateUse use = ReadTemplate(doc, path, *format);
        EXPECT_EQ(use.Fault, c.Fault);
        EXPECT_EQ(use.Usable(), c.Fault == TFault::None);
        EXPECT_FALSE(doc.ExistsSection(u"Earlier"));
        // The document was written to just before, yet it must come out unmodified: what the read
        // leaves in it counts as its starting state.
        EXPECT_FALSE(doc.Modified());
        // A broken XML file still gives entries. "cut-after-string.xml" delivers "ok" before it
        // breaks off, so only NoEntries means an empty table, and BrokenXml is told apart from it
        // by this.
        EXPECT_EQ(TemplateGivesEntries(doc), c.Fault != TFault::NoEntries);
        EXPECT_EQ(use.Line, c.Line);
        // The exact column is not fixed here, only that there is one. The comparison with
        // JudgeTemplate below holds both functions to the same position.
        if (c.Fault == TFault::BrokenXml) {
            EXPECT_GT(use.Column, 0);
            EXPECT_FALSE(use.XmlError.isEmpty());
        }
        // The judgement that keeps no entries (the upgrade's) says the same.
        const TLangTemplateUse judged = JudgeTemplate(path, *format);
        EXPECT_EQ(judged.Fault, c.Fault);
        EXPECT_EQ(judged.Line, c.Line);
        EXPECT_EQ(judged.Column, use.Column);
    }
}

TEST(UsableTemplate, AFileThatCannotBeOpenedRaisesItsReason)
{
    const TempDir dir;
    // A folder with a template's name: the path exists, but it cannot be read as a file. This is a
    // different failure from the two missing paths.
    QDir().mkpath(dir.File(QStringLiteral("folder.lng")));
    const QString cases[] = {dir.File(QStringLiteral("missing.lng")), dir.File(QStringLiteral("folder.lng")),
                             dir.File(QStringLiteral("missing.xml"))};
    for (const QString &path : cases) {
        SCOPED_TRACE(path.toStdString());
        TLangIniFile doc;
        try {
            // GetFormat has to give a format even though no readable file is behind the path,
            // because its result is dereferenced at once.
            ReadTemplate(doc, path, *TLocalizationFormats::GetFormat(path));
            // Reached only when ReadTemplate returns. An exception of another type passes the
            // catch below and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const EBRKFileError &e) {
            EXPECT_EQ(e.FileName(), path);
        }
        EXPECT_THROW(JudgeTemplate(path, *TLocalizationFormats::GetFormat(path)), EBRKFileError);
    }
}

} // namespace
