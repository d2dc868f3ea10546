// The fit of templates to a localization compares hashes of the files' keys;
// the counts it offers must be those of Score over the key lists of
// GetFileKeys, whatever case the keys are spelled in on either side (ASCII
// or not), with duplicates, keyless lines and Android's hidden section.
#include "uLangEditorCore.h"

#include "BRK.Classes.StringList.h"
#include "BRK.Platform.Locales.h"
#include "TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using TestSupport::TempDir;
using TestSupport::Utf16LE;
using TestSupport::WriteBytes;

void WriteLng(const QString &path, const QStringList &lines)
{
    WriteBytes(path, QByteArray("\xFF\xFE", 2) + Utf16LE(lines.join(QStringLiteral("\r\n"))));
}

struct TFitCase {
    const char *Name;
    QStringList Template;
    QStringList Localization;
};

} // namespace

TEST(TemplateFitScores, OfferCountsAsScoreOverTheKeyLists)
{
    const TFitCase cases[] = {
        {"the same keys", {u"[Main]"_qs, u"A=1"_qs, u"B=2"_qs}, {u"[Main]"_qs, u"A=x"_qs, u"B=y"_qs}},
        {"letter case of keys and sections",
         {u"[Main]"_qs, u"Caption=1"_qs, u"OK=2"_qs},
         {u"[MAIN]"_qs, u"caption=x"_qs, u"ok=y"_qs, u"Extra=z"_qs}},
        {"keys that are not ASCII, in either case",
         {u"[Grüße]"_qs, u"Käse=1"_qs, u"Straße=2"_qs, u"Ünïcode=3"_qs},
         {u"[GRÜSSE]"_qs, u"KÄSE=x"_qs, u"straße=y"_qs}},
        {"duplicates count once each",
         {u"[Main]"_qs, u"A=1"_qs, u"A=2"_qs, u"B=3"_qs},
         {u"[Main]"_qs, u"a=x"_qs, u"C=y"_qs, u"C=z"_qs}},
        {"lines without a key are no keys",
         {u"[Main]"_qs, u"no key"_qs, u"=empty key"_qs, u"A=1"_qs},
         {u"[Main]"_qs, u"A=x"_qs, u"also no key"_qs}},
        {"the same key in another section is another key",
         {u"[One]"_qs, u"A=1"_qs, u"[Two]"_qs, u"B=2"_qs},
         {u"[Two]"_qs, u"A=x"_qs, u"[One]"_qs, u"B=y"_qs}},
        {"nothing shared", {u"[Main]"_qs, u"A=1"_qs}, {u"[Other]"_qs, u"B=x"_qs}},
    };
    const QString userLocale = BRKUserLocale();
    for (const char *locale : {"en_US", "tr_TR"}) {
        // Turkish upper-cases i to a dotted capital: no ASCII shortcut there.
        BRKSetUserLocale(QString::fromLatin1(locale));
        for (const TFitCase &c : cases) {
            SCOPED_TRACE(testing::Message() << locale << ": " << c.Name);
            TempDir dir;
            const QString data = dir.Path() + QStringLiteral("Data/");
            QDir().mkpath(data);
            WriteLng(data + QStringLiteral("Product.lng"), c.Template);
            const QString localization = dir.File(QStringLiteral("mine.lng"));
            WriteLng(localization, c.Localization);

            const TTemplateOffer offer = TLangTemplateRepository::Offer({data}, localization);
            const TScore expected = TLangTemplateRepository::Score(
                *TLangTemplateRepository::GetFileKeys(data + QStringLiteral("Product.lng")),
                *TLangTemplateRepository::GetFileKeys(localization));
            if (offer.Candidates.isEmpty()) {
                // Only a template that shares no key is left out entirely.
                EXPECT_EQ(offer.Kind, TTemplateOfferKind::Unrelated);
                EXPECT_EQ(expected.Matches, 0);
                continue;
            }
            ASSERT_EQ(offer.Candidates.size(), 1);
            EXPECT_EQ(offer.Candidates.first().Score.Matches, expected.Matches);
            EXPECT_EQ(offer.Candidates.first().Score.Mismatches, expected.Mismatches);
        }
    }
    BRKSetUserLocale(userLocale);
}

// A localization read already is fitted by what the document holds, which is
// what will be shown, whatever the file on disk holds by now.
TEST(TemplateFitScores, AnOfferForADocumentReadAlreadyFitsItsKeysNotTheFiles)
{
    TempDir dir;
    const QString data = dir.Path() + QStringLiteral("Data/");
    QDir().mkpath(data);
    WriteLng(data + QStringLiteral("One.lng"), {u"[Main]"_qs, u"A=1"_qs, u"B=2"_qs});
    WriteLng(data + QStringLiteral("Two.lng"), {u"[Main]"_qs, u"C=1"_qs, u"D=2"_qs});
    const QString localization = dir.File(QStringLiteral("mine.lng"));
    WriteLng(localization, {u"[Main]"_qs, u"A=x"_qs, u"B=y"_qs});
    TBRKIniFile read;
    read.LoadFromText(u"[Main]\r\nc=x\r\nd=y\r\n");

    const TTemplateOffer fromFile = TLangTemplateRepository::Offer({data}, localization);
    const TTemplateOffer fromDocument = TLangTemplateRepository::Offer({data}, localization, read);
    ASSERT_EQ(fromFile.Candidates.size(), 1);
    EXPECT_EQ(fromFile.Candidates.first().Name, QStringLiteral("One.lng"));
    ASSERT_EQ(fromDocument.Candidates.size(), 1);
    EXPECT_EQ(fromDocument.Kind, TTemplateOfferKind::Fitting);
    EXPECT_EQ(fromDocument.Candidates.first().Name, QStringLiteral("Two.lng"));
    EXPECT_EQ(fromDocument.Candidates.first().Score.Matches, 4);
}

// The offer hands over the document of the template it offers first, read
// as that template's format reads it, so that the choice does not read it
// again; a template not offered first, and an offer of templates that fit
// none closely, hand over nothing.
TEST(TemplateFitScores, TheFirstFittingTemplateIsHandedOverAsTheOfferReadIt)
{
    const struct {
        const char *Name;
        QStringList Alpha;
        QStringList Zeta;
        const char *Kept; // the "Name" of the template handed over, empty for none
    } cases[] = {
        {"the better fit, after the other by name",
         {u"[File]"_qs, u"Name=Alpha"_qs, u"[Main]"_qs, u"A=1"_qs, u"X=2"_qs},
         {u"[File]"_qs, u"Name=Zeta"_qs, u"[Main]"_qs, u"A=1"_qs, u"B=2"_qs},
         "Zeta"},
        {"the better fit, first by name",
         {u"[File]"_qs, u"Name=Alpha"_qs, u"[Main]"_qs, u"A=1"_qs, u"B=2"_qs},
         {u"[File]"_qs, u"Name=Zeta"_qs, u"[Main]"_qs, u"A=1"_qs, u"X=2"_qs},
         "Alpha"},
        {"as good a fit: the first by name",
         {u"[File]"_qs, u"Name=Alpha"_qs, u"[Main]"_qs, u"A=1"_qs, u"B=2"_qs},
         {u"[File]"_qs, u"Name=Zeta"_qs, u"[Main]"_qs, u"A=1"_qs, u"B=2"_qs},
         "Alpha"},
        {"none fits closely",
         {u"[File]"_qs, u"Name=Alpha"_qs, u"[Main]"_qs, u"A=1"_qs, u"X=2"_qs, u"Y=3"_qs, u"Z=4"_qs},
         {u"[File]"_qs, u"Name=Zeta"_qs, u"[Main]"_qs, u"Q=1"_qs},
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const QString data = dir.Path() + QStringLiteral("Data/");
        QDir().mkpath(data);
        WriteLng(data + QStringLiteral("Alpha.lng"), c.Alpha);
        WriteLng(data + QStringLiteral("Zeta.lng"), c.Zeta);
        const QString localization = dir.File(QStringLiteral("mine.lng"));
        TBRKIniFile read;
        read.LoadFromText(u"[File]\r\nName=Mine\r\n[Main]\r\nA=x\r\nB=y\r\n");

        std::unique_ptr<TBRKIniFile> kept = std::make_unique<TBRKIniFile>();
        const TTemplateOffer offer = TLangTemplateRepository::Offer({data}, localization, read, &kept);
        if (*c.Kept == '\0') {
            EXPECT_EQ(offer.Kind, TTemplateOfferKind::NoneFitsClosely);
            EXPECT_EQ(kept, nullptr);
            continue;
        }
        ASSERT_EQ(offer.Kind, TTemplateOfferKind::Fitting);
        ASSERT_NE(kept, nullptr);
        const QString name = kept->ReadString(u"File", u"Name", QString());
        EXPECT_EQ(name, QString::fromUtf8(c.Kept));
        EXPECT_EQ(offer.Candidates.first().Name, name + QStringLiteral(".lng"));
    }
}
