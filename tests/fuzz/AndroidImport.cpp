// The Android import with its XML reader, and the export/import round trip.
// Any bytes import without a fault into at most the sections "File" and
// "General". Then every value - those the import produced, and values made
// from the input directly - exported and imported back keeps its text,
// modulo the documented rules: "..." comes back as U+2026, a character
// reference or predefined entity written in the value itself is resolved,
// the text is trimmed (line by line when it has line breaks, the lines then
// joined), a NUL is left out, a U+FEFF that starts a value is dropped, and
// UTF-8 turns unpaired
// surrogates into "?". Resource names come back as they were.
#include "FuzzSupport.h"

#include "BRK.Classes.StringList.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

namespace {

const TLocalizationFormatAndroid *Android()
{
    return TLocalizationFormatAndroid::Instance();
}

// A value whose text holds a reference the reader resolves on the way back
// (once the NULs the export leaves out are gone).
bool HoldsReference(QString value)
{
    value.remove(QChar(u'\0'));
    static const QStringView kNames[] = {u"#", u"lt;", u"gt;", u"amp;", u"apos;", u"quot;"};
    for (qsizetype at = value.indexOf(u'&'); at >= 0; at = value.indexOf(u'&', at + 1))
        for (QStringView name : kNames)
            if (QStringView(value).mid(at + 1).startsWith(name))
                return true;
    return false;
}

QString Expected(const QString &value)
{
    // XML cannot hold a NUL: the export leaves it out first of all, so a NUL
    // between two halves of a pair lets them meet; only then does UTF-8 turn
    // the surrogates that are still unpaired into "?".
    QString text = value;
    text.remove(QChar(u'\0'));
    text = Fuzz::WithoutLoneSurrogates(text);
    text.replace(QStringLiteral("..."), QStringLiteral("\u2026"));
    text = TrimBlanks(text);
    // The XML layer drops a U+FEFF (zero-width no-break space) that starts an
    // element's text. Left as it is: an invisible character, nothing else lost.
    if (text.startsWith(QChar(0xFEFF)))
        text = TrimBlanks(QStringView(text).mid(1));
    if (text.contains(u'\r') || text.contains(u'\n')) {
        TBRKStringList lines;
        lines.SetText(text);
        text.clear();
        for (qsizetype i = 0; i < lines.Count(); ++i)
            text += TrimBlanks(lines.Strings(i));
    }
    return text;
}

// A key the export can write as a resource name and the INI document can
// keep as a key.
bool IsPlainKey(const QString &key)
{
    if (key.isEmpty() || key.startsWith(QStringLiteral("langInfo_"), Qt::CaseInsensitive))
        return false;
    for (QChar c : key)
        if (c.unicode() <= 32 || c == u'=' || c.isSurrogate())
            return false;
    return true;
}

void CheckRoundTrip(TBRKIniFile &doc, const char *what)
{
    TBRKMemoryStream exported;
    Android()->Export(doc, exported);
    exported.SetPosition(0);
    TBRKIniFile back;
    TAndroidImportResult result;
    Android()->Import(back, exported, &result);
    FUZZ_CHECK(!result.XmlError,
               QString::fromLatin1(what) + QStringLiteral(": the export does not read back: ") +
                   result.ErrorDescription +
                   QStringLiteral(" at %1:%2").arg(result.ErrorLine).arg(result.ErrorColumn));

    TBRKStringList keys;
    doc.ReadKeys(u"General", keys);
    for (qsizetype i = 0; i < keys.Count(); ++i) {
        const QString &key = keys.Strings(i);
        if (!IsPlainKey(key))
            continue;
        const QString value = doc.ReadString(u"General", key, QString());
        if (HoldsReference(value))
            continue;
        const QString read = back.ReadString(u"General", key, QString());
        FUZZ_CHECK(read == Expected(value), QString::fromLatin1(what) + QStringLiteral(": ") +
                                                Fuzz::Show(key) + QStringLiteral(" = ") + Fuzz::Show(value) +
                                                QStringLiteral(" came back as ") + Fuzz::Show(read));
    }
    for (QStringView key : {u"Name", u"Author", u"LangId"}) {
        const QString value = doc.ReadString(u"File", key, QString());
        if (!HoldsReference(value))
            FUZZ_CHECK(back.ReadString(u"File", key, QString()) == Expected(value),
                       QString::fromLatin1(what) + QStringLiteral(": File/") + key.toString());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Init();
    const QByteArray bytes = Fuzz::Bytes(data, size);

    TBRKIniFile imported;
    TBRKMemoryStream stream(bytes);
    TAndroidImportResult result;
    Android()->Import(imported, stream, &result);
    FUZZ_CHECK(imported.SectionCount() <= 2, QStringLiteral("%1 sections").arg(imported.SectionCount()));
    for (qsizetype s = 0; s < imported.SectionCount(); ++s)
        FUZZ_CHECK(imported.SectionName(s) == u"File" || imported.SectionName(s) == u"General",
                   Fuzz::Show(imported.SectionName(s)));
    for (QStringView gone : {u"about_text", u"changelog", u"app_name"})
        FUZZ_CHECK(!imported.ExistsKey(u"General", gone), gone.toString());
    CheckRoundTrip(imported, "imported");

    // The input's text as values, split at U+001F, under plain keys.
    const QStringList values = Fuzz::Text(bytes).split(u'\x1F');
    TBRKIniFile made;
    for (qsizetype i = 0; i < values.size() && i < 64; ++i) {
        const QString &value = values[i];
        if (i < 3)
            made.WriteString(u"File", i == 0 ? u"Name" : (i == 1 ? u"Author" : u"LangId"), value);
        made.WriteString(u"General", QStringLiteral("k%1_%2").arg(i % 5).arg(i), value);
    }
    CheckRoundTrip(made, "made");
    return 0;
}
