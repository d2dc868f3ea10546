#pragma once
// What an in-place save that was killed while it wrote over the file leaves
// behind, made by hand: the file holds the torn new content, a copy of its
// previous content sits beside it (or in the user's save folder) and a
// journal names the file and the copy - exactly what the save has written
// before its first byte over the file.

#include "BRK.Utils.FileSystem.Recovery.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <stdexcept>

#include <sys/stat.h>

namespace TestSupport {

struct TInterruptedSave {
    QString Copy;    // the kept previous content
    QString Journal; // the journal naming file and copy
    BRKSaveJournal::TRecord Record;
};

// The previous content goes into the copy, the torn one into the file (in
// place: its inode and hard links stay). With saveFolder the copy and the
// journal sit in that folder, as for a file whose own folder is closed.
inline TInterruptedSave LeaveInterruptedSave(const QString &file, const QByteArray &previous,
                                             const QByteArray &torn, const QString &saveFolder = {})
{
    const QString target = BRKSaveJournal::ResolveTarget(file);
    const BRKSaveJournal::TPlace place = saveFolder.isEmpty()
                                             ? BRKSaveJournal::BesideTarget(target)
                                             : BRKSaveJournal::InSaveFolder(saveFolder, target);
    TInterruptedSave save;
    save.Copy = QDir(place.Folder).filePath(place.Stem + QStringLiteral(".5a1e0c3d.orig"));
    save.Journal = place.JournalPath();
    WriteBytes(save.Copy, previous);
    WriteBytes(file, torn);
    struct stat info {};
    if (::stat(QFile::encodeName(target).constData(), &info) != 0)
        throw std::runtime_error("cannot look at " + target.toStdString());
    save.Record.Target = target;
    save.Record.Device = quint64(info.st_dev);
    save.Record.Inode = quint64(info.st_ino);
    save.Record.Copy = save.Copy;
    save.Record.Size = previous.size();
    save.Record.Checksum = QCryptographicHash::hash(previous, QCryptographicHash::Sha1);
    if (!BRKSaveJournal::WriteJournal(save.Journal, save.Record))
        throw std::runtime_error("cannot write " + save.Journal.toStdString());
    return save;
}

} // namespace TestSupport
