#pragma once
// Shared pieces of the fuzz targets. Every target is one file with one
// LLVMFuzzerTestOneInput; with OBLU_FUZZ it becomes a libFuzzer binary, in
// the normal build it is linked with ReplayMain.cpp, which feeds it every file
// of the corpus folders (the regression check CTest runs).
//
// A target checks the properties that must hold for any input with
// FUZZ_CHECK: a failed check prints what was seen and aborts, which libFuzzer
// reports as a crash (and saves the input) and which fails the replay test.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace Fuzz {

// Fixes the machine-dependent settings once per process: system ANSI code
// page 1252 and the comparison locale "en_US", as in the unit tests.
void Init();

[[noreturn]] void Fail(const char *file, int line, const char *condition, const QString &detail);

QByteArray Bytes(const uint8_t *data, size_t size);
// The input as text the way the program reads a text file: the byte-order
// mark decides, else UTF-8, with the ANSI fallback for invalid UTF-8. So
// "FF FE" followed by anything reaches every UTF-16 code unit (lone
// surrogates, U+2028, NUL) while plain seeds stay readable.
QString Text(const QByteArray &bytes);
// The text with every unpaired surrogate replaced by "?": what a UTF-8 write
// makes of it.
QString WithoutLoneSurrogates(QStringView text);
// The path of a file of that name in a folder of the process's own, which
// goes when the process ends.
QString FilePath(const QString &name);
// Writes the bytes to FilePath(name) and returns that path.
QString WriteInput(const QString &name, const QByteArray &bytes);
// A short printable form of a text for failure messages.
QString Show(QStringView text);
// Where two texts first differ, both sides shown from a little before it.
QString FirstDifference(QStringView a, QStringView b);

} // namespace Fuzz

#define FUZZ_CHECK(condition, detail)                                                                        \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            Fuzz::Fail(__FILE__, __LINE__, #condition, (detail));                                            \
    } while (false)
