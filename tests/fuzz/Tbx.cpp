// The TBX reader and writer of the glossary. Any bytes read as a file either
// give entries or raise EBRKError, never anything else, and never crash or
// hang. What the reader gave is written by the writer and read back the
// same: every entry's id and note, its languages, their terms with part of
// speech and note, in order.
#include "FuzzSupport.h"

#include "BRK.Exceptions.h"
#include "uLangEditorTbx.h"

#include <QStringList>
#include <QTemporaryDir>

namespace {

QString Fields(const TTbxEntry &entry)
{
    QStringList fields{entry.Id, entry.Note};
    for (const TTbxLanguage &language : entry.Languages) {
        fields << u"lang:"_qs + language.Language;
        for (const TTbxTerm &term : language.Terms)
            fields << term.Text << term.PartOfSpeech << term.Note;
    }
    return fields.join(u'|');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Init();
    const QByteArray bytes = Fuzz::Bytes(data, size);
    QList<TTbxEntry> entries;
    try {
        entries = TTbxFormat::ReadBytes(bytes, QStringLiteral("input.tbx"));
    } catch (const EBRKError &error) {
        FUZZ_CHECK(error.Message().startsWith(QStringLiteral("input.tbx")), error.Message());
        return 0;
    }
    static const QTemporaryDir folder;
    const QString written = folder.filePath(QStringLiteral("written.tbx"));
    QList<TTbxEntry> again;
    try {
        TTbxFormat::Write(entries, QStringLiteral("en"), written);
        again = TTbxFormat::Read(written);
    } catch (const EBRKError &error) {
        Fuzz::Fail(__FILE__, __LINE__, "write and reread", error.Message());
    }
    FUZZ_CHECK(again.size() == entries.size(), QString::number(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString before = Fields(entries[i]);
        const QString after = Fields(again[i]);
        FUZZ_CHECK(before == after, Fuzz::FirstDifference(before, after));
    }
    return 0;
}
