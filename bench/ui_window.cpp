// The window as the user feels it, on the offscreen platform: the first paint
// of the table after opening a localization with its template, and one
// keystroke in the search box until the table is repainted. Goals (two
// cores): first paint 100,000 entries under 200 ms and 1,000,000 within 1.0 s;
// a keystroke at 5,000 entries within one frame (16 ms), at 100,000 under
// 50 ms and at 1,000,000 under 500 ms.
//
// The files are written as the editor writes them (UTF-16 LE with mark):
// sections of 40 keys, every 7th value with printf macros, every 11th with
// "|"-separated parts, 9 in 10 entries translated.

#include "BRK.Platform.CodePages.h"
#include "BRK.Platform.Locales.h"
#include "uLangEditor.Dialogs.Main.h"
#include "uLangEditor.Table.h"
#include "uLangEditor.UI.Dialogs.h"
#include "uLangEditorCore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

const QString kTemplateName = QStringLiteral("OBLU-Bench.lng");

QString Source(int i)
{
    if (i % 7 == 0)
        return QStringLiteral("Copied %d files of entry %1 to %s").arg(i);
    if (i % 11 == 0)
        return QStringLiteral("Yes %1|No|Cancel").arg(i);
    return QStringLiteral("Text of entry %1 in the player window").arg(i);
}

QString Translation(int i)
{
    if (i % 10 == 3)
        return {};
    if (i % 7 == 0)
        return QStringLiteral("%d Dateien von Eintrag %1 nach %s kopiert").arg(i);
    if (i % 11 == 0)
        return QStringLiteral("Ja %1|Nein|Abbrechen").arg(i);
    return QStringLiteral("Text von Eintrag %1 im Abspielfenster").arg(i);
}

void WriteLng(const QString &fileName, int entries, const QString &name, QString (*value)(int))
{
    QString text =
        QStringLiteral("[File]\r\nName=%1\r\nAuthor=Bench\r\nLangId=1031\r\nVersionId=6000\r\n").arg(name);
    for (int i = 0; i < entries; ++i) {
        if (i % 40 == 0)
            text += QStringLiteral("\r\n[Section%1]\r\n").arg(i / 40, 5, 10, QLatin1Char('0'));
        text +=
            QStringLiteral("Key%1=").arg(i % 40, 2, 10, QLatin1Char('0')) + value(i) + QStringLiteral("\r\n");
    }
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(fileName));
    file.write("\xFF\xFE", 2);
    file.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// The data folder with the template and the localization of one size,
// written once per run.
struct TFiles {
    QTemporaryDir Folder;
    QString Localization;

    explicit TFiles(int entries)
    {
        WriteLng(Folder.filePath(kTemplateName), entries, QStringLiteral("English"), Source);
        // Beside the template it would be a template of the data folder too,
        // one the open's template fit would read and compare as well.
        if (!QDir(Folder.path()).mkdir(QStringLiteral("work")))
            qFatal("cannot make the localization's folder");
        Localization = Folder.filePath(QStringLiteral("work/bench.lng"));
        WriteLng(Localization, entries, QStringLiteral("Deutsch"), Translation);
    }
};

TFiles &Files(int entries)
{
    static std::map<int, std::unique_ptr<TFiles>> files;
    std::unique_ptr<TFiles> &entry = files[entries];
    if (!entry)
        entry = std::make_unique<TFiles>(entries);
    TLangTemplateRepository::SetDataFolderForTesting(entry->Folder.path());
    return *entry;
}

// No dialog ever waits in a benchmark: every question is answered No.
class TSilentDialogs : public IBRKUserDialogs {
public:
    QMessageBox::StandardButton MessageBox(QWidget *, const QString &, const QString &, QMessageBox::Icon,
                                           QMessageBox::StandardButtons) override
    {
        return QMessageBox::No;
    }
    bool OpenFileName(QWidget *, TBRKFileDialogParams &) override { return false; }
    bool SaveFileName(QWidget *, TBRKFileDialogParams &) override { return false; }
    bool EditText(QWidget *, const QString &, QString &) override { return false; }
    void Beep() override {}
    int RunModal(QDialog &) override { return 0; }
    bool OpenUrl(const QUrl &) override { return false; }
};

std::unique_ptr<TOBLULangEditorForm> NewWindow()
{
    auto form = std::make_unique<TOBLULangEditorForm>();
    form->SkipStartUpForTesting();
    form->SetTemplateDialog([](QWidget *, const QString &, QString &templateName) {
        templateName = kTemplateName;
        return true;
    });
    form->resize(1200, 800);
    form->show();
    QCoreApplication::processEvents();
    return form;
}

// Counts the paints of the table's viewport and notes when the first one
// ended: the moment the user sees the rows.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(const QElapsedTimer *clock = nullptr) : m_clock(clock) {}

    int Paints = 0;
    qint64 FirstPaintEndNs = -1; // on the clock given, -1 before the first paint

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_delivering)
            return QObject::eventFilter(watched, event);
        ++Paints;
        // Delivered here, so that the clock is read when the paint is done.
        m_delivering = true;
        QCoreApplication::sendEvent(watched, event);
        m_delivering = false;
        if (FirstPaintEndNs < 0 && m_clock)
            FirstPaintEndNs = m_clock->nsecsElapsed();
        return true;
    }

private:
    const QElapsedTimer *m_clock;
    bool m_delivering = false;
};

// What happens before the user sees the table: the queued layout of the view
// and the paint of its rows, which the queued update request brings; a paint
// of its own only if that brought none; then what the window does once the
// rows are shown.
void Repaint(TOBLULangEditorForm &form, TPaintCounter &counter)
{
    form.lvEditor->viewport()->installEventFilter(&counter);
    QCoreApplication::processEvents();
    if (counter.Paints == 0)
        form.lvEditor->viewport()->repaint();
    // What the paint let go (the window's work after it).
    QCoreApplication::processEvents();
    form.lvEditor->viewport()->removeEventFilter(&counter);
}

void Repaint(TOBLULangEditorForm &form)
{
    TPaintCounter counter;
    Repaint(form, counter);
}

// The time until the first paint of the rows has ended; the counter "idle_ms"
// is the time until the window had done what it queued during the open (the
// status bar's counts of the checks, ...), which the user meets as the first
// moments of a window that shows the table but does not answer yet.
void BM_WindowFirstPaint(benchmark::State &state)
{
    TFiles &files = Files(int(state.range(0)));
    double idleMs = 0;
    for (auto _ : state) {
        auto form = NewWindow();
        QElapsedTimer clock;
        TPaintCounter counter(&clock);
        clock.start();
        form->OpenDocument(files.Localization);
        Repaint(*form, counter);
        const qint64 idleNs = clock.nsecsElapsed();
        if (counter.FirstPaintEndNs < 0) {
            state.SkipWithError("the table was not painted");
            break;
        }
        state.SetIterationTime(double(counter.FirstPaintEndNs) / 1e9);
        idleMs += double(idleNs) / 1e6;
        form.reset();
    }
    state.counters["idle_ms"] = benchmark::Counter(idleMs, benchmark::Counter::kAvgIterations);
}

// The same open as the first one of a new process: what the user meets who
// starts the editor with a file. Run once per process, and each run in a
// process of its own (bench/peers.sh does), it is the fresh open; the
// repeats of BM_WindowFirstPaint are the warm one.
void BM_WindowFirstOpenFresh(benchmark::State &state)
{
    BM_WindowFirstPaint(state);
}

void Type(TOBLULangEditorForm &form, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(form.edSearch, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(form.edSearch, &release);
    Repaint(form);
}

// One iteration types a word into the empty search box letter by letter and
// erases it again with Backspace; the time reported is that of one keystroke
// (the mean of the word's 2 x length keystrokes). Arguments: the number of
// entries, the word (0 "entry", 1 "1234", 2 "kopiert").
void BM_WindowSearchKeystroke(benchmark::State &state)
{
    static const char *const words[] = {"entry", "1234", "kopiert"};
    const QString word = QString::fromLatin1(words[state.range(1)]);
    TFiles &files = Files(int(state.range(0)));
    auto form = NewWindow();
    form->OpenDocument(files.Localization);
    form->acSearch->trigger();
    Repaint(*form);
    qsizetype rows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (const QChar c : word) {
            Type(*form, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.toUpper().unicode() - u'A'),
                 c);
            rows = std::max(rows, form->Table().RowCount());
        }
        for (qsizetype i = 0; i < word.size(); ++i)
            Type(*form, Qt::Key_Backspace, QString());
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9 / double(2 * word.size()));
    }
    if (!form->edSearch->text().isEmpty())
        state.SkipWithError("the search box was not emptied");
    state.SetLabel(word.toStdString());
    state.counters["rows"] = double(rows);
}

void WindowSizes(benchmark::internal::Benchmark *bench)
{
    for (const int entries : {5000, 100000, 1000000})
        bench->Args({entries});
}

void KeystrokeArguments(benchmark::internal::Benchmark *bench)
{
    for (const int entries : {5000, 100000, 1000000}) {
        for (int word = 0; word < 3; ++word)
            bench->Args({entries, word});
    }
}

} // namespace

BENCHMARK(BM_WindowFirstPaint)
    ->Apply(WindowSizes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);
BENCHMARK(BM_WindowFirstOpenFresh)
    ->Apply(WindowSizes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(BM_WindowSearchKeystroke)
    ->Apply(KeystrokeArguments)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every open feeds the translation memory in the user's data folder: the
    // benchmark has a folder of its own, gone when it ends, so that it
    // neither leaves units in the user's memory nor opens a grown one.
    QTemporaryDir dataHome;
    if (!dataHome.isValid())
        qFatal("cannot make a data folder");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    QApplication app(argc, argv);
    BRKSetSystemAnsiCodePage(1252);
    BRKSetUserLocale(QStringLiteral("en_US"));
    TSilentDialogs dialogs;
    BRKSetUserDialogs(&dialogs);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BRKSetUserDialogs(nullptr);
    return 0;
}
