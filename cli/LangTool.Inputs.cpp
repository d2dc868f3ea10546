// The inputs of a command: regular files watched for changes, streams read
// once into private copies, and the check that no output is an input.
#include "LangTool.Inputs.h"

#include "BRK.Utils.Strings.h"
#include "LangTool.Internal.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LangTool {

namespace {

// The most one read asks for, 1048576 bytes. Buffers grow by this step, so a short input does not
// reserve the whole limit.
constexpr qint64 kChunk = qint64(1) << 20;

QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// True when the text after the byte-order mark and white space starts with
// "<". Without a mark, UTF-16 text shows itself by a NUL next to the "<", as
// the XML reader recognises it.
bool LooksLikeXml(const QByteArray &bytes)
{
    // The answer picks the name of the standard input's copy, stdin.xml or stdin.lng, and by that
    // name the format. Example: FF FE 20 00 3C 00 starts at i = 2 with step 2, skips the space
    // 0x0020, then finds 0x003C and returns true.
    qsizetype i = 0;
    qsizetype step = 1;
    bool bigEndian = false;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        i = 3;
    } else if (bytes.startsWith("\xFF\xFE")) {
        i = 2;
        step = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        i = 2;
        step = 2;
        bigEndian = true;
    } else if (bytes.startsWith(QByteArrayView("\0<", 2)) || bytes.startsWith(QByteArrayView("<\0", 2))) {
        // No white space is skipped here: UTF-16 without a mark is recognised only when "<" is its
        // very first character.
        return true;
    }
    // Empty input, or white space to the end, leaves the loop and counts as not XML. A single byte
    // left over in UTF-16 text is not looked at.
    for (; i + step <= bytes.size(); i += step) {
        const auto low = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        const auto high = step == 1 ? 0 : static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        const char16_t c = char16_t(low | (high << 8));
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')
            continue;
        return c == u'<';
    }
    return false;
}

// An unset variable, text that is no number and a negative number all give the fallback. Zero is
// accepted: as the byte limit it lets only an empty stream through, as the pipe wait it means no
// waiting.
qint64 EnvironmentNumber(const char *name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok && value >= 0 ? value : fallback;
}

[[noreturn]] void RaiseTooLong(const QString &name, qint64 limit)
{
    throw ELangToolError(
        QStringLiteral("%1: the input goes on beyond %2 bytes, the limit for standard input, "
                       "pipes and devices (OBLU_LANG_TOOL_INPUT_LIMIT); it is not read")
            .arg(name)
            .arg(limit),
        ecFailure);
}

// Everything a descriptor gives up to its end, at most limits.MaxBytes. A
// pipe is opened without waiting for a writer, so its descriptor does not
// block: the first bytes (or the end, when a writer came and went) are waited
// for as long as limits.PipeWaitSeconds, what follows for as long as the
// writer takes.
QByteArray ReadDescriptor(int fd, const QString &name, const TStreamLimits &limits, bool pipe)
{
    QByteArray bytes;
    // A descriptor that is no pipe skips the poll altogether and relies on a blocking read.
    bool started = !pipe;
    for (;;) {
        if (pipe) {
            pollfd waiting{fd, POLLIN, 0};
            // Until something arrives the wait is limited, 5 seconds being 5000 ms; afterwards -1
            // waits without end. A result of 0 is therefore possible only before the first data. A
            // wait interrupted by a signal starts again at its full length.
            const int ready = ::poll(&waiting, 1, started ? -1 : limits.PipeWaitSeconds * 1000);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready < 0)
                throw EBRKFileError(name, SystemErrorText(errno));
            if (ready == 0) {
                throw ELangToolError(
                    QStringLiteral("%1: a pipe that no program writes to (nothing came within %2 s, "
                                   "OBLU_LANG_TOOL_PIPE_WAIT); it is not read")
                        .arg(name)
                        .arg(limits.PipeWaitSeconds),
                    ecFailure);
            }
            started = true;
        }
        // One byte beyond the limit is asked for, to tell a full input from one too long. With a
        // limit of 10 and 8 bytes held, room is 3: getting 3 makes 11 and raises, getting 2 makes
        // 10, and the next read of 1 byte finds the end. Room stays at least 1 here; a read of 0
        // bytes would look like the end.
        const qint64 room = std::min(kChunk, limits.MaxBytes + 1 - bytes.size());
        const qsizetype before = bytes.size();
        bytes.resize(before + qsizetype(room));
        const ssize_t got = ::read(fd, bytes.data() + before, size_t(room));
        // The buffer was enlarged before the read and is cut back to what really came; a failed
        // read, -1, adds nothing.
        bytes.resize(before + std::max<qsizetype>(got, 0));
        if (got < 0) {
            // A pipe reported as ready may still have nothing to give; going round leads back to
            // the poll instead of failing.
            if (errno == EINTR || errno == EAGAIN)
                continue;
            throw EBRKFileError(name, SystemErrorText(errno));
        }
        if (got == 0)
            return bytes;
        if (bytes.size() > limits.MaxBytes)
            RaiseTooLong(name, limits.MaxBytes);
    }
}

// The same from a device of the caller (standard input).
QByteArray ReadDevice(QIODevice &device, const QString &name, const TStreamLimits &limits)
{
    // The limit works as in ReadDescriptor, but PipeWaitSeconds plays no part: standard input is
    // waited for as long as its writer takes.
    QByteArray bytes;
    for (;;) {
        const qint64 room = std::min(kChunk, limits.MaxBytes + 1 - bytes.size());
        const qsizetype before = bytes.size();
        bytes.resize(before + qsizetype(room));
        const qint64 got = device.read(bytes.data() + before, room);
        bytes.resize(before + std::max<qsizetype>(qsizetype(got), 0));
        if (got < 0)
            throw EBRKFileError(name, device.errorString());
        if (got == 0)
            return bytes;
        if (bytes.size() > limits.MaxBytes)
            RaiseTooLong(name, limits.MaxBytes);
    }
}

// An inode number is unique only within its device, so both are needed. Hard links and different
// spellings of a path give the same pair.
TFileIdentity IdentityOfStat(const struct stat &info)
{
    return {quint64(info.st_dev), quint64(info.st_ino)};
}

} // namespace

// An entry is either a watched regular file, whose Path equals its Argument, or a stream, whose
// Path is the private copy. Size and Modified mean something only when Watched is set.
struct TInputFiles::TEntry {
    QString Argument;
    QString Path;
    bool Stream = false;
    // Belongs to the source itself, not to the copy, so that an output naming the same pipe or
    // file is recognised. Empty for a standard input without a usable descriptor.
    std::optional<TFileIdentity> Identity;
    // A regular file as first seen.
    bool Watched = false;
    qint64 Size = 0;
    timespec Modified{};
};

TStreamLimits TStreamLimits::FromEnvironment()
{
    TStreamLimits limits;
    limits.MaxBytes = EnvironmentNumber("OBLU_LANG_TOOL_INPUT_LIMIT", kDefaultMaxBytes);
    // The cap is applied in 64 bits before the cast to int. At most 86400 seconds remain, and the
    // 86400000 ms that ReadDescriptor makes of them still fit an int.
    limits.PipeWaitSeconds =
        int(std::min<qint64>(EnvironmentNumber("OBLU_LANG_TOOL_PIPE_WAIT", kDefaultPipeWaitSeconds), 86400));
    return limits;
}

// Follows symbolic links, so a link has the identity of its target. An empty path or a failed stat
// gives nullopt.
std::optional<TFileIdentity> IdentityOf(const QString &path)
{
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return IdentityOfStat(info);
}

// Nothing is read until Path is asked for "-". The device is kept as a plain pointer, so it must
// outlive this object; null is allowed and makes that request raise.
TInputFiles::TInputFiles(QIODevice *standardInput, TStreamLimits limits)
    : m_standardInput(standardInput), m_limits(limits)
{
}

// Defined here, where TEntry is complete. The temporary folder goes with the object, so paths of
// stream copies must not be used after it.
TInputFiles::~TInputFiles() = default;

// Matching Path as well lets a returned path be passed back in: ResolveTemplate keeps the path of
// a copy, and its lookup still finds the identity of the original pipe. The comparison is textual,
// so "a.lng" and "./a.lng" are separate entries.
const TInputFiles::TEntry *TInputFiles::Find(const QString &argumentOrPath) const
{
    for (const auto &entry : m_entries) {
        if (entry->Argument == argumentOrPath || entry->Path == argumentOrPath)
            return entry.get();
    }
    return nullptr;
}

QString TInputFiles::CopyOf(const QString &argument, const QString &fileName, const QByteArray &bytes)
{
    // Made with the first stream; a command that reads regular files alone creates no folder.
    if (!m_folder) {
        m_folder = std::make_unique<QTemporaryDir>();
        if (!m_folder->isValid())
            throw EBRKFileError(QDir::tempPath(), QStringLiteral("No temporary folder for the copy of %1: %2")
                                                      .arg(DisplayName(argument), m_folder->errorString()));
    }
    // A folder of its own per stream: two pipes may have the same name.
    const QString folder = m_folder->filePath(QString::number(m_entries.size()));
    // The folder's number is the count of entries so far. Path adds the entry after its copy is
    // made, so the next copy gets a higher number.
    if (!QDir().mkpath(folder))
        throw EBRKFileError(folder, SystemErrorText(errno));
    QString path = QDir(folder).filePath(fileName);
    QFile copy(path);
    // The flush brings out a write error, such as a full disk, here and not at the close, where it
    // would go unnoticed.
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.flush())
        throw EBRKFileError(path, copy.errorString());
    return path;
}

QString TInputFiles::Path(const QString &argument)
{
    // A stream can be read only once, so later calls must get the recorded path; RunImport asks
    // for its --from input twice. An entry is added after everything succeeded, so a failed read
    // leaves none behind.
    if (const TEntry *known = Find(argument))
        return known->Path;
    auto entry = std::make_unique<TEntry>();
    entry->Argument = argument;
    const QString name = DisplayName(argument);

    if (IsStandardStream(argument)) {
        if (!m_standardInput || !m_standardInput->isReadable())
            throw EBRKFileError(name, QStringLiteral("There is no standard input."));
        // When the shell redirects a file into standard input, this notes which file it is, so
        // that an output naming the same file can be refused.
        if (const auto *file = qobject_cast<QFileDevice *>(m_standardInput); file && file->handle() >= 0) {
            struct stat info {};
            if (::fstat(file->handle(), &info) == 0)
                entry->Identity = IdentityOfStat(info);
        }
        const QByteArray bytes = ReadDevice(*m_standardInput, name, m_limits);
        entry->Stream = true;
        entry->Path = CopyOf(
            argument, LooksLikeXml(bytes) ? QStringLiteral("stdin.xml") : QStringLiteral("stdin.lng"), bytes);
        m_entries.push_back(std::move(entry));
        return m_entries.back()->Path;
    }

    // Opening does not wait for a pipe's writer; a regular file is only looked
    // at here and read by the formats through its name.
    const QByteArray native = QFile::encodeName(argument);
    // An empty name is not opened at all and is reported as ENOENT, since no system call has set
    // errno for it.
    const int fd = native.isEmpty() ? -1 : ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw EBRKFileError(argument, SystemErrorText(native.isEmpty() ? ENOENT : errno));
    // Closes the descriptor on every way out, the exceptions below included.
    struct Closer {
        int Fd;
        ~Closer() { ::close(Fd); }
    } closer{fd};
    // Asks the open descriptor and not the name, so type and identity belong to what was really
    // opened.
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw EBRKFileError(argument, SystemErrorText(errno));
    entry->Identity = IdentityOfStat(info);
    if (S_ISDIR(info.st_mode))
        throw EBRKFileError(argument, SystemErrorText(EISDIR));
    if (S_ISREG(info.st_mode)) {
        // Size and time are noted before a format reads the file by name, so that a change during
        // the reading shows in RequireUnchanged.
        entry->Path = argument;
        entry->Watched = true;
        entry->Size = qint64(info.st_size);
        entry->Modified = info.st_mtim;
    } else {
        const bool pipe = S_ISFIFO(info.st_mode);
        // A device goes back to blocking reads; otherwise ReadDescriptor, which polls only pipes,
        // would spin on EAGAIN.
        if (!pipe)
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        const QByteArray bytes = ReadDescriptor(fd, argument, m_limits, pipe);
        entry->Stream = true;
        // The copy keeps the last part of the name, "in/app.xml" giving "app.xml", because the
        // format is chosen by the extension.
        entry->Path = CopyOf(argument, QDir::cleanPath(argument).section(u'/', -1), bytes);
    }
    m_entries.push_back(std::move(entry));
    return m_entries.back()->Path;
}

// Unknown arguments and streams pass: a stream's bytes are already in a private copy.
void TInputFiles::RequireUnchanged(const QString &argument) const
{
    const TEntry *entry = Find(argument);
    if (!entry || !entry->Watched)
        return;
    struct stat now {};
    const bool gone = ::stat(QFile::encodeName(entry->Argument).constData(), &now) != 0;
    // Identity catches a file replaced by another under the same name, size and time catch one
    // rewritten in place. When the file is gone, the first test decides and the zeroed fields of
    // now are not compared.
    if (gone || IdentityOfStat(now) != entry->Identity || qint64(now.st_size) != entry->Size ||
        now.st_mtim.tv_sec != entry->Modified.tv_sec || now.st_mtim.tv_nsec != entry->Modified.tv_nsec) {
        throw ELangToolError(
            QStringLiteral("%1: the file changed while it was read (%2); what was read is "
                           "not used and nothing was written")
                .arg(entry->Argument, gone ? QStringLiteral("it is gone")
                                           : QStringLiteral("its size or modification time is another now")),
            ecFailure);
    }
}

// Raises for the first input that changed. The commands call it after their documents are loaded
// and before the export, while stopping still leaves the output unwritten.
void TInputFiles::RequireAllUnchanged() const
{
    for (const auto &entry : m_entries)
        RequireUnchanged(entry->Argument);
}

// Nullopt stands both for an argument not taken in yet and for an entry without an identity.
std::optional<TFileIdentity> TInputFiles::Identity(const QString &argument) const
{
    const TEntry *entry = Find(argument);
    return entry ? entry->Identity : std::nullopt;
}

bool TInputFiles::IsStream(const QString &argument) const
{
    const TEntry *entry = Find(argument);
    return entry && entry->Stream;
}

// Commands take their inputs through here; calling In.Path directly would skip the recovery.
// Repeated calls return the same path.
QString InputPath(const TContext &context, const QString &argument)
{
    RestoreInterruptedSave(context, argument);
    return context.In.Path(argument);
}

void RequireOutputIsNoInput(const TContext &context, const QString &command, const QString &output,
                            const std::vector<TInputUse> &inputs)
{
    if (NamesStandardOutput(output))
        return;
    // An output that does not exist yet cannot be one of the inputs.
    const std::optional<TFileIdentity> written = IdentityOf(output);
    if (!written)
        return;
    for (const TInputUse &input : inputs) {
        std::optional<TFileIdentity> read = context.In.Identity(input.Argument);
        // Covers inputs that did not go through InputPath, such as the translation memory of
        // RunFill. "-" is left out because it would be looked up as a file name. The empty
        // template path of a text import has no identity and is skipped.
        if (!read && !IsStandardStream(input.Argument))
            read = IdentityOf(input.Argument);
        if (!read || *read != *written)
            continue;
        // Only an input marked WrittenBack may also be the output; for the others the command ends
        // here.
        if (!input.WrittenBack) {
            throw ELangToolError(QStringLiteral("%1: the output \"%2\" is the same file as the %3 \"%4\"; "
                                                "nothing was written")
                                     .arg(command, output, input.Role, DisplayName(input.Argument)),
                                 ecFailure);
        }
        // Writing back needs a regular file. A pipe given as FILE without --output ends here,
        // because its own identity was recorded and not that of its copy.
        if (context.In.IsStream(input.Argument)) {
            throw ELangToolError(QStringLiteral("%1: %2 is a pipe or a device, which cannot be written back; "
                                                "nothing was written, use --output to write elsewhere")
                                     .arg(command, DisplayName(input.Argument)),
                                 ecFailure);
        }
    }
}

} // namespace LangTool
