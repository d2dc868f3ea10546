#pragma once
// A text with inline codes shown on one line, for the XLIFF tests: a code is
// [kind id type=original], kind P(laceholder), B(egin), E(nd); "!" after the
// id for one without its partner, "?" in place of "=original" for one whose
// original the file does not hold.

#include "uLangEditorInlineCodes.h"

namespace TestSupport {

// `ownTypes` false leaves out our own types ("x-..."), which 2.0 has no
// attribute for.
inline QString Render(const TInlineText &text, bool ownTypes = true)
{
    QString shown;
    for (const TInlinePiece &piece : text) {
        if (piece.Kind == TInlineKind::Text) {
            shown += piece.Text;
            continue;
        }
        shown += u'[';
        shown += piece.Kind == TInlineKind::Placeholder ? u'P'
                 : piece.Kind == TInlineKind::Begin     ? u'B'
                                                        : u'E';
        shown += piece.Id;
        if (!piece.Paired)
            shown += u'!';
        if (!piece.Type.isEmpty() && (ownTypes || !piece.Type.startsWith(u"x-")))
            shown += u' ' + piece.Type;
        shown += piece.Known ? u'=' + piece.Text : QStringLiteral("?");
        shown += u']';
    }
    return shown;
}

} // namespace TestSupport
