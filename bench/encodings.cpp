// Reading text files through the buffered file stream: UTF-16LE (a copy),
// UTF-8 (strict decoding) and a code page (ICU), against reading the same
// bytes with a plain QFile::readAll. Also the cost of one short code-page
// conversion, and the two ways of getting a private ICU converter per call.

#include "BRK.Platform.CodePages.h"
#include "BRK.Utils.FileSystem.Streams.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.Encodings.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <unicode/ucnv.h>

#include <memory>

namespace {

// Three files of the same sample text, each in its own encoding, are built in a temporary folder
// when Files() is first called. The file benchmarks read one of them in full per iteration and
// report bytes per second from its size on disk. The short-string benchmarks need no file: they
// convert one constant byte string, through the encoding class or directly through ICU. This
// constant serves both as the character count of the generated text and as the byte limit of a
// written file.
constexpr qsizetype kFileSize = 50 * 1000 * 1000;

struct TFiles {
    QTemporaryDir Dir;
    QString Utf16;
    QString Utf8;
    QString Cyrillic;
};

// Lines of a localization file with Latin and Cyrillic text, repeated to 50 MB.
QString SampleText(qsizetype approximateChars)
{
    const QString line =
        QStringLiteral("Key%1=\u041e\u0442\u043a\u0440\u044b\u0442\u044c \u0444\u0430\u0439\u043b "
                       "(Open file) %1\r\n");
    QString text;
    // The loop stops at the first line that reaches the wanted length, so the text overshoots by
    // less than one line. A line is about 45 characters even with seven-digit numbers, so the
    // extra 100 avoid a last reallocation.
    text.reserve(approximateChars + 100);
    for (int i = 0; text.size() < approximateChars; ++i)
        text += line.arg(i);
    return text;
}

// Writes the mark and as many whole lines of the body as fit into 50 MB, so
// that no character is cut and the UTF-8 file stays valid.
void WriteFile(const QString &fileName, const TBRKEncoding *encoding, bool withMark)
{
    const QByteArray mark = withMark ? encoding->Preamble() : QByteArray();
    // kFileSize characters give at least kFileSize bytes in the encodings used here, and twice
    // that in UTF-16, so there is enough text to cut from.
    const QByteArray body = encoding->GetBytes(SampleText(kFileSize));
    // The line end has to be searched for in encoded form: it is 4 bytes in UTF-16LE but 2 in
    // UTF-8 and code page 1251.
    const QByteArray lineEnd = encoding->GetBytes(u"\r\n");
    // The search runs backwards from the last position where a line end still fits. For UTF-16LE
    // with its 2-byte mark it starts at 50,000,000 - 2 - 4 = 49,999,994; a match there ends the
    // body at 49,999,998, which with the mark makes exactly 50,000,000 bytes.
    const qsizetype end =
        body.lastIndexOf(lineEnd, kFileSize - mark.size() - lineEnd.size()) + lineEnd.size();
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(fileName));
    file.write(mark);
    file.write(body.left(end));
}

const TFiles &Files()
{
    // The static initializer runs once, on the first call. Callers fetch their path before the
    // timing loop, so that the slow generation stays out of the measurement.
    static const std::unique_ptr<TFiles> files = [] {
        auto result = std::make_unique<TFiles>();
        result->Utf16 = result->Dir.filePath(QStringLiteral("utf16.lng"));
        result->Utf8 = result->Dir.filePath(QStringLiteral("utf8.lng"));
        result->Cyrillic = result->Dir.filePath(QStringLiteral("cp1251.lng"));
        WriteFile(result->Utf16, TBRKEncoding::UTF16LE(), true);
        WriteFile(result->Utf8, TBRKEncoding::UTF8(), true);
        // This file has no mark that could tell its encoding, so its benchmark passes code page
        // 1251 to ReadText, while the two Unicode ones pass nullptr.
        WriteFile(result->Cyrillic, TBRKEncodings::GetEncoding(1251), false);
        return result;
    }();
    return *files;
}

qint64 SizeOf(const QString &fileName)
{
    return QFile(fileName).size();
}

// The baseline for the text benchmarks: it opens the UTF-16 file and reads its bytes without
// decoding them.
void BM_PlainRead(benchmark::State &state)
{
    const QString fileName = Files().Utf16;
    for (auto _ : state) {
        QFile file(fileName);
        file.open(QIODevice::ReadOnly);
        QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * SizeOf(fileName));
}

// Opening and closing the stream are part of each iteration, as in the plain read. The rate counts
// bytes on disk, not characters, which keeps the encodings comparable with each other and with the
// baseline.
void ReadTextBenchmark(benchmark::State &state, const QString &fileName, const TBRKEncoding *defaultEncoding)
{
    for (auto _ : state) {
        std::unique_ptr<TBRKBufferedFileStream> stream = TryOpenFileForReading(fileName);
        QString text = ReadText(*stream, defaultEncoding);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * SizeOf(fileName));
}

void BM_ReadTextUtf16LE(benchmark::State &state)
{
    ReadTextBenchmark(state, Files().Utf16, nullptr);
}

void BM_ReadTextUtf8(benchmark::State &state)
{
    ReadTextBenchmark(state, Files().Utf8, nullptr);
}

void BM_ReadTextCodePage1251(benchmark::State &state)
{
    ReadTextBenchmark(state, Files().Cyrillic, TBRKEncodings::GetEncoding(1251));
}

// 12 bytes in a single-byte code page, so the result is 12 UTF-16 units and fits easily into the
// 64-unit buffers below.
const QByteArray kShortCyrillic("\xCE\xF2\xEA\xF0\xFB\xF2\xFC \xF4\xE0\xE9\xEB");

void BM_CodePageShortString(benchmark::State &state)
{
    const TBRKEncoding *encoding = TBRKEncodings::GetEncoding(1251);
    for (auto _ : state) {
        QString text = encoding->GetString(kShortCyrillic);
        benchmark::DoNotOptimize(text.data());
    }
}

void BM_IcuOpenPerCall(benchmark::State &state)
{
    UChar target[64];
    for (auto _ : state) {
        UErrorCode status = U_ZERO_ERROR;
        UConverter *converter = ucnv_open("windows-1251", &status);
        // ICU functions return at once when the status passed in already holds an error, so the
        // conversion gets a fresh one instead of what the open left behind.
        status = U_ZERO_ERROR;
        benchmark::DoNotOptimize(ucnv_toUChars(converter, target, 64, kShortCyrillic.constData(),
                                               static_cast<int32_t>(kShortCyrillic.size()), &status));
        ucnv_close(converter);
    }
}

// Only the clone is timed here, in place of the open by name in BM_IcuOpenPerCall. The prototype
// never converts anything itself, so each clone starts from an unused converter state.
void BM_IcuClonePerCall(benchmark::State &state)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter *prototype = ucnv_open("windows-1251", &status);
    UChar target[64];
    for (auto _ : state) {
        status = U_ZERO_ERROR;
        UConverter *converter = ucnv_clone(prototype, &status);
        status = U_ZERO_ERROR;
        benchmark::DoNotOptimize(ucnv_toUChars(converter, target, 64, kShortCyrillic.constData(),
                                               static_cast<int32_t>(kShortCyrillic.size()), &status));
        ucnv_close(converter);
    }
    // A clone is a converter of its own and is closed in the loop; the prototype must live until
    // the last clone has been made.
    ucnv_close(prototype);
}

} // namespace

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTextUtf16LE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTextUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTextCodePage1251)->Unit(benchmark::kMillisecond);
// The short conversions keep the library's default unit, nanoseconds, as milliseconds would be too
// coarse for them.
BENCHMARK(BM_CodePageShortString);
BENCHMARK(BM_IcuOpenPerCall);
BENCHMARK(BM_IcuClonePerCall);

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
