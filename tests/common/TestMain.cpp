// Test entry: Qt needs an application object for its text codecs, file
// system and (in the window tests) widgets. No test may need a real display.
#include <gtest/gtest.h>

#include <QtGlobal>
#ifdef OBLU_TEST_WITH_WIDGETS
#include <QApplication>
#include <QLocale>

#include "uLangEditor.Translations.h"
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include "TestSupport.h"

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    TestSupport::FixSystemForTests();
#ifdef OBLU_TEST_WITH_WIDGETS
    // The window in English as its users see it, with the plural forms of
    // the texts with a count ("1 warning").
    LangEditorLoadTranslations(QLocale(QLocale::English));
#endif
    return RUN_ALL_TESTS();
}
