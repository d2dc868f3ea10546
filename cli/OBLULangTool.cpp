// Program entry of oblu-lang-tool, the command-line companion of the editor
// for translation pipelines. Core application only: no window, no display.
#include "LangTool.h"

#include "uLangEditorConverter.h"
#include "uLangEditorCore.h"

#include <QCoreApplication>
#include <QFile>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace {

// A standard stream the caller closed (`>&-`) must not be reused: the next
// descriptor the program opens would take its number, and input would be
// read from or output written into that file. Such a descriptor is held by
// /dev/null instead, and the tool gets no input or a stream that refuses
// every write, as the closed descriptor would.
std::array<bool, 3> HoldClosedStandardStreams()
{
    std::array<bool, 3> closed{};
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is this one: the lower ones are open by now.
        ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        closed[size_t(fd)] = true;
    }
    return closed;
}

class TClosedStream : public QIODevice {
public:
    TClosedStream()
    {
        open(QIODevice::WriteOnly);
        setErrorString(QString::fromLocal8Bit(std::strerror(EBADF)));
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64) override { return -1; }
};

#if defined(__GLIBC__)
// Most of the system time of a large file was the faulting-in of the heap
// page by page (some 17,000 faults for a 4.5 MB file). The heap is grown once
// here by a reserve that holds such a command, as address space only, and
// that range is asked to be backed by large pages where the system gives them
// on request. Where the system has none the request is refused and nothing
// changes; where the address space is limited the reserve is not taken and
// the heap grows as it always did, as it does beyond the reserve.
void PutHeapOnLargePages()
{
    constexpr int kReserve = 256 << 20;
    constexpr int kUsualPad = 128 << 10; // the allocator's own
    constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
    mallopt(M_TOP_PAD, kReserve);
    const uintptr_t before = reinterpret_cast<uintptr_t>(::sbrk(0));
    // A block the heap's free top cannot hold makes the allocator grow it
    // (through a volatile pointer: a compiler may drop a block never used).
    void *volatile grow = std::malloc(size_t(1) << 20);
    std::free(grow);
    mallopt(M_TOP_PAD, kUsualPad);
    const uintptr_t after = reinterpret_cast<uintptr_t>(::sbrk(0));
    const uintptr_t start = (before + kLargePage - 1) & ~(kLargePage - 1);
    if (after > start + kLargePage)
        ::madvise(reinterpret_cast<void *>(start), size_t(after - start), MADV_HUGEPAGE);
}
#endif

// The tool runs one command and ends. Memory a step frees (the template's
// tree, a file's bytes) is kept for the next step instead of going back to
// the system, which would hand it out again as fresh pages to be faulted in:
// on a large file that was a third of the system time.
void KeepFreedMemory()
{
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20); // the largest the allocator takes
    PutHeapOnLargePages();
#endif
}

} // namespace

int main(int argc, char **argv)
{
    KeepFreedMemory();
    const std::array<bool, 3> closed = HoldClosedStandardStreams();

    // As in the editor: the migration table exists before any document is read.
    TOBLULangEditorConverter::Table();

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(LangTool::ProgramName());

    // Unbuffered: the tool collects its output itself and needs to see every
    // write the system refuses.
    QFile in;
    QFile out;
    QFile err;
    TClosedStream closedOut;
    TClosedStream closedErr;
    in.open(STDIN_FILENO, QIODevice::ReadOnly);
    out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    return LangTool::RunLangTool(QCoreApplication::arguments().mid(1), closed[0] ? nullptr : &in,
                                 closed[1] ? static_cast<QIODevice &>(closedOut) : out,
                                 closed[2] ? static_cast<QIODevice &>(closedErr) : err,
                                 TLangTemplateRepository::DataFolders(), /*freeDocuments=*/false);
}
