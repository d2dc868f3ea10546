// A desktop localization of build 3519 holding something for every OBLU step,
// upgraded to 6000 and saved in canonical order, byte for byte.

#include "TestSupport.h"
#include "uLangEditorConverter.h"
#include "uLangEditorCore.h"

#include <gtest/gtest.h>

namespace {

TEST(ConverterEndToEnd, OBLUFileOf3519UpgradedTo6000)
{
    TLangIniFile doc;
    doc.LoadFromFile(TestSupport::Fixture(QStringLiteral("migration/oblu-3519-every-step.lng")));
    ASSERT_EQ(doc.VersionId(), 3519);
    ASSERT_FALSE(doc.Modified());

    EXPECT_TRUE(TOBLULangEditorConverter::Convert(doc, QStringLiteral("OBLU"), 6000));
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(doc.VersionId(), 6000);

    TestSupport::TempDir dir;
    const QString saved = dir.File(QStringLiteral("Deutsch.lng"));
    ASSERT_TRUE(doc.SaveToFile(saved, nullptr));
    EXPECT_EQ(TestSupport::ReadBytes(saved), TestSupport::ReadBytes(TestSupport::Fixture(
                                                 QStringLiteral("migration/oblu-3519-every-step.6000.lng"))));
}

} // namespace
