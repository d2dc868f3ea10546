// The TBX reader and writer of the glossary. Any bytes read as a file either
// give entries or raise EBRKError, never anything else, and never crash or
// hang. What the reader gave is written by the writer and read back the
// same: every entry's id and note, its languages, their terms with part of
// speech and note, in order. And the same bytes as any UTF-16 text (lone
// surrogates, NUL, CR and all), as a term, its note and its entry's note,
// either come back character for character or, when the text holds a
// character XML cannot carry, are refused before the file is written.
#include "FuzzSupport.h"

#include "BRK.Exceptions.h"
#include "uLangEditorInlineCodes.h"
#include "uLangEditorTbx.h"

#include <QFile>
#include <QStringList>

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

void CheckTextComesBack(const QString &text)
{
    const QString written = Fuzz::FilePath(QStringLiteral("written.tbx"));
    TTbxEntry entry;
    entry.Id = QStringLiteral("c1");
    entry.Note = text;
    entry.Languages = {{QStringLiteral("en"), {{QStringLiteral("term"), {}, {}}}},
                       {QStringLiteral("de"), {{text, QStringLiteral("noun"), text}}}};
    QFile::remove(written);
    bool refused = false;
    QList<TTbxEntry> again;
    try {
        TTbxFormat::Write({entry}, QStringLiteral("en"), written);
        again = TTbxFormat::Read(written);
    } catch (const EBRKError &error) {
        refused = true;
        FUZZ_CHECK(error.Message().startsWith(written + QStringLiteral(" was not written")), error.Message());
        FUZZ_CHECK(!QFile::exists(written), QStringLiteral("a refused glossary was written"));
    }
    FUZZ_CHECK(refused == (FirstUnwritableInXml(text) >= 0), Fuzz::Show(text));
    if (refused)
        return;
    FUZZ_CHECK(again.size() == 1, QString::number(again.size()));
    const QString before = Fields(entry);
    const QString after = Fields(again[0]);
    FUZZ_CHECK(before == after, Fuzz::FirstDifference(before, after));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Init();
    const QByteArray bytes = Fuzz::Bytes(data, size);
    CheckTextComesBack(Fuzz::Text(bytes));
    QList<TTbxEntry> entries;
    try {
        entries = TTbxFormat::ReadBytes(bytes, QStringLiteral("input.tbx"));
    } catch (const EBRKError &error) {
        FUZZ_CHECK(error.Message().startsWith(QStringLiteral("input.tbx")), error.Message());
        return 0;
    }
    const QString written = Fuzz::FilePath(QStringLiteral("written.tbx"));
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
