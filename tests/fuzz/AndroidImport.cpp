// The Android import with its XML reader, and the export/import round trip.
// Any bytes import without a fault into at most the sections "File",
// "General" and the notes section. Then every value - those the import
// produced, and values made from the input directly - exported and imported
// back shows the same text, and what came back comes back as it is.
// Resource names come back as they were. Android's meaning: "..." comes back as U+2026; a NUL is left out; an
// unpaired surrogate is left out of a text and becomes "?" in a reference.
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

// Whether a value read from a file is a resource reference: the reader
// escapes a literal "@" or "?" at the start of a text, so only a reference
// starts with one (spaces before it aside).
bool ReadsAsReference(QStringView value)
{
    qsizetype i = 0;
    while (i < value.size() && value[i] == u' ')
        ++i;
    return i < value.size() && (value[i] == u'@' || value[i] == u'?');
}

// What a value shows, as the oracle compares it: XML cannot hold a NUL and
// the export leaves it out before anything else; an unpaired surrogate
// cannot be written either: it is left out of a text, and a reference, which
// is written as it stands, carries "?" for it; the one deliberate change,
// three full stops as an ellipsis, is folded back.
QString Shown(const QString &value, bool reference)
{
    QString text = value;
    text.remove(QChar(u'\0'));
    text = AndroidResources::ShownText(text);
    if (reference) {
        // The resource compiler reads a reference without the white space
        // at its ends.
        text = Fuzz::WithoutLoneSurrogates(text);
        const auto space = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
        while (!text.isEmpty() && space(text.back()))
            text.chop(1);
        while (!text.isEmpty() && space(text.front()))
            text.remove(0, 1);
    } else {
        QString kept;
        kept.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                kept += c;
                kept += text[++i];
            } else if (!c.isSurrogate()) {
                kept += c;
            }
        }
        text = kept;
    }
    text.replace(QChar(0x2026), QStringLiteral("..."));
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
        const QString read = back.ReadString(u"General", key, QString());
        const bool reference = ReadsAsReference(read);
        FUZZ_CHECK(Shown(read, reference) == Shown(value, reference),
                   QString::fromLatin1(what) + QStringLiteral(": ") + Fuzz::Show(key) +
                       QStringLiteral(" = ") + Fuzz::Show(value) + QStringLiteral(" came back as ") +
                       Fuzz::Show(read));
        // What came back is the editor's own form: it comes back as it is
        // (the keys the product's own files never keep aside, which their
        // import drops in any letter case, as the document tells keys apart).
        if (key.compare(u"about_text", Qt::CaseInsensitive) == 0 ||
            key.compare(u"changelog", Qt::CaseInsensitive) == 0 ||
            key.compare(u"app_name", Qt::CaseInsensitive) == 0)
            continue;
        TBRKIniFile once;
        once.WriteString(u"General", key, read);
        TBRKMemoryStream again;
        Android()->Export(once, again);
        again.SetPosition(0);
        TBRKIniFile twice;
        Android()->Import(twice, again, nullptr);
        FUZZ_CHECK(twice.ReadString(u"General", key, QString()) == read,
                   QString::fromLatin1(what) + QStringLiteral(": ") + Fuzz::Show(read) +
                       QStringLiteral(" came back again as ") +
                       Fuzz::Show(twice.ReadString(u"General", key, QString())));
    }
    for (QStringView key : {u"Name", u"Author", u"LangId"}) {
        const QString value = doc.ReadString(u"File", key, QString());
        const QString read = back.ReadString(u"File", key, QString());
        const bool reference = ReadsAsReference(read);
        FUZZ_CHECK(Shown(read, reference) == Shown(value, reference),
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
    FUZZ_CHECK(imported.SectionCount() <= 3, QStringLiteral("%1 sections").arg(imported.SectionCount()));
    for (qsizetype s = 0; s < imported.SectionCount(); ++s)
        FUZZ_CHECK(imported.SectionName(s) == u"File" || imported.SectionName(s) == u"General" ||
                       AndroidResources::IsMetaSection(imported.SectionName(s)),
                   Fuzz::Show(imported.SectionName(s)));
    if (imported.ExistsSection(u"File") && !AndroidResources::HasMeta(imported)) {
        for (QStringView gone : {u"about_text", u"changelog", u"app_name"})
            FUZZ_CHECK(!imported.ExistsKey(u"General", gone), gone.toString());
    }
    // A resource named twice is reported; what else the file held comes back.
    if (result.Losses.isEmpty())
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
