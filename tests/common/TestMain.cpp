// Test entry: Qt needs an application object for its text codecs, file
// system and (in the window tests) widgets. No test may need a real display.
#include <gtest/gtest.h>

#include <QtGlobal>
#ifdef OBLU_TEST_WITH_WIDGETS
#include <QApplication>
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
    return RUN_ALL_TESTS();
}
