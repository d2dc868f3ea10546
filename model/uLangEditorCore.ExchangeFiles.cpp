// The kind of an exchange file by its name, else by its first bytes.
#include "uLangEditorCore.ExchangeFiles.h"

#include "BRK.Utils.FileSystem.h"
#include "uLangEditorFormats.h"

#include <QFile>

TExchangeFileKind ExchangeFileKindOfName(const QString &fileName)
{
    const QString ext = PathGetFileExt(fileName).toLower();
    if (ext == u".txt")
        return TExchangeFileKind::PlainText;
    if (ext == u".csv")
        return TExchangeFileKind::Csv;
    if (ext == u".xlf" || ext == u".xliff")
        return TExchangeFileKind::Xliff;
    return TExchangeFileKind::Unknown;
}

TExchangeFileKind ExchangeFileKindToRead(const QString &fileName)
{
    if (const TExchangeFileKind kind = ExchangeFileKindOfName(fileName); kind != TExchangeFileKind::Unknown)
        return kind;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return TExchangeFileKind::PlainText;
    // A few kilobytes are enough to pass a byte-order mark and leading blank
    // lines; UTF-16 text shows its characters between NUL bytes.
    QByteArray head = file.read(4096);
    for (const char *bom : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
        if (head.startsWith(bom)) {
            head.remove(0, qsizetype(qstrlen(bom)));
            break;
        }
    }
    for (const char c : head) {
        if (c == '\0' || c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        if (c == '<')
            return TExchangeFileKind::Xliff;
        if (c == '"')
            return TExchangeFileKind::Csv;
        break;
    }
    return TExchangeFileKind::PlainText;
}

const TLocalizationFormat *TextFormatOfKind(TExchangeFileKind kind)
{
    switch (kind) {
    case TExchangeFileKind::PlainText:
        return TLocalizationFormatPlainText::Instance();
    case TExchangeFileKind::Csv:
        return TLocalizationFormatCSV::Instance();
    default:
        return nullptr;
    }
}
