#pragma once
// Which kind of exchange file a translator chose: the name's extension says
// it, and for an import of a file whose name has none (or one the editor does
// not know) the first bytes do. The type list of the file dialog plays no
// part: it only narrows what the dialog lists, and a chosen "Russian.xlf" must
// be read and written as XLIFF whatever type was still selected.
//
// Behaviour callers rely on:
// - ExchangeFileKindOfName: ".txt" plain text, ".csv" CSV, ".xlf" and
//   ".xliff" XLIFF, ignoring case; Unknown for any other extension or none.
// - ExchangeFileKindToRead: the kind of the name when it has one; otherwise
//   the content: after a byte-order mark, white space and NUL bytes (UTF-16),
//   "<" is XLIFF, a double quote CSV, anything else plain text. A file that
//   cannot be read is plain text (the import then says why it cannot open it).
// - TextFormatOfKind: the text format of plain text and CSV; null otherwise.

#include <QString>

class TLocalizationFormat;

enum class TExchangeFileKind { Unknown, PlainText, Csv, Xliff };

TExchangeFileKind ExchangeFileKindOfName(const QString &fileName);
TExchangeFileKind ExchangeFileKindToRead(const QString &fileName);
const TLocalizationFormat *TextFormatOfKind(TExchangeFileKind kind);
