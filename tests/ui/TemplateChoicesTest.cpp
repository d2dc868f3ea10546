// The template chosen for each file: kept across restarts in the settings
// file and offered first when the file is opened again, each file by its
// own path.

#include "UiTestSupport.h"

#include "BRK.FileFormats.INI.h"
#include "uLangEditor.TemplateChoices.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

using namespace UiTest;

TEST(TemplateChoices, EachFileByItsPathMostRecentFirstAndTheOldestDroppedPastTheLimit)
{
    TestSupport::TempDir dir;
    const QString a = dir.File(QStringLiteral("a/German.lng"));
    const QString b = dir.File(QStringLiteral("b/German.lng"));
    TLangEditorTemplateChoices choices;
    choices.Remember(a, QStringLiteral("One-English.lng"));
    choices.Remember(b, QStringLiteral("Two-English.lng"));
    choices.Remember(dir.File(QStringLiteral("a/../a/./German.lng")), QStringLiteral("Three-English.lng"));
    choices.Remember(QString(), QStringLiteral("One-English.lng"));
    EXPECT_EQ(choices.Find(a), QStringLiteral("Three-English.lng"));
    EXPECT_EQ(choices.Find(b), QStringLiteral("Two-English.lng"));
    EXPECT_TRUE(choices.Find(dir.File(QStringLiteral("German.lng"))).isEmpty());
    EXPECT_TRUE(choices.Find(QString()).isEmpty());

    TBRKIniFile settings;
    choices.Save(settings);
    EXPECT_EQ(settings.ReadString(TLangEditorTemplateChoices::Section, u"File1", QString()), a);
    EXPECT_EQ(settings.ReadString(TLangEditorTemplateChoices::Section, u"Template1", QString()),
              QStringLiteral("Three-English.lng"));
    EXPECT_EQ(settings.ReadString(TLangEditorTemplateChoices::Section, u"File2", QString()), b);
    EXPECT_TRUE(settings.ReadString(TLangEditorTemplateChoices::Section, u"File3", QString()).isEmpty());
    TLangEditorTemplateChoices loaded;
    loaded.Load(settings);
    EXPECT_EQ(loaded.Find(a), QStringLiteral("Three-English.lng"));
    EXPECT_EQ(loaded.Find(b), QStringLiteral("Two-English.lng"));

    // A file more than the limit drops the one chosen for longest ago only.
    for (int i = 0; i < TLangEditorTemplateChoices::MaxCount - 1; ++i)
        loaded.Remember(dir.File(QStringLiteral("f%1.lng").arg(i)), QStringLiteral("One-English.lng"));
    EXPECT_FALSE(loaded.Find(a).isEmpty());
    EXPECT_TRUE(loaded.Find(b).isEmpty());
    EXPECT_FALSE(loaded.Find(dir.File(QStringLiteral("f0.lng"))).isEmpty());
}

// Two templates fit a German file alike: the one chosen for each file is
// taken unasked when it is opened again, after a restart too, instead of the
// template in use; the Select template command asks, with it first.
TEST(TemplateChoices, AFileOpenedAgainGetsTheTemplateChosenForIt)
{
    TFormFixture f;
    f.Data.Add(QStringLiteral("OBLU-Twin.lng"), QString::fromUtf8(kEnglishTemplate));
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
    f.Form->show();
    QApplication::processEvents();
    ASSERT_TRUE(QDir().mkpath(f.Files.File(QStringLiteral("twin"))));
    const QString first = f.OpenWith(QStringLiteral("German.lng"), QString::fromUtf8(kHalfGerman),
                                     QStringLiteral("OBLU-Twin.lng"));
    const QString second = f.OpenWith(QStringLiteral("twin/German.lng"), QString::fromUtf8(kHalfGerman),
                                      QStringLiteral("OBLU-English.lng"));
    ASSERT_EQ(f.Form->TemplateName(), QStringLiteral("OBLU-English.lng"));

    f.Restart();
    f.Form->show(); // reopens the second file with its template, unasked
    QApplication::processEvents();
    ASSERT_EQ(f.Form->FileName(), second);
    for (const auto &[file, chosen] : {std::pair{first, QStringLiteral("OBLU-Twin.lng")},
                                       std::pair{second, QStringLiteral("OBLU-English.lng")}}) {
        SCOPED_TRACE(file.toStdString());
        const size_t asked = f.TemplateDialog.Calls.size();
        f.Form->OpenDocument(file);
        EXPECT_EQ(f.TemplateDialog.Calls.size(), asked) << "opened again, asked again";
        EXPECT_EQ(f.Form->TemplateName(), chosen);
        EXPECT_EQ(f.Form->FileName(), file);

        f.TemplateDialog.Answers.push_back(chosen);
        f.Form->miSelectTemplateClick();
        ASSERT_EQ(f.TemplateDialog.Calls.size(), asked + 1);
        EXPECT_EQ(f.TemplateDialog.Calls.back().CurrentTemplate, chosen);
    }
    // A file never opened gets the template in use.
    const QString other = f.Files.File(QStringLiteral("Other.lng"));
    WriteLng(other, QString::fromUtf8(kHalfGerman));
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
    f.Form->OpenDocument(other);
    EXPECT_EQ(f.TemplateDialog.Calls.back().CurrentTemplate, QStringLiteral("OBLU-English.lng"));
}
