// The TMX reader and writer. Any bytes read as a file either give units or
// raise EBRKError, never anything else, and never crash or hang. What the
// reader gave is written by the writer and read back the same: the header's
// source language, every unit's tuid, srclang, usage count, properties and
// variants (language and text, a control character included), in order.
#include "FuzzSupport.h"

#include "BRK.Exceptions.h"
#include "uLangEditorTmx.h"

#include <QTemporaryDir>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Init();
    const QByteArray bytes = Fuzz::Bytes(data, size);
    TTmxFile file;
    try {
        file = TTmxFormat::ReadBytes(bytes, QStringLiteral("input.tmx"));
    } catch (const EBRKError &error) {
        FUZZ_CHECK(error.Message().startsWith(QStringLiteral("input.tmx")), error.Message());
        return 0;
    }
    static const QTemporaryDir folder;
    const QString written = folder.filePath(QStringLiteral("written.tmx"));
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
