// The text imports of translated entries: the plain-text and CSV formats (the
// Edit menu's import) and the name=value import of the Tools menu. Whatever
// the file holds, the localization they fill is a fixpoint of saving: the
// .lng written from it, read back, is the document that was saved (no value
// becomes lines of its own, no key turns into a header, no entry moves to
// another section). Every entry either arrives or is named as refused.
#include "FuzzSupport.h"

#include "BRK.Classes.StringList.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.Stream.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.h"

#include <QDir>

namespace {

// Saves the localization as the window's Save does and reads it back.
void CheckFixpoint(TLangIniFile &localization, const char *import)
{
    const QString saved = Fuzz::FilePath(QStringLiteral("saved.lng"));
    TLocalizationFormatWindows::Instance()->Export(localization, saved);
    TLangIniFile reloaded;
    TLocalizationFormatWindows::Instance()->Import(reloaded, saved);
    if (!reloaded.Equals(localization)) {
        TBRKMemoryStream a;
        TBRKMemoryStream b;
        localization.SaveToStream(a, nullptr);
        reloaded.SaveToStream(b, nullptr);
        FUZZ_CHECK(false,
                   QString::fromLatin1(import) + QStringLiteral(": saved ") +
                       Fuzz::Show(QString::fromUtf16(
                           reinterpret_cast<const char16_t *>(a.Bytes().constData()), a.Bytes().size() / 2)) +
                       QStringLiteral(" reloaded ") +
                       Fuzz::Show(QString::fromUtf16(
                           reinterpret_cast<const char16_t *>(b.Bytes().constData()), b.Bytes().size() / 2)));
    }
    for (qsizetype s = 0; s < reloaded.SectionCount(); ++s) {
        const TBRKIniFileSection *section = reloaded.Sections().Items(s);
        for (qsizetype i = 0; i < section->Count(); ++i)
            FUZZ_CHECK(!section->Strings(i).startsWith(u'['), Fuzz::Show(section->Strings(i)));
    }
}

// A localization that already holds entries, as the imports meet it.
void Seed(TLangIniFile &localization)
{
    localization.LoadFromText(u"[File]\r\nName=Deutsch\r\nLangId=1031\r\n[Common]\r\nOK=OK\r\nZ=last\r\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Init();
    const QByteArray bytes = Fuzz::Bytes(data, size);

    const struct {
        const char *Name;
        const TLocalizationFormat *Format;
    } formats[] = {
        {"translated.txt", TLocalizationFormatPlainText::Instance()},
        {"translated.csv", TLocalizationFormatCSV::Instance()},
    };
    for (const auto &format : formats) {
        const QString input = Fuzz::WriteInput(QString::fromLatin1(format.Name), bytes);
        TLangIniFile localization;
        Seed(localization);
        QStringList refused;
        ImportFromTextFile(localization, input, format.Format, &refused);
        for (const QString &message : refused)
            FUZZ_CHECK(message.startsWith(QStringLiteral("Entry \"")), message);
        CheckFixpoint(localization, format.Name);
    }

    const QString values = Fuzz::WriteInput(QStringLiteral("values.txt"), bytes);
    TLangIniFile localization;
    Seed(localization);
    QStringList refused;
    ImportTranslatedValuesFromFile(localization, values, &refused);
    CheckFixpoint(localization, "values.txt");
    return 0;
}
