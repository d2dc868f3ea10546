// Every character a text holds comes back through the exchange files the
// memory, the glossary and the translations leave the program in: a carriage
// return (which XML would read as a line feed), the controls and halves of
// surrogate pairs XML cannot carry at all. Where a format has no escape for
// a character (TBX), the file is refused before it is written.
#include "TestSupport.h"

#include "BRK.Exceptions.h"
#include "uLangEditorTbx.h"
#include "uLangEditorTmx.h"
#include "uLangEditorXliff.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

struct TText {
    const char *Name;
    QString Text;
    bool XmlCarries; // as text, with no escape of a format's own
};

QString Of(std::initializer_list<char16_t> units)
{
    QString text;
    for (char16_t u : units)
        text += QChar(u);
    return text;
}

const TText kTexts[] = {
    {"carriage return", Of({u'a', u'\r', u'b'}), true},
    {"CR LF and CR at the end", Of({u'a', u'\r', u'\n', u'b', u'\r'}), true},
    {"tab and line feed", Of({u'\t', u'a', u'\n'}), true},
    {"pair of surrogates", Of({u'a', 0xD83D, 0xDE00, u'b'}), true},
    // A decoder takes one at the start of a text for a byte-order mark.
    {"U+FEFF first", Of({0xFEFF, u'a'}), true},
    {"bell", Of({u'a', 0x07, u'b'}), false},
    {"NUL", Of({u'a', 0x00, u'b'}), false},
    {"lone high surrogate", Of({u'a', 0xD800, u'b'}), false},
    {"lone low surrogate at the start", Of({0xDC00, u'b'}), false},
    {"low before high", Of({u'a', 0xDE00, 0xD83D}), false},
    {"high surrogate at the end", Of({u'a', 0xD83D}), false},
    {"non-character U+FFFE", Of({u'a', 0xFFFE}), false},
};

std::string Shown(const QString &text)
{
    std::string shown;
    for (QChar c : text)
        shown += c.unicode() >= 0x20 && c.unicode() < 0x7F ? std::string(1, char(c.unicode()))
                                                           : "<" + std::to_string(c.unicode()) + ">";
    return shown;
}

TEST(ExchangeCharacters, TmxKeepsEveryCharacterOfSegmentsCodesAndProperties)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("memory.tmx"));
    for (const TText &t : kTexts) {
        SCOPED_TRACE(t.Name);
        TTmxFile tmx;
        tmx.SourceLanguage = QStringLiteral("en");
        TTmxUnit unit;
        unit.Properties.append({QStringLiteral("x-oblu-key"), t.Text});
        // A plain text, and one of codes whose original holds the character.
        unit.Variants.append({QStringLiteral("en"), t.Text, {}});
        const auto piece = [](TInlineKind kind, const QString &text) {
            TInlinePiece made;
            made.Kind = kind;
            made.Text = text;
            made.Id = QStringLiteral("1");
            return made;
        };
        unit.Variants.append(
            {QStringLiteral("de"),
             QString(),
             {piece(TInlineKind::Begin, u"<b"_qs + t.Text + u'>'), piece(TInlineKind::Text, t.Text),
              piece(TInlineKind::End, u"</b>"_qs), piece(TInlineKind::Placeholder, t.Text)}});
        tmx.Units.append(unit);
        TTmxFormat::Write(tmx, file);
        const TTmxFile read = TTmxFormat::Read(file);
        ASSERT_EQ(read.Units.size(), 1);
        const TTmxUnit &back = read.Units[0];
        ASSERT_EQ(back.Properties.size(), 1);
        EXPECT_EQ(back.Properties[0].Value, t.Text) << Shown(back.Properties[0].Value);
        ASSERT_EQ(back.Variants.size(), 2);
        EXPECT_EQ(back.Variants[0].Text, t.Text) << Shown(back.Variants[0].Text);
        const QString coded = u"<b"_qs + t.Text + u'>' + t.Text + u"</b>"_qs + t.Text;
        EXPECT_EQ(back.Variants[1].Text, coded) << Shown(back.Variants[1].Text);
    }
    // An attribute has no room for such a character in any form: the file is
    // not written rather than written with a replacement.
    QFile::remove(file);
    TTmxFile tmx;
    tmx.SourceLanguage = QStringLiteral("en");
    tmx.Units.append({Of({u'k', 0xD800}), {}, 0, {}, {{QStringLiteral("en"), QStringLiteral("a"), {}}}, 0});
    try {
        TTmxFormat::Write(tmx, file);
        ADD_FAILURE() << "written";
    } catch (const EBRKError &error) {
        EXPECT_TRUE(error.Message().startsWith(file + u" was not written: the tuid"_qs))
            << error.Message().toStdString();
        EXPECT_TRUE(error.Message().contains(u"U+D800"_qs)) << error.Message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(file));
}

TEST(ExchangeCharacters, XliffKeepsEveryCharacterInBothVersions)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("out.xlf"));
    for (const TXliffVersion version : {TXliffVersion::Xliff12, TXliffVersion::Xliff20}) {
        for (const TText &t : kTexts) {
            SCOPED_TRACE(std::string(t.Name) + (version == TXliffVersion::Xliff12 ? " 1.2" : " 2.0"));
            TXliffFile xliff;
            xliff.Version = version;
            xliff.SourceLanguage = QStringLiteral("en");
            TXliffUnit unit;
            unit.Id = QStringLiteral("Main\\Key");
            unit.Source = u"s"_qs + t.Text;
            unit.Target = t.Text + u"t"_qs;
            unit.HasTarget = true;
            unit.Notes = {t.Text};
            xliff.Units.append(unit);
            TXliffFormat::Write(xliff, file);
            const TXliffFile read = TXliffFormat::Read(file);
            ASSERT_EQ(read.Units.size(), 1);
            EXPECT_EQ(read.Units[0].Source, unit.Source) << Shown(read.Units[0].Source);
            EXPECT_EQ(read.Units[0].Target, unit.Target) << Shown(read.Units[0].Target);
            EXPECT_EQ(read.Units[0].Notes, unit.Notes);
        }
    }
}

TEST(ExchangeCharacters, XliffRefusesTextThatWouldReadBackAsACharacterItDoesNotHold)
{
    // Translation tools write a character XML cannot carry as the text
    // "&#xH;", and the reader takes that text for the character: a value
    // holding such text as it stands would come back changed.
    struct Case {
        const char *Text;
        bool Refused;
    };
    const Case cases[] = {
        {"Ring &#x7; twice", true},      {"&#X1b;", true},       {"lone &#xd800;", true},
        {"a letter &#x41;", false},      {"no end &#x7", false}, {"five digits &#x00007;", false},
        {"Tom &amp; Jerry &#7;", false}, {"&#x;", false},
    };
    TempDir dir;
    const QString file = dir.File(QStringLiteral("out.xlf"));
    for (const TXliffVersion version : {TXliffVersion::Xliff12, TXliffVersion::Xliff20}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.Text) + (version == TXliffVersion::Xliff12 ? " 1.2" : " 2.0"));
            // In the target, then in an attribute (the unit's name).
            for (const bool inName : {false, true}) {
                QFile::remove(file);
                TXliffFile xliff;
                xliff.Version = version;
                xliff.SourceLanguage = QStringLiteral("en");
                TXliffUnit unit;
                unit.Id = inName ? QString::fromUtf8(c.Text) : QStringLiteral("Main\\Key");
                unit.Source = QStringLiteral("s");
                unit.Target = inName ? QStringLiteral("t") : QString::fromUtf8(c.Text);
                unit.HasTarget = true;
                xliff.Units.append(unit);
                try {
                    TXliffFormat::Write(xliff, file);
                    EXPECT_FALSE(c.Refused) << "written, in the name: " << inName;
                    const TXliffFile read = TXliffFormat::Read(file);
                    ASSERT_EQ(read.Units.size(), 1);
                    EXPECT_EQ(read.Units[0].Target, unit.Target);
                    EXPECT_EQ(version == TXliffVersion::Xliff12 ? read.Units[0].Id : read.Units[0].ResName,
                              unit.Id);
                } catch (const EBRKError &error) {
                    EXPECT_TRUE(c.Refused) << error.Message().toStdString();
                    EXPECT_TRUE(error.Message().startsWith(u"The XLIFF file was not written"_qs))
                        << error.Message().toStdString();
                    EXPECT_FALSE(QFile::exists(file));
                }
            }
        }
    }
}

TEST(ExchangeCharacters, TbxKeepsWhatXmlCarriesAndRefusesTheRestBeforeWriting)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("terms.tbx"));
    for (const TText &t : kTexts) {
        SCOPED_TRACE(t.Name);
        QFile::remove(file);
        // The character in each place a term can hold it, one at a time, so
        // that a place the writer forgets is seen.
        for (int place = 0; place < 4; ++place) {
            TTbxEntry entry;
            entry.Id = QStringLiteral("c1");
            entry.Note = place == 0 ? t.Text : QStringLiteral("entry note");
            const TTbxTerm term{place == 1 ? t.Text : QStringLiteral("file"),
                                place == 2 ? t.Text : QStringLiteral("noun"),
                                place == 3 ? t.Text : QStringLiteral("term note")};
            entry.Languages = {{QStringLiteral("en"), {{QStringLiteral("file"), {}, {}}}},
                               {QStringLiteral("de"), {term}}};
            try {
                TTbxFormat::Write({entry}, QStringLiteral("en"), file);
                ASSERT_TRUE(t.XmlCarries) << "written at place " << place;
                const QList<TTbxEntry> read = TTbxFormat::Read(file);
                ASSERT_EQ(read.size(), 1);
                EXPECT_EQ(read[0].Note, entry.Note) << Shown(read[0].Note);
                ASSERT_EQ(read[0].Languages.size(), 2);
                ASSERT_EQ(read[0].Languages[1].Terms.size(), 1);
                const TTbxTerm &back = read[0].Languages[1].Terms[0];
                EXPECT_EQ(back.Text, term.Text) << Shown(back.Text);
                EXPECT_EQ(back.PartOfSpeech, term.PartOfSpeech) << Shown(back.PartOfSpeech);
                EXPECT_EQ(back.Note, term.Note) << Shown(back.Note);
            } catch (const EBRKError &error) {
                EXPECT_FALSE(t.XmlCarries) << error.Message().toStdString();
                EXPECT_TRUE(error.Message().startsWith(file + u" was not written"_qs))
                    << error.Message().toStdString();
                EXPECT_TRUE(error.Message().contains(u"XML cannot carry"_qs))
                    << error.Message().toStdString();
                EXPECT_FALSE(QFile::exists(file)) << "place " << place;
            }
        }
    }
}

} // namespace
