// The TMX reader and writer. Any bytes read as a file either give units or
// raise EBRKError, never anything else, and never crash or hang. What the
// reader gave is written by the writer and read back the same: the header's
// source language, every unit's tuid, srclang, usage count, properties and
// variants (language and text, a control character included), in order.
// And the same bytes as any UTF-16 text (lone surrogates, NUL, CR and all),
// put in a property, a segment and the original of its codes, are written
// and come back character for character.
#include "FuzzSupport.h"

#include "BRK.Exceptions.h"
#include "uLangEditorTmx.h"

namespace {

QString Fields(const TTmxUnit &unit)
{
    QStringList fields{unit.Id, unit.SourceLanguage, QString::number(unit.UsageCount)};
    for (const TTmxProperty &property : unit.Properties)
        fields << property.Type << property.Value;
    for (const TTmxVariant &variant : unit.Variants)
        fields << variant.Language << variant.Text;
    return fields.join(u'|');
}

void CheckTextComesBack(const QString &text)
{
    const QString written = Fuzz::FilePath(QStringLiteral("written.tmx"));
    TTmxFile file;
    file.SourceLanguage = QStringLiteral("en");
    TTmxUnit unit;
    unit.Properties.append({QStringLiteral("x-note"), text});
    unit.Variants.append({QStringLiteral("en"), text, {}});
    // The text split into a code, text and a placeholder at two of its places.
    const qsizetype a = text.size() / 3;
    const qsizetype b = 2 * text.size() / 3;
    TInlineText pieces(4);
    pieces[0].Kind = TInlineKind::Begin;
    pieces[0].Text = text.left(a);
    pieces[0].Id = QStringLiteral("1");
    pieces[1].Text = text.mid(a, b - a);
    pieces[2].Kind = TInlineKind::End;
    pieces[2].Text = QStringLiteral("</b>");
    pieces[2].Id = QStringLiteral("1");
    pieces[3].Kind = TInlineKind::Placeholder;
    pieces[3].Text = text.mid(b);
    unit.Variants.append({QStringLiteral("de"), QString(), pieces});
    file.Units.append(unit);
    TTmxFile again;
    try {
        TTmxFormat::Write(file, written);
        again = TTmxFormat::Read(written);
    } catch (const EBRKError &error) {
        Fuzz::Fail(__FILE__, __LINE__, "write and reread of a text", error.Message());
    }
    FUZZ_CHECK(again.Units.size() == 1 && again.Units[0].Properties.size() == 1 &&
                   again.Units[0].Variants.size() == 2,
               QStringLiteral("the unit's shape"));
    const TTmxUnit &back = again.Units[0];
    FUZZ_CHECK(back.Properties[0].Value == text, Fuzz::FirstDifference(text, back.Properties[0].Value));
    FUZZ_CHECK(back.Variants[0].Text == text, Fuzz::FirstDifference(text, back.Variants[0].Text));
    const QString coded = InlinePlainText(pieces);
    FUZZ_CHECK(back.Variants[1].Text == coded, Fuzz::FirstDifference(coded, back.Variants[1].Text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Init();
    const QByteArray bytes = Fuzz::Bytes(data, size);
    CheckTextComesBack(Fuzz::Text(bytes));
    TTmxFile file;
    try {
        file = TTmxFormat::ReadBytes(bytes, QStringLiteral("input.tmx"));
    } catch (const EBRKError &error) {
        FUZZ_CHECK(error.Message().startsWith(QStringLiteral("input.tmx")), error.Message());
        return 0;
    }
    const QString written = Fuzz::FilePath(QStringLiteral("written.tmx"));
    TTmxFormat::Write(file, written);
    TTmxFile again;
    try {
        again = TTmxFormat::Read(written);
    } catch (const EBRKError &error) {
        Fuzz::Fail(__FILE__, __LINE__, "reread", error.Message());
    }
    FUZZ_CHECK(again.SourceLanguage == file.SourceLanguage, Fuzz::Show(file.SourceLanguage));
    FUZZ_CHECK(again.Units.size() == file.Units.size(), QString::number(file.Units.size()));
    for (qsizetype i = 0; i < file.Units.size(); ++i) {
        const QString before = Fields(file.Units[i]);
        const QString after = Fields(again.Units[i]);
        FUZZ_CHECK(before == after, Fuzz::FirstDifference(before, after));
    }
    return 0;
}
