// The localization document: canonical save order on every path that saves,
// the version id and its text.
#include "uLangEditorCore.h"

#include "BRK.Utils.FileSystem.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using TestSupport::Utf16LE;

namespace {

// Joins the section names in document order, so one string comparison checks the whole order. It
// neither sorts nor saves; what it returns is the order the document holds at that moment.
QString SectionOrder(TBRKIniFile &doc)
{
    QStringList names;
    for (qsizetype i = 0; i < doc.SectionCount(); ++i)
        names << doc.SectionName(i);
    return names.join(u',');
}

// Returns the bytes a save would put in a file, byte order mark included. The call goes through a
// base class reference, and saving also reorders the document itself, so some tests call this for
// that effect and drop the result.
QByteArray Saved(TBRKIniFile &doc)
{
    TBRKMemoryStream stream;
    doc.SaveToStream(stream, nullptr);
    return stream.Bytes();
}

// Out of order in several ways at once: Item10 stands before item2, Key10 before Key2, b before A,
// the information section is third and spelled in lower case, and no blank lines separate the
// sections.
const char16_t kUnordered[] = u"[Misc]\r\nb=2\r\nA=1\r\nKey10=x\r\nKey2=y\r\n"
                              u"[Item10]\r\nk=1\r\n[file]\r\nName=Deutsch\r\nAuthor=Me\r\n[item2]\r\nk=2\r\n";
// Numbers inside names compare by value (item2 before Item10, Key2 before Key10) and case is
// ignored (A before b). A blank line follows each section, the last one too.
const char16_t kCanonical[] = u"[file]\r\nAuthor=Me\r\nName=Deutsch\r\n\r\n[item2]\r\nk=2\r\n\r\n"
                              u"[Item10]\r\nk=1\r\n\r\n[Misc]\r\nA=1\r\nb=2\r\nKey2=y\r\nKey10=x\r\n\r\n";

} // namespace

TEST(LangIniFile, CanonicalOrderOfSectionsAndLines)
{
    TLangIniFile doc;
    doc.LoadFromText(QString::fromUtf16(kUnordered));
    EXPECT_EQ(Saved(doc), QByteArray("\xFF\xFE") + Utf16LE(QString::fromUtf16(kCanonical)));
    // The order stays in the document, and saving again gives the same bytes.
    EXPECT_EQ(SectionOrder(doc), QStringLiteral("file,item2,Item10,Misc"));
    EXPECT_EQ(Saved(doc), QByteArray("\xFF\xFE") + Utf16LE(QString::fromUtf16(kCanonical)));
}

// Sections are still sorted by name: Zeta is loaded first and ends up last. "Files" merely starts
// like the information section's name and must not be treated as one, so it keeps its alphabetical
// place behind Empty.
TEST(LangIniFile, WithoutInformationSectionNothingIsMoved)
{
    TLangIniFile doc;
    doc.LoadFromText(u"[Zeta]\r\na=1\r\n[Files]\r\na=1\r\n[Alpha]\r\na=1\r\n[Empty]\r\n");
    // Called for its side effect: the new order is read from the document, not from the bytes.
    Saved(doc);
    EXPECT_EQ(SectionOrder(doc), QStringLiteral("Alpha,Empty,Files,Zeta"));
}

TEST(LangIniFile, SavingNotesAChangeAndUpdateFileClearsIt)
{
    TestSupport::TempDir dir;
    const QString name = dir.File(u"de.lng"_qs);
    TLangIniFile doc;
    doc.LoadFromText(QString::fromUtf16(kUnordered));
    // Loading may have touched the flag. With it cleared here, a set flag below can come only from
    // the save.
    doc.SetModified(false);
    Saved(doc);
    EXPECT_TRUE(doc.Modified());
    doc.SetFileName(name);
    // Unlike the stream save above, this one writes to the document's own file name, after which
    // document and file agree and the flag is cleared.
    doc.UpdateFile();
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(TestSupport::ReadBytes(name), QByteArray("\xFF\xFE") + Utf16LE(QString::fromUtf16(kCanonical)));
}

// Every path that ends in a save reaches the override, including the base
// class's own operations and the destructor's AutoSave.
TEST(LangIniFile, EveryPathThatSavesIsCanonical)
{
    TestSupport::TempDir dir;
    const QByteArray canonical = QByteArray("\xFF\xFE") + Utf16LE(QString::fromUtf16(kCanonical));

    TLangIniFile viaFile;
    viaFile.LoadFromText(QString::fromUtf16(kUnordered));
    // The base reference makes the call depend on virtual dispatch; a non-virtual save would write
    // the unsorted lines.
    TBRKIniFile &asBase = viaFile;
    ASSERT_TRUE(asBase.SaveToFile(dir.File(u"save.lng"_qs), nullptr));
    EXPECT_EQ(TestSupport::ReadBytes(dir.File(u"save.lng"_qs)), canonical);

    TLangIniFile source;
    source.LoadFromText(QString::fromUtf16(kUnordered));
    // A plain document does not put sections in canonical order by itself, so the order seen after
    // Assign must come from the source, which was never saved explicitly.
    TBRKIniFile plainCopy;
    plainCopy.Assign(&source);
    EXPECT_EQ(SectionOrder(plainCopy), QStringLiteral("file,item2,Item10,Misc"));

    // The two texts differ in order and blank lines, yet compare equal, with the localization
    // document as the left operand.
    TLangIniFile unordered;
    unordered.LoadFromText(QString::fromUtf16(kUnordered));
    TBRKIniFile plain;
    plain.LoadFromText(QString::fromUtf16(kCanonical));
    EXPECT_TRUE(unordered == plain);

    const QString autoName = dir.File(u"auto.lng"_qs);
    {
        // The block ends the owner's life before the file is read. No save is called here; the
        // destructor has to write the file, and it runs through a base class pointer.
        auto autoSaved = std::make_unique<TLangIniFile>(autoName, true);
        autoSaved->LoadFromText(QString::fromUtf16(kUnordered));
        std::unique_ptr<TBRKIniFile> owner = std::move(autoSaved); // destroyed through the base
    }
    EXPECT_EQ(TestSupport::ReadBytes(autoName), canonical);
}

TEST(LangIniFile, FilesReadInAnyEncodingAreSavedAsUtf16)
{
    TestSupport::TempDir dir;
    const QString text = u"[File]\r\nName=Fran\u00e7ais\r\n"_qs;
    // The same text once as UTF-8 with its mark and once as Latin-1 without one. The ç is the
    // single byte E7 in Latin-1, and followed by "a" that is not valid UTF-8, so the two inputs
    // need different decoding.
    const QByteArray inputs[] = {QByteArray("\xEF\xBB\xBF") + text.toUtf8(), text.toLatin1()};
    for (const QByteArray &input : inputs) {
        const QString name = dir.File(u"in.lng"_qs);
        TestSupport::WriteBytes(name, input);
        TLangIniFile doc;
        doc.LoadFromFile(name);
        ASSERT_TRUE(doc.SaveToFile(dir.File(u"out.lng"_qs), nullptr));
        // The added line break is the blank line a save puts after a section; the rest of the text
        // must come back unchanged.
        EXPECT_EQ(TestSupport::ReadBytes(dir.File(u"out.lng"_qs)),
                  QByteArray("\xFF\xFE") + Utf16LE(text + u"\r\n"_qs));
    }
}

TEST(LangIniFile, VersionIdAndText)
{
    struct Case {
        const char16_t *text;
        int versionId;
    };
    // Section and key are found whatever their case. The id is 0 when it is missing, stands in
    // another section or is no whole number, as with "3.55".
    const Case cases[] = {
        {u"[File]\r\nVersionId=3550\r\n", 3550},
        {u"[FILE]\r\nversionid=4000\r\n", 4000},
        {u"[File]\r\nName=x\r\n", 0},
        {u"[File]\r\nVersionId=3.55\r\n", 0},
        {u"[Other]\r\nVersionId=1\r\n", 0},
        {u"", 0},
    };
    for (const Case &c : cases) {
        TLangIniFile doc;
        doc.LoadFromText(QString::fromUtf16(c.text));
        EXPECT_EQ(doc.VersionId(), c.versionId) << QString::fromUtf16(c.text).toStdString();
    }
    struct TextCase {
        int versionId;
        const char *text;
    };
    // The thousands go before the point and the next two digits after it; the last digit is cut
    // off, not rounded. 3519 gives 3.51 and 1009 gives 1.00, with the zeros kept. A negative id
    // keeps one sign in front.
    const TextCase texts[] = {{3550, "3.55"},   {4000, "4.00"}, {3519, "3.51"},  {0, "0.00"},
                              {12345, "12.34"}, {1009, "1.00"}, {-3550, "-3.55"}};
    for (const TextCase &t : texts)
        EXPECT_EQ(TLangIniFile::VersionText(t.versionId), QLatin1String(t.text)) << t.versionId;
}

// Many sections: the lines are sorted on worker threads and put back here.
TEST(LangIniFile, ManySectionsAreAllSortedAndKeepTheirLines)
{
    QString text;
    for (int s = 0; s < 600; ++s) {
        // 7919 and 600 share no factor, so the 600 names are all different but out of order:
        // Form0, Form119, Form238 and so on.
        text += QStringLiteral("[Form%1]\r\n").arg((s * 7919) % 600);
        // 13 and 30 share no factor either, so a section gets Key0 to Key29 once each, shuffled by
        // s. The value records the original position: for s = 0, k = 1 the line is Key13=v1.
        for (int k = 0; k < 30; ++k)
            text += QStringLiteral("Key%1=v%2\r\n").arg((k * 13 + s) % 30).arg(k);
        // Twelve sections get a second Key1 and a comment line, which sorting must neither merge
        // nor drop.
        if (s % 50 == 0)
            text += QStringLiteral("Key1=duplicate\r\n;comment\r\n");
    }
    // One section far longer than the others, in descending order and without a Key1, which the
    // last check of the loop relies on.
    text += u"[Big]\r\n"_qs;
    for (int k = 1500; k > 0; --k)
        text += QStringLiteral("Item%1=x\r\n").arg(k);
    TLangIniFile doc;
    doc.LoadFromText(text);
    // A plain document that is never saved keeps the original lines for comparison.
    TBRKIniFile before;
    before.LoadFromText(text);
    doc.SetModified(false);
    Saved(doc);
    EXPECT_TRUE(doc.Modified());
    ASSERT_EQ(doc.SectionCount(), 601);
    for (qsizetype s = 0; s < doc.SectionCount(); ++s) {
        TBRKIniFileSection *section = doc.Sections().Items(s);
        if (s > 0) {
            EXPECT_LE(TLangIniFile::CompareSections(*doc.Sections().Items(s - 1), *section), 0);
        }
        // Neighbours may compare equal, so the check is "not greater". It asserts, to stop at the
        // first wrong pair instead of reporting thousands.
        for (qsizetype i = 1; i < section->Count(); ++i)
            ASSERT_LE(CompareLogical(section->Strings(i - 1), section->Strings(i), true), 0) << s << " " << i;
        QStringList mine = section->Text().split(u"\r\n"_qs);
        QStringList theirs = before.ReadSectionText(section->Name()).split(u"\r\n"_qs);
        // Sorting both lists removes the order from the comparison. What remains shows a line that
        // was lost, doubled or put into the wrong section.
        mine.sort();
        theirs.sort();
        ASSERT_EQ(mine, theirs) << section->Name().toStdString();
        // Looked up in lower case, Key1 must still be found after sorting in every section but
        // Big.
        EXPECT_EQ(doc.ReadString(section->Name(), u"key1", u"missing"_qs) == u"missing"_qs,
                  section->Name() == u"Big"_qs);
    }
}
