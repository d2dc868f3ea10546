#pragma once
// The translation memory as TMX 1.4b, the file translators move memories
// between tools with (uLangEditorTmx.h reads and writes the file).
//
// What a TMX file holds of the memory:
// - One unit per language, template text and translation: the English
//   template text (srclang "en") and the translation, each language as a
//   BCP 47 tag ("de-DE"; an identifier the platform does not know as
//   "x-lcid-N", so that it comes back as itself).
// - usagecount: how many places used the translation (the memory ranks
//   translations by it), and each place as a pair of properties
//   "x-oblu-file" and "x-oblu-key".
// - The value's markup and placeholders ("<b>", "%1$s", "\n") as TMX's
//   inline codes, each holding its original text.
//
// What an import takes: every translated variant of a unit whose source is
// English (the memory's template texts are), in a language the platform
// knows. Its places come back as they were written; a unit without places
// (another tool's) is stored under the TMX file's name and the unit's tuid,
// as often as its usagecount says (at least once). A unit stored before is
// not stored again. A unit in a language or with a usagecount the memory
// cannot take stops the import before the memory is changed; a unit with
// nothing to take (no text in the source language, no translation) is left
// out and named, and a file none of whose units could be taken is refused.

#include <QString>
#include <QStringList>

class TLangEditorMemory;

// The BCP 47 tag of a Windows locale identifier ("de-DE" for 1031),
// "x-lcid-N" for one the platform does not know.
QString MemoryLanguageTag(int langId);
// The identifier of a tag (a language alone, "de", is its most likely
// region's: 1031); 0 when the tag is not well-formed or the platform knows
// no identifier for it.
int MemoryLanguageOfTag(const QString &tag);

struct TMemoryTmxResult {
    qsizetype Units = 0; // TMX units written, or read
    qsizetype Added = 0; // import: remembered uses added to the memory
    QString Error;       // why nothing was written or stored; empty on success
    // Import: the units left out, one a line with the file's name and the
    // unit's line, and why.
    QStringList NotTaken;
};

// Writes every unit of the memory (safe save: an old file stays until the
// new one is whole). An empty memory writes nothing and says so.
TMemoryTmxResult ExportMemoryTmx(TLangEditorMemory &memory, const QString &fileName);
// Reads a TMX file into the memory, all or nothing.
TMemoryTmxResult ImportMemoryTmx(TLangEditorMemory &memory, const QString &fileName);
