#pragma once
// The check of the XLIFF fuzz targets: any bytes read as a file either give
// units or raise EBRKError naming the file (not well-formed, with line and
// column; no <xliff> root; another version; no unit; text that cannot be
// taken faithfully), never anything else, and never crash or hang. What the
// reader gave is written by the writer in the version it was read in and
// read back: the file's original and languages and every unit (name, source,
// target with every inline code, whether there is a target, its state,
// approved, notes, in order) come back as they were, every character of
// them (a carriage return too). 1.2 keeps the unit's id, 2.0 numbers its units and keeps the
// name; 2.0 keeps the types it has attributes for. Locations are read only.

#include "FuzzSupport.h"

#include "BRK.Exceptions.h"
#include "BRK.Utils.Stream.h"
#include "uLangEditorXliff.h"

#include <QRegularExpression>

namespace XliffFuzz {

inline void Same(const QString &read, const QString &written, const QString &what)
{
    FUZZ_CHECK(read == written, what + QStringLiteral(": ") + Fuzz::Show(written) +
                                    QStringLiteral(" came back as ") + Fuzz::Show(read));
}

// The types XLIFF 2.0 has attributes for.
inline bool Kept(const QString &type, TXliffVersion version)
{
    static const QStringList kTypes = {QStringLiteral("bold"), QStringLiteral("italic"),
                                       QStringLiteral("underlined"), QStringLiteral("lb"),
                                       QStringLiteral("link")};
    return version == TXliffVersion::Xliff12 || kTypes.contains(type);
}

inline void SameContent(const TInlineText &read, const TInlineText &written, TXliffVersion version,
                        const QString &what)
{
    // Text pieces next to each other read as one.
    TInlineText merged;
    for (const TInlinePiece &piece : written) {
        if (piece.Kind == TInlineKind::Text && !merged.isEmpty() && merged.last().Kind == TInlineKind::Text)
            merged.last().Text += piece.Text;
        else
            merged.append(piece);
    }
    FUZZ_CHECK(read.size() == merged.size(),
               what + QStringLiteral(": %1 pieces came back as %2").arg(merged.size()).arg(read.size()));
    for (qsizetype i = 0; i < merged.size(); ++i) {
        const TInlinePiece &a = merged[i];
        const TInlinePiece &b = read[i];
        const QString piece = what + QStringLiteral(" piece %1").arg(i);
        FUZZ_CHECK(a.Kind == b.Kind && a.Known == b.Known && a.Paired == b.Paired,
                   piece + QStringLiteral(": kind, known or paired"));
        Same(b.Text, a.Text, piece + QStringLiteral(" text"));
        if (a.Kind == TInlineKind::Text)
            continue;
        Same(b.Id, a.Id, piece + QStringLiteral(" id"));
        if (Kept(a.Type, version))
            Same(b.Type, a.Type, piece + QStringLiteral(" type"));
        if (a.Known)
            Same(b.Display, a.Display, piece + QStringLiteral(" display"));
    }
}

inline int CheckRoundTrip(const QByteArray &bytes)
{
    TXliffFile file;
    try {
        file = TXliffFormat::Read(Fuzz::WriteInput(QStringLiteral("input.xlf"), bytes));
    } catch (const EBRKError &error) {
        // Refused as a whole: the message starts with the file's name; XML
        // that is not well-formed names the place too.
        const QString message = QString::fromUtf8(error.what());
        const QString name = Fuzz::FilePath(QStringLiteral("input.xlf"));
        static const QRegularExpression kPlace(QStringLiteral("^:[0-9]+:[0-9]+: "));
        FUZZ_CHECK(message.startsWith(name + u':'), message);
        if (message.contains(QStringLiteral("not well-formed")))
            FUZZ_CHECK(kPlace.match(QStringView(message).sliced(name.size())).hasMatch(), message);
        return 0;
    }

    TBRKMemoryStream written;
    TXliffFormat::Write(file, written);
    TXliffFile back;
    try {
        back = TXliffFormat::Read(Fuzz::WriteInput(QStringLiteral("written.xlf"), written.Bytes()));
    } catch (const EBRKError &error) {
        Fuzz::Fail(__FILE__, __LINE__, "the written file reads back",
                   QString::fromUtf8(error.what()) + QStringLiteral("\n") +
                       Fuzz::Show(QString::fromUtf8(written.Bytes())));
    }

    const bool version2 = file.Version == TXliffVersion::Xliff20;
    FUZZ_CHECK(back.Version == file.Version, QStringLiteral("version"));
    Same(back.Original, file.Original, QStringLiteral("original"));
    Same(back.SourceLanguage, file.SourceLanguage, QStringLiteral("source language"));
    Same(back.TargetLanguage, file.TargetLanguage, QStringLiteral("target language"));
    FUZZ_CHECK(back.Units.size() == file.Units.size(),
               QStringLiteral("%1 units came back as %2").arg(file.Units.size()).arg(back.Units.size()));
    for (qsizetype i = 0; i < file.Units.size(); ++i) {
        const TXliffUnit &unit = file.Units[i];
        const TXliffUnit &read = back.Units[i];
        const QString what = QStringLiteral("unit %1 ").arg(i);
        if (version2) {
            Same(read.ResName, unit.ResName.isEmpty() ? unit.Id : unit.ResName,
                 what + QStringLiteral("name"));
        } else {
            Same(read.Id, unit.Id, what + QStringLiteral("id"));
            Same(read.ResName, unit.ResName, what + QStringLiteral("resname"));
        }
        Same(read.Source, unit.Source, what + QStringLiteral("source"));
        SameContent(read.SourceContent, unit.SourceContent, file.Version, what + QStringLiteral("source"));
        FUZZ_CHECK(read.HasTarget == unit.HasTarget, what + QStringLiteral("target present"));
        Same(read.Target, unit.Target, what + QStringLiteral("target"));
        SameContent(read.TargetContent, unit.TargetContent, file.Version, what + QStringLiteral("target"));
        Same(read.State, unit.State, what + QStringLiteral("state"));
        FUZZ_CHECK(read.Approved == unit.Approved, what + QStringLiteral("approved"));
        FUZZ_CHECK(read.Notes.size() == unit.Notes.size(), what + QStringLiteral("notes"));
        for (qsizetype n = 0; n < unit.Notes.size(); ++n)
            Same(read.Notes[n], unit.Notes[n], what + QStringLiteral("note %1").arg(n));
    }
    return 0;
}

} // namespace XliffFuzz
