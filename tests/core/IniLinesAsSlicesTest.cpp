// A loaded INI document keeps its lines as slices of one text. These tests
// hold it against a document built line by line through the list's own Add
// (every line a string of its own, the key index built from the lines): over
// random texts and random edits both must answer every operation alike, and
// a line taken out of a loaded document must behave as any string.
#include "BRK.FileFormats.INI.h"

#include "BRK.Exceptions.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.Encodings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Names and keys that meet on purpose: case variants (ASCII and not), a
// character the case rules of the lookups treat apart (the Kelvin sign), and
// keys the document refuses to write.
const QStringList kSections = {u"File"_qs,  u"file"_qs,   u"Main"_qs, u"MAIN"_qs,
                               u"Grüße"_qs, u"GRÜSSE"_qs, u"a]b"_qs,  u"Kx"_qs};
const QStringList kKeys = {u"Key1"_qs, u"key1"_qs,   u"KEY1"_qs, u"Käse"_qs,  u"KÄSE"_qs,
                           u"k"_qs,    u"\u212A"_qs, u"x"_qs,    u"Key10"_qs, u"key2"_qs,
                           u"a b"_qs,  u"="_qs,      u"[a"_qs,   u""_qs,      u"n\nl"_qs};
const QStringList kValues = {u""_qs, u"v"_qs, u"two words"_qs, u"a=b"_qs, u"line\r\nbreak"_qs, u"äöü"_qs};
const QStringList kBreaks = {u"\r\n"_qs, u"\n"_qs, u"\r"_qs, u"\u2028"_qs, u"\u2028\r\n"_qs};

// One random document, as the text a file holds and, beside it, the document
// that text stands for built line by line.
struct TGenerated {
    QString Text;
    std::vector<std::pair<QString, std::vector<std::pair<QString, qintptr>>>> Sections;
};

class TRandom {
public:
    explicit TRandom(unsigned seed) : m_engine(seed) {}
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_engine); }
    const QString &Of(const QStringList &list) { return list[Below(int(list.size()))]; }

    QString Line()
    {
        switch (Below(6)) {
        case 0:
            return u"no key here"_qs; // a line without '='
        case 1:
            return u"=value of the empty key"_qs;
        default: {
            QString key = Of(kKeys);
            if (key.contains(u'=') || key.contains(u'\n') || key.isEmpty() || key.startsWith(u'['))
                key = u"Key1"_qs;
            QString value = Of(kValues);
            value.replace(u"\r\n"_qs, u"\\n"_qs);
            return key + u'=' + value;
        }
        }
    }

    TGenerated Document()
    {
        TGenerated doc;
        qintptr lineNumber = 0;
        QString lastBreak = u"\n"_qs;
        auto putLine = [&](const QString &line) {
            // An empty line must not turn the break before it into a longer
            // one (CR then LF is one break): after a CR or U+2028 it ends
            // with U+2028, which always starts a break of its own.
            lastBreak = line.isEmpty() && !lastBreak.endsWith(u'\n') ? u"\u2028"_qs : Of(kBreaks);
            doc.Text += line + lastBreak;
            ++lineNumber;
        };
        // Text before the first header is no part of the document.
        if (Below(4) == 0)
            putLine(u"stray=line"_qs);
        const int sections = Below(6);
        for (int s = 0; s < sections; ++s) {
            const QString name = Of(kSections);
            // A header's last character goes whatever it is.
            putLine(u'[' + name + (Below(3) == 0 ? u' ' : u']'));
            const QString stored = name;
            auto found = std::find_if(doc.Sections.begin(), doc.Sections.end(), [&](const auto &section) {
                return TBRKIniFileSection::SameName(section.first, stored);
            });
            if (found == doc.Sections.end()) {
                doc.Sections.push_back({stored, {}});
                found = doc.Sections.end() - 1;
            }
            const int lines =
                Below(4) == 0 ? 70 + Below(30) : Below(8); // some past the hashed lookup's limit
            for (int i = 0; i < lines; ++i) {
                if (Below(8) == 0) {
                    putLine(QString()); // an empty line counts, but is no line
                    continue;
                }
                const QString line = Line();
                putLine(line);
                found->second.push_back({line, lineNumber});
            }
        }
        // The last line may end without its break, or with a part of it.
        if (!doc.Text.isEmpty() && Below(2) == 0)
            doc.Text.chop(1);
        return doc;
    }

private:
    std::mt19937 m_engine;
};

QByteArray Saved(TBRKIniFile &doc)
{
    TBRKMemoryStream stream;
    doc.SaveToStream(stream, nullptr);
    return stream.Bytes();
}

// Every line with its object value and filed key, section by section.
void ExpectSameLines(TBRKIniFile &loaded, TBRKIniFile &built)
{
    ASSERT_EQ(loaded.SectionCount(), built.SectionCount());
    for (qsizetype s = 0; s < loaded.SectionCount(); ++s) {
        TBRKIniFileSection &a = *loaded.Sections().Items(s);
        TBRKIniFileSection &b = *built.Sections().Items(s);
        ASSERT_EQ(a.Name(), b.Name());
        ASSERT_EQ(a.Count(), b.Count()) << a.Name().toStdString();
        for (qsizetype i = 0; i < a.Count(); ++i) {
            ASSERT_EQ(a.Strings(i), b.Strings(i));
            ASSERT_EQ(a.Objects(i), b.Objects(i)) << a.Strings(i).toStdString();
            const TBRKNameKey &ka = a.LineKey(i);
            const TBRKNameKey &kb = b.LineKey(i);
            ASSERT_EQ(ka.Hash, kb.Hash) << a.Strings(i).toStdString();
            ASSERT_EQ(ka.Length, kb.Length) << a.Strings(i).toStdString();
            ASSERT_EQ(ka.Plain, kb.Plain) << a.Strings(i).toStdString();
        }
    }
}

// Runs the same edit on both documents: both raise EBRKInvalidName, or neither.
template <class Edit> void OnBoth(TBRKIniFile &loaded, TBRKIniFile &built, const Edit &edit)
{
    bool loadedRaised = false;
    bool builtRaised = false;
    try {
        edit(loaded);
    } catch (const EBRKInvalidName &) {
        loadedRaised = true;
    }
    try {
        edit(built);
    } catch (const EBRKInvalidName &) {
        builtRaised = true;
    }
    ASSERT_EQ(loadedRaised, builtRaised);
}

// One random operation on both; reads are compared, edits done alike.
void RandomStep(TRandom &random, TBRKIniFile &loaded, TBRKIniFile &built)
{
    const QString section = random.Of(kSections);
    const QString key = random.Of(kKeys);
    const QString value = random.Of(kValues);
    switch (random.Below(11)) {
    case 0: {
        QString a;
        QString b;
        ASSERT_EQ(loaded.ReadValue(section, key, a), built.ReadValue(section, key, b));
        ASSERT_EQ(a, b);
        ASSERT_EQ(loaded.ReadInteger(section, key, -7), built.ReadInteger(section, key, -7));
        break;
    }
    case 1:
        OnBoth(loaded, built, [&](TBRKIniFile &doc) { doc.WriteString(section, key, value); });
        break;
    case 2:
        ASSERT_EQ(loaded.DeleteKey(section, key), built.DeleteKey(section, key));
        break;
    case 3: {
        const QString newKey = random.Of(kKeys);
        OnBoth(loaded, built, [&](TBRKIniFile &doc) { doc.RenameKey(section, key, newKey); });
        break;
    }
    case 4: {
        const QString newSection = random.Of(kSections);
        const QString newKey = random.Of(kKeys);
        OnBoth(loaded, built, [&](TBRKIniFile &doc) { doc.MoveKey(section, key, newSection, newKey); });
        break;
    }
    case 5: {
        TBRKStringList a;
        TBRKStringList b;
        loaded.ReadKeys(section, a);
        built.ReadKeys(section, b);
        ASSERT_EQ(a.Text(), b.Text());
        ASSERT_EQ(loaded.ExistsKey(section, key), built.ExistsKey(section, key));
        ASSERT_EQ(loaded.ExistsSection(section), built.ExistsSection(section));
        break;
    }
    case 6: {
        // The list's own operations on a section's lines.
        TBRKIniFileSection *a = loaded.GetSection(section, false);
        TBRKIniFileSection *b = built.GetSection(section, false);
        ASSERT_EQ(a == nullptr, b == nullptr);
        if (!a || a->Count() == 0)
            break;
        const qsizetype at = random.Below(int(a->Count()));
        switch (random.Below(4)) {
        case 0:
            a->Put(at, key + u'=' + u"put"_qs);
            b->Put(at, key + u'=' + u"put"_qs);
            break;
        case 1:
            a->Delete(at);
            b->Delete(at);
            break;
        case 2:
            a->Insert(at, u"inserted=line"_qs, 5);
            b->Insert(at, u"inserted=line"_qs, 5);
            break;
        default:
            a->SortLogical();
            b->SortLogical();
            break;
        }
        qsizetype ia = -2;
        qsizetype ib = -2;
        ASSERT_EQ(a->FindKey(key, ia), b->FindKey(key, ib));
        ASSERT_EQ(ia, ib);
        break;
    }
    case 7:
        ASSERT_EQ(loaded.ReadSectionText(section), built.ReadSectionText(section));
        OnBoth(loaded, built, [&](TBRKIniFile &doc) { doc.SetSectionText(section, u"a=1\r\n\r\nb=2"_qs); });
        break;
    case 8:
        ASSERT_EQ(loaded.DeleteSection(section), built.DeleteSection(section));
        break;
    case 9: {
        const QString newName = random.Of(kSections);
        OnBoth(loaded, built, [&](TBRKIniFile &doc) { doc.RenameSection(section, newName); });
        break;
    }
    default:
        ASSERT_EQ(Saved(loaded), Saved(built));
        break;
    }
}

void Build(TBRKIniFile &doc, const TGenerated &generated)
{
    for (const auto &[name, lines] : generated.Sections) {
        TBRKIniFileSection *section = doc.GetSection(name, true);
        for (const auto &[line, number] : lines)
            section->Add(line, number);
    }
}

} // namespace

// The loaded document and the built one answer alike over random edits; the
// seeds are fixed, so a failure repeats.
TEST(IniLinesAsSlices, LoadedAndBuiltDocumentsAnswerAlikeOverRandomEdits)
{
    for (unsigned seed = 1; seed <= 120; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        TRandom random(seed);
        const TGenerated generated = random.Document();
        TBRKIniFile loaded;
        loaded.LoadFromText(generated.Text);
        TBRKIniFile built;
        Build(built, generated);
        ASSERT_NO_FATAL_FAILURE(ExpectSameLines(loaded, built));
        ASSERT_EQ(Saved(loaded), Saved(built));
        for (int step = 0; step < 150; ++step) {
            ASSERT_NO_FATAL_FAILURE(RandomStep(random, loaded, built)) << "step " << step;
        }
        ASSERT_NO_FATAL_FAILURE(ExpectSameLines(loaded, built));
        ASSERT_TRUE(loaded.Equals(built));
    }
}

// A file goes the stream's way (its text taken over rather than copied): the
// same lines as the text loaded directly, in every encoding the reader knows
// by its mark.
TEST(IniLinesAsSlices, AFileLoadsAsItsTextDoes)
{
    TRandom random(7);
    for (int round = 0; round < 20; ++round) {
        const TGenerated generated = random.Document();
        for (const TBRKEncoding *encoding : {TBRKEncoding::UTF16LE(), TBRKEncoding::UTF8()}) {
            TBRKMemoryStream stream;
            WritePreamble(stream, encoding);
            WriteText(stream, generated.Text, encoding);
            stream.SetPosition(0);
            TBRKIniFile loaded;
            loaded.LoadFromStream(stream);
            TBRKIniFile built;
            Build(built, generated);
            ASSERT_NO_FATAL_FAILURE(ExpectSameLines(loaded, built));
        }
    }
}

// A line taken out of a loaded document is a string of its own: it outlives
// the document and a reload, a change to it leaves the document's line alone,
// and it ends with a NUL as every Qt string does (code handing it to a C
// interface relies on that).
TEST(IniLinesAsSlices, ALineTakenOutBehavesAsAnyString)
{
    QString kept;
    QString changed;
    {
        TBRKIniFile doc;
        doc.LoadFromText(u"[A]\r\nfirst=1\r\nsecond=2\nthird=3"_qs);
        TBRKIniFileSection *section = doc.GetSection(u"A", false);
        ASSERT_NE(section, nullptr);
        for (qsizetype i = 0; i < section->Count(); ++i) {
            const QString &line = section->Strings(i);
            EXPECT_EQ(line.utf16()[line.size()], 0) << line.toStdString();
        }
        kept = section->Strings(0);
        changed = section->Strings(1);
        changed.append(u"9"_qs);
        changed[0] = u'S';
        EXPECT_EQ(section->Strings(1), u"second=2");
        EXPECT_EQ(section->Strings(2), u"third=3");
        QString value;
        EXPECT_TRUE(doc.ReadValue(u"A", u"second", value));
        EXPECT_EQ(value, u"2");
        // A value read from the document is cut from the line and must stay
        // as it was when the line is rewritten.
        doc.WriteString(u"A", u"second", u"rewritten"_qs);
        EXPECT_EQ(value, u"2");
        EXPECT_EQ(section->Strings(1), u"second=rewritten");
        doc.LoadFromText(u"[B]\r\nother=1\r\n"_qs);
        EXPECT_EQ(kept, u"first=1");
    }
    // The document and its text are gone; the strings stay.
    EXPECT_EQ(kept, u"first=1");
    EXPECT_EQ(changed, u"Second=29");
    kept.append(u"+"_qs);
    EXPECT_EQ(kept, u"first=1+");
}

// The lines of one section read alone, block by block, are those of the
// whole file read at once: the same lines with the same line numbers, every
// header of the name gathered, whatever block size cuts a line, a break (CR
// | LF) or the marks at the start in two. A file in another encoding is read
// whole and gives the same.
TEST(IniLinesAsSlices, OneSectionReadInBlocksIsThatOfTheWholeFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString fileName = folder.filePath(QStringLiteral("section.lng"));
    TRandom random(11);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        TGenerated generated = random.Document();
        // Marks after the first one, which the reader drops.
        generated.Text.prepend(QString(random.Below(3), QChar(0xFEFF)));
        const QString wanted = random.Of(kSections);
        for (const TBRKEncoding *encoding : {TBRKEncoding::UTF16LE(), TBRKEncoding::UTF8()}) {
            {
                TBRKMemoryStream bytes;
                WritePreamble(bytes, encoding);
                WriteText(bytes, generated.Text, encoding);
                QFile file(fileName);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(bytes.Bytes());
            }
            TBRKIniFile whole;
            whole.LoadFromFile(fileName);
            TBRKIniFile expected;
            if (TBRKIniFileSection *section = whole.GetSection(wanted, false)) {
                TBRKIniFileSection *copy = expected.GetSection(section->Name(), true);
                for (qsizetype i = 0; i < section->Count(); ++i)
                    copy->Add(section->Strings(i), section->Objects(i));
            }
            for (const qsizetype block : {1, 2, 3, 7, 64, 1 << 18}) {
                SCOPED_TRACE(testing::Message() << "block " << block);
                TBRKIniFile alone;
                alone.LoadSectionFromFile(fileName, wanted, block);
                EXPECT_FALSE(alone.Modified());
                EXPECT_EQ(alone.Encoding(), whole.Encoding());
                ASSERT_NO_FATAL_FAILURE(ExpectSameLines(alone, expected));
            }
        }
    }
}
