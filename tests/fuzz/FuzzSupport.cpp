/*
 * Turns raw fuzzer bytes into the byte arrays, text and temporary files the targets work on, and
 * formats what a failed check prints. A target calls Init first, since the code page set there
 * decides how Text reads invalid UTF-8. Failed checks, WriteInput's own included, end in Fail,
 * which does not return.
 */
#include "FuzzSupport.h"

#include "BRK.Platform.CodePages.h"
#include "BRK.Platform.Locales.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace Fuzz {

void Init()
{
    static std::once_flag once;
    std::call_once(once, [] {
        BRKSetSystemAnsiCodePage(1252);
        BRKSetUserLocale(QStringLiteral("en_US"));
    });
}

void Fail(const char *file, int line, const char *condition, const QString &detail)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n%s\n", file, line, condition, detail.toUtf8().constData());
    // abort need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

QByteArray Bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

QString Text(const QByteArray &bytes)
{
    TBRKMemoryStream stream(bytes);
    return ReadText(stream, TBRKEncoding::UTF8());
}

QString WithoutLoneSurrogates(QStringView text)
{
    QString result = text.toString();
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result[i];
        // A whole pair is stepped over so its low half is not taken for a lone one: D800 D800 DC00
        // becomes "?" followed by the intact pair.
        if (c.isHighSurrogate() && i + 1 < result.size() && result[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            result[i] = u'?';
    }
    return result;
}

QString FilePath(const QString &name)
{
    // Created on the first call and shared by later ones, so a repeated name gives the same path
    // and WriteInput overwrites the earlier file.
    static const QTemporaryDir folder;
    return folder.filePath(name);
}

QString WriteInput(const QString &name, const QByteArray &bytes)
{
    const QString fileName = FilePath(name);
    QFile file(fileName);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
               fileName);
    return fileName;
}

QString Show(QStringView text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size() && i < 200; ++i) {
        const char16_t u = text[i].unicode();
        if (u >= 0x20 && u < 0x7F && u != u'\\')
            shown += QChar(u);
        else
            shown += QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QLatin1Char('0'));
    }
    if (text.size() > 200)
        shown += QStringLiteral("... (%1 characters)").arg(text.size());
    return u'\u00AB' + shown + u'\u00BB';
}

QString FirstDifference(QStringView a, QStringView b)
{
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    // A difference at 100 shows 60 to 179 of both sides; one at 10 starts from 0.
    const qsizetype from = std::max<qsizetype>(at - 40, 0);
    return QStringLiteral("at %1: ").arg(at) + Show(a.mid(from, 120)) + QStringLiteral(" / ") +
           Show(b.mid(from, 120));
}

} // namespace Fuzz
