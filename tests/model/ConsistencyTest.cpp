// Consistency hints: one template text with different translations, one
// translation for different template texts.
#include "uLangEditorCore.Consistency.h"

#include "uLangEditorCore.h"

#include <gtest/gtest.h>

namespace {

// Builds hints from one template and one translation, then looks them up by section and key. In
// the groups checked here, a hint lists either the differing translations of one template text or
// the differing template texts behind one translation. A key without a conflict yields a null
// pointer.
TEST(Consistency, SameSourceDifferentTranslationsAndSharedTranslations)
{
    TLangIniFile tmpl, localization;
    // Open2 differs from Open only by a second blank, which still counts as the same template
    // text.
    tmpl.LoadFromText(
        QStringLiteral("[Main]\nOpen=Open file\nOpen2=Open  file\nOpen3=Open file\nClose=Close\n"
                       "Quit=Quit\nExit=Exit\nFile1=File\nFile2=file\nLink=Open file\nNone=Open file\n"
                       "Case=Save\nCase2=Save\n"));
    localization.LoadFromText(
        QStringLiteral("[Main]\nOpen=Datei öffnen\nOpen2=Öffne Datei\nOpen3=Datei öffnen\n"
                       "Close=Schließen\nQuit=Beenden\nExit=Beenden\nFile1=Datei\nFile2=Datei\n"
                       "Link=$Main.Open\nNone=\nCase=Speichern\nCase2=speichern\n"));
    TLangEditorConsistency consistency;
    consistency.Build(localization, tmpl);

    const QString main = QStringLiteral("Main");
    const auto *open = consistency.Hint(main, QStringLiteral("Open2"));
    ASSERT_NE(open, nullptr);
    // Open3 repeats the translation of Open, so the list holds it once.
    EXPECT_EQ(open->Translations,
              (QStringList{QStringLiteral("Datei öffnen"), QStringLiteral("Öffne Datei")}));
    EXPECT_TRUE(open->Sources.isEmpty());
    ASSERT_NE(consistency.Hint(main, QStringLiteral("Open3")), nullptr);

    const auto *quit = consistency.Hint(main, QStringLiteral("Quit"));
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->Sources, (QStringList{QStringLiteral("Exit"), QStringLiteral("Quit")}))
        << "table order: keys sorted";
    EXPECT_TRUE(quit->Translations.isEmpty());

    EXPECT_NE(consistency.Hint(main, QStringLiteral("Case")), nullptr)
        << "translations differing in case differ";
    // "File" and "file" differ only in case, which makes no second source; the link and the empty
    // value take no part.
    for (const char *key : {"Close", "File1", "File2", "Link", "None"})
        EXPECT_EQ(consistency.Hint(main, QString::fromLatin1(key)), nullptr) << key;
    // Open, Open2, Open3, Quit, Exit, Case and Case2.
    EXPECT_EQ(consistency.Count(), 7);
}

} // namespace
