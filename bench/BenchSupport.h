#pragma once
// The common start of every benchmark program: a Qt application object, and
// the machine-independent comparison locale and system code page the tests
// use too, so numbers from different machines measure the same work.

#include "BRK.Platform.CodePages.h"
#include "BRK.Platform.Locales.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

inline int RunBenchmarks(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BRKSetSystemAnsiCodePage(1252);
    BRKSetUserLocale(QStringLiteral("en_US"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
