#pragma once
// The markup and placeholders of a value as the inline codes of exchange
// files (XLIFF, TMX; formats/uLangEditorInlineCodes.h), so that translation
// tools protect them, and the codes of a translated text back as a value.

#include "uLangEditorInlineCodes.h"

#include <QStringList>
#include <QStringView>

class TBRKIniFile;

enum class TValueSyntax {
    Desktop, // a .lng file's values: "%" macros, "\n", links to other entries
    Android, // the editor's escaping of Android texts: tags, xliff:g, Java formats
};

// Android for a document read from an Android file, else Desktop.
TValueSyntax ValueSyntaxOf(TBRKIniFile &doc);

// The value as text and codes, numbered "1", "2"... in order (an End takes
// its Begin's Id). Every character XML cannot carry (controls other than tab
// and line breaks, lone surrogates, U+FFFE, U+FFFF) is a Placeholder
// "x-char" shown as "U+0007"; the line break "\n" a Placeholder "lb".
// Desktop: the macros the validation compares ("%s", "%1d") are "x-format";
// a value that is a link to another entry ("$Common.OK") is one "x-link".
// Android: a tag is a Begin, an End or (<br/>) a Placeholder, of Type
// "bold", "italic", "underlined", "link" for b, i, u, a and "x-" and its name
// for any other; start and end tags pair by name as they nest, one left
// without its partner has Paired false. An <xliff:g> with its content is one
// Placeholder "x-xliff-g" (its content is not to be translated), shown as
// its content. Java format specifiers ("%1$s"; not "%%", and none of a
// value the formatter would refuse) are "x-format", references to entities
// ("&app;") "x-entity". A backslash escape other than "\n" is text.
TInlineText InlineCodesOf(QStringView value, TValueSyntax syntax);

// Gives the codes of a translation the Ids of the source's codes with the
// same original (each source code once), so that tools see them as the same
// code; the others get Ids after the source's.
void MatchInlineIds(const TInlineText &source, TInlineText &translation);

// The value of a text read from an exchange file: its text and the originals
// of its codes in order, a line break (CR LF, CR, LF, U+2028) as "\n", a
// character XML cannot carry as itself (Android: as "\uXXXX"). A code whose
// original the file does not hold is a line break for Type "lb", and for
// Android a <b>, <i> or <u> for a Begin or End "bold", "italic" or
// "underlined"; any other is described in `unknown` («<g id="1">»), and the
// value is then incomplete.
QString ValueOfInlineCodes(const TInlineText &text, TValueSyntax syntax, QStringList &unknown);
