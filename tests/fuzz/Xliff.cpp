// The XLIFF reader and writer. Any bytes read as a file either give units or
// raise EBRKError naming the file (not well-formed, with line and column; no
// <xliff> root; text that cannot be taken faithfully), never anything else,
// and never crash or hang. No text read holds a character XML 1.0 cannot
// carry (NUL, controls other than tab and line breaks, lone surrogates,
// U+FFFE, U+FFFF). What the reader gave is written by the writer and read
// back: the file's original and languages and every unit (id, resname,
// source, target, whether there is one, its state, approved, notes, in
// order) come back as they were, a line end in a text as a line feed. The
// locations are read only and not compared.
#include "FuzzSupport.h"

#include "BRK.Exceptions.h"
#include "BRK.Utils.Stream.h"
#include "uLangEditorXliff.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QTemporaryDir &Folder()
{
    static const QTemporaryDir folder;
    return folder;
}

QString WriteInput(const QString &name, const QByteArray &bytes)
{
    const QString fileName = Folder().filePath(name);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        Fuzz::Fail(__FILE__, __LINE__, "write", QStringLiteral("cannot write ") + fileName);
    return fileName;
}

// What the writer can carry: tab, line breaks and everything from U+0020 up
// but unpaired surrogates and the non-characters U+FFFE and U+FFFF. Text
// content is written as it is, so an XML reader takes a CR LF or a lone CR in
// it for a line feed.
QString Carried(const QString &text, bool content)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            kept += c;
            kept += text[++i];
            continue;
        }
        const char16_t u = c.unicode();
        if ((u >= 0x20 || u == u'\t' || u == u'\n' || u == u'\r') && !c.isSurrogate() && u != 0xFFFE &&
            u != 0xFFFF)
            kept += c;
    }
    if (content) {
        kept.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        kept.replace(u'\r', u'\n');
    }
    return kept;
}

void Same(const QString &read, const QString &written, const QString &what, bool content = false)
{
    FUZZ_CHECK(read == Carried(written, content), what + QStringLiteral(": ") + Fuzz::Show(written) +
                                                      QStringLiteral(" came back as ") + Fuzz::Show(read));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Init();
    const QByteArray bytes = Fuzz::Bytes(data, size);

    TXliffFile file;
    try {
        file = TXliffFormat::Read(WriteInput(QStringLiteral("input.xlf"), bytes));
    } catch (const EBRKError &error) {
        // Refused as a whole: the message starts with the file's name; XML
        // that is not well-formed names the place too. (A problem of the
        // whole file, a root that is no <xliff> or an unknown encoding, has
        // none.)
        const QString message = QString::fromUtf8(error.what());
        const QString name = Folder().filePath(QStringLiteral("input.xlf"));
        static const QRegularExpression kPlace(QStringLiteral("^:[0-9]+:[0-9]+: "));
        FUZZ_CHECK(message.startsWith(name + u':'), message);
        if (message.contains(QStringLiteral("not well-formed")))
            FUZZ_CHECK(kPlace.match(QStringView(message).sliced(name.size())).hasMatch(), message);
        return 0;
    }

    // What is read is read faithfully or refused: no text holds a character
    // XML 1.0 cannot carry (a reference to one is refused).
    const auto readable = [](const QString &text, const QString &what) {
        FUZZ_CHECK(Carried(text, false) == text, what + QStringLiteral(": ") + Fuzz::Show(text));
    };
    readable(file.Original, QStringLiteral("original"));
    readable(file.SourceLanguage, QStringLiteral("source-language"));
    readable(file.TargetLanguage, QStringLiteral("target-language"));
    for (const TXliffUnit &unit : std::as_const(file.Units)) {
        for (const QString *text : {&unit.Id, &unit.ResName, &unit.Source, &unit.Target, &unit.State})
            readable(*text, QStringLiteral("unit ") + Fuzz::Show(unit.Id));
        for (const QString &note : unit.Notes)
            readable(note, QStringLiteral("note of ") + Fuzz::Show(unit.Id));
    }

    TBRKMemoryStream written;
    TXliffFormat::Write(file, written);
    TXliffFile back;
    try {
        back = TXliffFormat::Read(WriteInput(QStringLiteral("written.xlf"), written.Bytes()));
    } catch (const EBRKError &error) {
        Fuzz::Fail(__FILE__, __LINE__, "the written file reads back",
                   QString::fromUtf8(error.what()) + QStringLiteral("\n") +
                       Fuzz::Show(QString::fromUtf8(written.Bytes())));
    }

    Same(back.Original, file.Original, QStringLiteral("original"));
    Same(back.SourceLanguage, file.SourceLanguage, QStringLiteral("source-language"));
    Same(back.TargetLanguage, file.TargetLanguage, QStringLiteral("target-language"));
    FUZZ_CHECK(back.Units.size() == file.Units.size(),
               QStringLiteral("%1 units came back as %2").arg(file.Units.size()).arg(back.Units.size()));
    for (qsizetype i = 0; i < file.Units.size(); ++i) {
        const TXliffUnit &unit = file.Units[i];
        const TXliffUnit &read = back.Units[i];
        const QString what = QStringLiteral("unit %1 ").arg(i);
        Same(read.Id, unit.Id, what + QStringLiteral("id"));
        Same(read.ResName, unit.ResName, what + QStringLiteral("resname"));
        Same(read.Source, unit.Source, what + QStringLiteral("source"), true);
        FUZZ_CHECK(read.HasTarget == unit.HasTarget, what + QStringLiteral("target present"));
        Same(read.Target, unit.Target, what + QStringLiteral("target"), true);
        Same(read.State, unit.State, what + QStringLiteral("state"));
        FUZZ_CHECK(read.Approved == unit.Approved, what + QStringLiteral("approved"));
        FUZZ_CHECK(read.Notes.size() == unit.Notes.size(), what + QStringLiteral("notes"));
        for (qsizetype n = 0; n < unit.Notes.size(); ++n)
            Same(read.Notes[n], unit.Notes[n], what + QStringLiteral("note %1").arg(n), true);
    }
    return 0;
}
