// The INI parser and writer. Whatever the bytes: the loaded document holds
// no empty line, no line break inside a line and no line that would read as
// a header; load, save, load gives an equal document, and a second save the
// identical bytes; every section and key is found again by its own name, the
// first line of a key being the one that answers. The canonical save of the
// localization document keeps every section and line.
#include "FuzzSupport.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.Stream.h"
#include "uLangEditorCore.h"

namespace {

QByteArray Save(TBRKIniFile &doc)
{
    TBRKMemoryStream out;
    doc.SaveToStream(out, nullptr);
    return out.Bytes();
}

void LoadBytes(TBRKIniFile &doc, const QByteArray &bytes)
{
    TBRKMemoryStream in(bytes);
    doc.LoadFromStream(in);
}

void CheckStructure(TBRKIniFile &doc)
{
    for (qsizetype s = 0; s < doc.SectionCount(); ++s) {
        TBRKIniFileSection *section = doc.Sections().Items(s);
        FUZZ_CHECK(doc.GetSection(section->Name(), false) == section, Fuzz::Show(section->Name()));
        for (qsizetype i = 0; i < section->Count(); ++i) {
            const QString &line = section->Strings(i);
            FUZZ_CHECK(!line.isEmpty(), QStringLiteral("empty line %1").arg(i));
            FUZZ_CHECK(!line.startsWith(u'['), Fuzz::Show(line));
            FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n') && !line.contains(u'\u2028'),
                       Fuzz::Show(line));
        }
        // Keys: the first line with an equal key answers (bounded: the
        // reference search is quadratic).
        const qsizetype checked = std::min<qsizetype>(section->Count(), 64);
        for (qsizetype i = 0; i < checked; ++i) {
            const QStringView key = TBRKIniFileSection::KeyOf(section->Strings(i));
            qsizetype first = 0;
            while (!TBRKIniFileSection::SameName(TBRKIniFileSection::KeyOf(section->Strings(first)), key))
                ++first;
            QString value;
            FUZZ_CHECK(doc.ReadValue(section->Name(), key, value), Fuzz::Show(key));
            FUZZ_CHECK(value == TBRKIniFileSection::ValueOf(section->Strings(first)), Fuzz::Show(value));
        }
    }
}

// Every line with its section's name, in a fixed order.
QStringList Lines(TBRKIniFile &doc)
{
    QStringList lines;
    for (qsizetype s = 0; s < doc.SectionCount(); ++s) {
        const TBRKIniFileSection *section = doc.Sections().Items(s);
        for (qsizetype i = 0; i < section->Count(); ++i)
            lines << section->Name() + u'\n' + section->Strings(i);
    }
    lines.sort();
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Init();
    const QByteArray bytes = Fuzz::Bytes(data, size);

    TBRKIniFile doc;
    LoadBytes(doc, bytes);
    CheckStructure(doc);

    const QByteArray first = Save(doc);
    TBRKIniFile again;
    LoadBytes(again, first);
    FUZZ_CHECK(again.Equals(doc), QStringLiteral("reloaded document differs"));
    const QByteArray second = Save(again);
    FUZZ_CHECK(second == first,
               QStringLiteral("second save differs: %1 vs %2 bytes").arg(second.size()).arg(first.size()));

    // Canonical order: the same sections and lines, only reordered. (Which of
    // two lines or sections that compare equal comes first is not fixed, so
    // the canonical bytes themselves may differ between saves.)
    TLangIniFile lang;
    LoadBytes(lang, bytes);
    TBRKIniFile plain;
    LoadBytes(plain, Save(lang));
    FUZZ_CHECK(Lines(plain) == Lines(doc), QStringLiteral("the canonical save changed the lines"));
    return 0;
}
