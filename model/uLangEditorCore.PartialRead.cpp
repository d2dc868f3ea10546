// Where a localization file was read only in part, for the window and
// oblu-lang-tool alike.

#include "uLangEditorCore.PartialRead.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.FileSystem.Streams.h"
#include "BRK.Utils.Stream.h"
#include "uLangEditorFormats.Android.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

constexpr char16_t kLineSeparator = u'\u2028';
// The start of a file is enough to find its first section header, except in
// a file that opens with a very long run of blank lines.
constexpr qint64 kHeadSize = 65536;

bool IsBlank(QChar c)
{
    return c.unicode() <= 0x20 || c.unicode() == 0xFEFF;
}

// The text of the file's head as the INI reader decodes the whole file: the
// byte-order mark decides, and the head is cut after its last whole line so
// that no character is split. complete is false when the file goes on.
QString HeadText(TBRKStream &stream, bool &complete)
{
    QByteArray bytes(kHeadSize, Qt::Uninitialized);
    qint64 count = 0;
    while (count < kHeadSize) {
        const qint64 got = stream.Read(bytes.data() + count, kHeadSize - count);
        if (got <= 0)
            break;
        count += got;
    }
    bytes.truncate(count);
    complete = count < kHeadSize;
    if (!complete) {
        const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
        if (utf16) {
            bytes.truncate(bytes.size() & ~qsizetype(1));
        } else {
            const qsizetype lastBreak = bytes.lastIndexOf('\n');
            if (lastBreak >= 0)
                bytes.truncate(lastBreak + 1);
        }
    }
    TBRKMemoryStream head(std::move(bytes));
    return ReadText(head, nullptr);
}

// Walks the lines as TBRKIniFile::LoadFromText splits them, up to the first
// section header. Returns true when it could decide: line and column of the
// first text before the header (0 when there is none). Without complete, the
// last line may be cut and decides nothing.
bool FindTextBeforeFirstSection(QStringView text, bool complete, qsizetype &line, qsizetype &column)
{
    line = 0;
    column = 0;
    const qsizetype length = text.size();
    qsizetype pos = 0;
    qsizetype lineNumber = 0;
    while (pos < length) {
        ++lineNumber;
        qsizetype end = pos;
        while (end < length && text[end] != u'\r' && text[end] != u'\n' && text[end] != kLineSeparator)
            ++end;
        if (end == length && !complete)
            return false;
        const QStringView current = text.sliced(pos, end - pos);
        qsizetype next = end;
        if (next < length && text[next] == kLineSeparator)
            ++next;
        if (next < length && text[next] == u'\r')
            ++next;
        if (next < length && text[next] == u'\n')
            ++next;
        pos = next;
        if (current.isEmpty())
            continue;
        if (current.front() == u'[')
            return true;
        for (qsizetype i = 0; i < current.size(); ++i) {
            if (!IsBlank(current[i])) {
                line = lineNumber;
                column = i + 1;
                return true;
            }
        }
    }
    return complete;
}

qsizetype LineCount(TBRKIniFile &doc)
{
    qsizetype count = 0;
    for (qsizetype s = 0; s < doc.SectionCount(); ++s)
        count += doc.Sections().Items(s)->Count();
    return count;
}

} // namespace

QString TLangPartialRead::Position() const
{
    return QStringLiteral("%1:%2").arg(Line).arg(Column);
}

bool TLangPartialRead::WouldWriteOver(const QString &target) const
{
    if (!IsPartial() || target.isEmpty())
        return false;
    const QFileInfo read(FileName);
    const QFileInfo written(target);
    if (!written.exists())
        return false;
    if (read.absoluteFilePath() == written.absoluteFilePath() ||
        (!read.canonicalFilePath().isEmpty() && read.canonicalFilePath() == written.canonicalFilePath()))
        return true;
    struct stat a {};
    struct stat b {};
    return ::stat(QFile::encodeName(FileName).constData(), &a) == 0 &&
           ::stat(QFile::encodeName(target).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

TLangPartialRead AndroidPartialRead(const QString &fileName, const TAndroidImportResult &result)
{
    TLangPartialRead partial;
    if (!result.XmlError)
        return partial;
    partial.FileName = fileName;
    partial.Line = result.ErrorLine;
    partial.Column = result.ErrorColumn;
    partial.Reason = result.ErrorDescription.isEmpty()
                         ? QStringLiteral("the XML is broken here")
                         : QStringLiteral("the XML is broken here: %1").arg(result.ErrorDescription);
    partial.EntriesRead = result.EntryCount;
    return partial;
}

TLangPartialRead IniPartialRead(const QString &fileName, TBRKIniFile &doc)
{
    TLangPartialRead partial;
    auto stream = TryOpenFileForReading(fileName);
    if (!stream)
        return partial;
    bool complete = false;
    qsizetype line = 0;
    qsizetype column = 0;
    // The head is read first: it says whether it is the whole file, and an
    // argument list would leave the order of the two to the compiler.
    const QString head = HeadText(*stream, complete);
    if (!FindTextBeforeFirstSection(head, complete, line, column)) {
        // Only blank lines in the head: the whole file decides.
        stream->SetPosition(0);
        FindTextBeforeFirstSection(ReadText(*stream, nullptr), true, line, column);
    }
    if (line == 0)
        return partial;
    partial.FileName = fileName;
    partial.Line = line;
    partial.Column = column;
    partial.Reason = QStringLiteral("text before the first section header belongs to no section");
    partial.EntriesRead = LineCount(doc);
    return partial;
}
