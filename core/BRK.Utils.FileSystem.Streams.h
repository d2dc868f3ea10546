#pragma once
// File streams. Every file the program writes goes through a safe save: the
// bytes go into a temporary file beside the target, and only Commit() replaces
// the target with it (flush + atomic rename). A stream destroyed without
// Commit() - after an error or an exception - removes the temporary file and
// leaves the target as it was. Every writer calls Commit() after its last byte.
// A file that cannot be replaced that way (a folder the user cannot write, a
// shared or hard-linked file) is written in place at Commit(), with a kept
// copy of its previous content (see TBRKFileStream).
// Included at the end of BRK.Utils.FileSystem.h; compiles on its own.

#include "BRK.Utils.Stream.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;
class QFileInfo;

enum class TBRKFileMode {
    // Create or replace the file (safe save: see above). Read and write access
    // to the bytes written so far.
    Create,
    // The file must exist; read access only.
    Read,
};

// A stream on a file. Unbuffered: every call goes to the system.
class TBRKFileStream : public TBRKStream {
public:
    // Raises EBRKFileError "Cannot open file "<name>". <reason>" when the file
    // cannot be opened (Read: missing, a folder, no access, a pipe or a device:
    // only regular files are read, and the open never waits) or created (Create:
    // missing folder, the name is a folder, no access to the folder and no
    // writable target). Create keeps the permissions of an existing target and
    // also replaces a read-only one; a chain of symbolic links is followed to
    // the real file, which is replaced. The temporary name stays within the
    // file system's name limit (the target's name is cut for it).
    //
    // The temporary file has the target's permissions from its creation (a
    // new file the default ones), so its content is never open to more users
    // than the file's.
    //
    // Where no temporary file can be made beside the target (a folder the user
    // cannot write) or replacing it would change its owner, group or hard
    // links, a writable target is written in place instead, so that a kill
    // at any moment leaves it whole or repairable: Commit() keeps a copy of
    // the previous content and a journal naming it, then copies the new
    // content into the file, and removes journal and copy once that is
    // complete; when it breaks off, the copy is written back, and kept should
    // that fail too (the error names it). A process killed meanwhile leaves
    // the journal, and the next open of the file restores the copy (see
    // BRK.Utils.FileSystem.Recovery.h). The temporary file, the copy and the
    // journal sit beside the target, or in the user's own save folder when
    // its folder cannot be written - never in a folder other users can read -
    // and are readable by the saver alone.
    TBRKFileStream(const QString &fileName, TBRKFileMode mode);
    ~TBRKFileStream() override;

    const QString &FileName() const { return m_fileName; }
    TBRKFileMode Mode() const { return m_mode; }

    // Create: flushes, syncs and renames the temporary file over the target; the
    // stream is closed afterwards (further reads and writes raise). Raises
    // EBRKStreamError when that fails - the target is untouched then. Read: does
    // nothing. A second call does nothing.
    void Commit();

    qint64 Read(void *buffer, qint64 count) override;
    qint64 Write(const void *buffer, qint64 count) override;
    qint64 Position() const override;
    void SetPosition(qint64 position) override;
    qint64 Size() const override;
    void SetSize(qint64 size) override;

private:
    void EnsureOpen() const;
    [[noreturn]] void RaiseStreamError(const QString &action) const;
    // The Create part of the constructor: the temporary file and the choice
    // between replacing and writing in place.
    void OpenForSave(const QFileInfo &target);
    // Creates and locks a new temporary file in the folder with the mode
    // (exactly that mode, the process's mask undone, when exactMode); false
    // with the system's reason when none can be made there.
    bool OpenTemporary(const QString &folder, const QString &stem, unsigned mode, bool exactMode,
                       QString &reason);
    bool CanWriteInPlace() const;
    // Commit of a file written in place (see the class comment).
    void WriteInPlace();

    QString m_fileName;
    QString m_targetPath; // the file Commit() replaces (a link resolved)
    TBRKFileMode m_mode;
    std::unique_ptr<QFile> m_file;
    QString m_temporaryPath; // Create: the file written until Commit()
    qint64 m_written = 0;    // bytes written so far, for the test fault
    bool m_committed = false;
    bool m_failed = false;       // a write failed: the content is incomplete
    bool m_inPlace = false;      // Commit() writes into the target instead of renaming
    bool m_inSaveFolder = false; // in place, with the temporary file in the user's save folder
};

// A file stream that keeps a window of the file in a buffer (256 KiB; a
// requested size below 1024 bytes is replaced by 256 KiB). Reads refill the
// window when the position leaves it; writes go into the window, which is
// written back when the position leaves it and on Commit(). Blocks larger than
// the window go to the file directly. Size() is the file's size or the end of
// the written window, whichever is larger.
class TBRKBufferedFileStream : public TBRKStream {
public:
    static constexpr qint64 kDefaultBufferSize = 262144;

    // Raises EBRKFileError like TBRKFileStream.
    TBRKBufferedFileStream(const QString &fileName, TBRKFileMode mode,
                           qint64 bufferSize = kDefaultBufferSize);
    ~TBRKBufferedFileStream() override;

    const QString &FileName() const { return m_file.FileName(); }
    qint64 BufferSize() const { return m_buffer.size(); }
    // Writes the window back and commits the file (see TBRKFileStream::Commit).
    void Commit();

    qint64 Read(void *buffer, qint64 count) override;
    qint64 Write(const void *buffer, qint64 count) override;
    qint64 Position() const override { return m_position; }
    void SetPosition(qint64 position) override;
    qint64 Size() const override;
    void SetSize(qint64 size) override;

private:
    void FlushWindow();
    void LoadWindow(qint64 start);

    TBRKFileStream m_file;
    QByteArray m_buffer;
    qint64 m_fileSize = 0;
    qint64 m_position = 0;
    qint64 m_windowStart = 0;
    qint64 m_windowLength = 0; // valid bytes of the window
    bool m_windowDirty = false;
};

// A buffered stream in read mode, or null when the file cannot be opened.
// Never raises.
std::unique_ptr<TBRKBufferedFileStream> TryOpenFileForReading(const QString &fileName);
// A buffered stream in create mode, or null when the file cannot be created.
// Never raises. The caller writes and then calls Commit().
std::unique_ptr<TBRKBufferedFileStream> TryCreateFileForWriting(const QString &fileName);

// Test hook: called after every read a file stream makes from its file, with
// the file's name and the position reached (a test changes the file there, as
// another program would while it is read); null switches it off.
using TBRKReadHook = void (*)(const QString &fileName, qint64 position);
void BRKSetReadHookForTesting(TBRKReadHook hook);

// Test hook: once a file stream has written this many bytes to its file, every
// further write raises EBRKStreamError (the bytes up to the limit are written),
// and so does its Commit(). Counted per stream; -1 switches it off.
void BRKSetWriteFaultForTesting(qint64 failAfterBytes);

// Test hook: called with the name of each step of a save once it is done
// ("temporary-created", "temporary-written", "replaced"; in place:
// "keeping-copy" after the first block of the copy, "copy-kept",
// "journal-written", "overwriting" after the first block written over the
// file, "overwritten", "journal-removed"), so that a test can kill the
// process exactly there. Null switches it off.
using TBRKSaveStepHook = void (*)(const char *step);
void BRKSetSaveStepHookForTesting(TBRKSaveStepHook hook);
