// The INI parser and writer. Whatever the bytes: the loaded document holds
// no empty line, no line break inside a line and no line that would read as
// a header; load, save, load gives an equal document, and a second save the
// identical bytes; every section and key is found again by its own name, the
// first line of a key being the one that answers. The canonical save of the
// localization document keeps every line and reads back to the same
// canonical bytes.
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

    // Canonical order: the same lines, and a reload of the canonical text
    // saves to the same canonical text.
    TLangIniFile lang;
    LoadBytes(lang, bytes);
    const QByteArray canonical = Save(lang);
    TBRKIniFile plain;
    LoadBytes(plain, canonical);
    qsizetype lines = 0;
    qsizetype canonicalLines = 0;
    for (qsizetype s = 0; s < doc.SectionCount(); ++s)
        lines += doc.Sections().Items(s)->Count();
    for (qsizetype s = 0; s < plain.SectionCount(); ++s)
        canonicalLines += plain.Sections().Items(s)->Count();
    FUZZ_CHECK(lines == canonicalLines,
               QStringLiteral("%1 lines, %2 after the canonical save").arg(lines).arg(canonicalLines));
    TLangIniFile reloaded;
    LoadBytes(reloaded, canonical);
    FUZZ_CHECK(Save(reloaded) == canonical, QStringLiteral("canonical save is not stable"));
    return 0;
}
