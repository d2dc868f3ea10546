// The templates shipped in Data/: written exactly as the editor saves a
// localization, stamped with the current build, complete in their
// information, and matched to each other as the template dialog expects.
#include "uLangEditorCore.h"

#include "BRK.Utils.FileSystem.h"
#include "BRK.Utils.Stream.h"
#include "TestSupport.h"
#include "uLangEditorFormats.h"

#include <QDir>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Points into the source tree, not beside the executable. The macro has to be a string literal for
// the two literals to join, and the closing slash lets callers append a file name directly.
QString SourceData()
{
    return QStringLiteral(OBLU_SOURCE_DIR "/Data/");
}

// Lists the shipped templates of every format, sorted so that the result does not depend on the
// order in which the folder is read. The data folder is global state, so it is redirected for the
// duration of the call and reset before returning.
QStringList Templates()
{
    QStringList names;
    TLangTemplateRepository::SetDataFolderForTesting(SourceData());
    TLangTemplateRepository::Enum(QString(),
                                  [&](const QString &name, const TLocalizationFormat *) { names << name; });
    TLangTemplateRepository::SetDataFolderForTesting(QString());
    names.sort();
    return names;
}

TEST(SampleTemplates, OneTemplatePerProductAndAnAndroidOne)
{
    const QStringList names = Templates();
    // A set, because the templates of one product in several languages share a product key. The
    // comparison below fails for a missing product as well as for an additional one.
    QSet<QString> products;
    for (const QString &name : names) {
        products.insert(TLangTemplateRepository::ProductKey(name));
    }
    EXPECT_EQ(products, (QSet<QString>{QStringLiteral("OBLU"), QStringLiteral("LookDesigner"),
                                       QStringLiteral("Plugin-Nimbo"), QStringLiteral("Plugin-Episodia"),
                                       QStringLiteral("Plugin-Playtrail")}));
    EXPECT_TRUE(names.contains(QStringLiteral("OBLU-German.lng")));
    EXPECT_TRUE(names.contains(QStringLiteral("OBLU-English.xml")));
}

TEST(SampleTemplates, LngFilesAreWhatTheEditorWrites)
{
    for (const QString &name : Templates()) {
        const TLocalizationFormat *format = TLocalizationFormats::GetFormat(name);
        TLangIniFile doc;
        format->Import(doc, SourceData() + name);
        // The number is that of the current build: when it changes, the templates and this line
        // have to change together.
        EXPECT_EQ(doc.VersionId(), 6000) << name.toStdString();
        EXPECT_FALSE(format->IsInfoIncomplete(doc)) << name.toStdString();
        // Formats are shared instances, so comparing pointers is enough. Other formats are left
        // out of the byte comparison because SaveToStream writes the .lng form, which an .xml file
        // does not have.
        if (format != TLocalizationFormatWindows::Instance()) {
            continue;
        }
        TBRKMemoryStream saved;
        doc.SaveToStream(saved, nullptr);
        // Even a line out of order or a missing blank line at the end makes a template differ
        // here. Saving it in the editor gives the expected form.
        EXPECT_EQ(saved.Bytes(), TestSupport::ReadBytes(SourceData() + name)) << name.toStdString();
    }
}

TEST(SampleTemplates, GermanFitsTheOBLUTemplatesOnly)
{
    TLangTemplateRepository::SetDataFolderForTesting(SourceData());
    QStringList names;
    TLangTemplateRepository::Enum(SourceData() + QStringLiteral("OBLU-German.lng"),
                                  [&](const QString &name, const TLocalizationFormat *) { names << name; });
    TLangTemplateRepository::SetDataFolderForTesting(QString());
    names.sort();
    // The German file lies in the searched folder and therefore matches itself. The .xml template
    // is of another format, and the other products share too little with it.
    EXPECT_EQ(names, (QStringList{QStringLiteral("OBLU-English.lng"), QStringLiteral("OBLU-German.lng")}));
}

TEST(SampleTemplates, GermanIsACompleteTranslationOfTheEnglish)
{
    TLangIniFile english;
    TLangIniFile german;
    TLocalizationFormatWindows::Instance()->Import(english,
                                                   SourceData() + QStringLiteral("OBLU-English.lng"));
    TLocalizationFormatWindows::Instance()->Import(german, SourceData() + QStringLiteral("OBLU-German.lng"));
    QSet<int> states;
    int macros = 0;
    int parts = 0;
    for (qsizetype s = 0; s < english.SectionCount(); ++s) {
        const QString section = english.SectionName(s);
        if (section == QStringLiteral("File")) {
            continue;
        }
        english.EnumKeys(section, [&](const QString &key) {
            const QString def = english.ReadString(section, key, {});
            const QString translated = german.ReadString(section, key, {});
            const int state = TLangEditorTableHelper::Validate(translated, def);
            states.insert(state);
            EXPECT_TRUE(state == vsValid || state == vsUnused)
                << (section + u'.' + key).toStdString() << " " << state;
            // The same value with a macro or a part taken away is caught.
            if (def.contains(u'%') &&
                TLangEditorTableHelper::Validate(QString(translated).remove(u'%'), def) == vsMacrosDiffer) {
                ++macros;
            }
            if (def.contains(u'|') && TLangEditorTableHelper::Validate(QString(translated).remove(u'|'),
                                                                       def) == vsNotTranslatedCompletely) {
                ++parts;
            }
        });
    }
    // Empty template values (unused) occur, and so do values whose macros and
    // parts a translator must keep; no link, which no translation may be, so
    // that the samples pass their own checks.
    EXPECT_EQ(states, (QSet<int>{vsValid, vsUnused}));
    EXPECT_GE(macros, 10);
    EXPECT_GE(parts, 3);
}

} // namespace
