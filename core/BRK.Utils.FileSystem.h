#pragma once
// Path and file helpers of the class library: splitting paths into folder,
// name and extension, the program's own file name and folder, file names made
// from arbitrary text, extension filters, and the walk over one folder.
//
// Path texts are taken apart by fixed rules, the same on every system: the
// delimiters are backslash and "/", and the drive delimiter ":" also ends a
// folder part. Entry names found on disk are reported as the file system
// spells them. All functions are stateless and thread-safe.

#include <QString>
#include <QStringView>

#include <memory>

// The text after the last ":", backslash or "/"; the whole path when there is none.
QString PathGetFileName(QStringView path);

// The text up to and including the last ":", backslash or "/"; empty when there is none.
QString PathGetFilePath(QStringView path);

// Like PathGetFilePath, but a final backslash is removed unless the character
// before it is ":" or another backslash ("C:\" stays "C:\", "Section\Key" gives
// "Section"); a final "/" stays ("Section/Key" gives "Section/"). Empty when
// there is no delimiter.
QString PathGetDir(QStringView path);

// The extension with its dot (".lng"), or empty. It starts at the last "." that
// comes after the last blank, ".", backslash, "/" or ":", so "my file", "a.b c"
// and "dir.d\file" have none. In a web address ("http://host/page.php?x=1")
// the query after the last "?" is not looked at.
QString PathGetFileExt(QStringView path);

// The path with its extension replaced by newExt (which includes its dot); when
// there is no extension newExt is appended (in a web address before the query).
QString PathChangeFileExt(QStringView path, QStringView newExt);

// The full file name of the running program (QCoreApplication's, or the
// executable the system reports when there is no application object).
QString PathModuleFileName();

// PathGetFilePath of the module file name: the program's folder, ending with
// a delimiter.
QString PathExeFolder();

// A file name made from any text: a double quotation mark becomes an
// apostrophe; backslash, <, >, *, :, ?, | and / become the replacement, or are
// dropped when the replacement is the null character; characters below U+0020
// are dropped. Then leading blanks go, then trailing blanks and dots (the first
// character always stays), and at most 260 characters are kept (never half a
// surrogate pair). A text with nothing left gives the empty name.
QString PathMakeValidFileName(QStringView text, QChar replacement = QChar());

// True when the extension is not empty and the filter contains "*", the
// extension and ";" in a row, compared ignoring case with the user locale. A
// filter is a list of masks each closed by ";": "*.lng;" or "*.xml;*.txt;"
// ("*.lng" without its ";" holds nothing).
bool FileExtInFilter(QStringView filter, QStringView ext);

// True when the path names an existing file (not a folder); a symbolic link
// counts when it leads to a file.
bool FileExists(const QString &path);

// ---------------------------------------------------------------------------
// Folder walk

enum TBRKFindKind { fkFile = 1, fkFolder = 2 };

class TBRKFindState;

// One entry of a folder walk, and the state of the walk.
struct TBRKFindFileInfo {
    QString Name;   // as the file system spells it
    QString Folder; // the folder walked, ending with a delimiter
    bool IsFolder = false;

    // Folder followed by Name.
    QString FullPath() const { return Folder + Name; }

    std::shared_ptr<TBRKFindState> State; // the walk; reset when it ends
};

// Walks the entries of one folder (not its subfolders) in the order the file
// system lists them. kinds is a set of TBRKFindKind. Always skipped: "." and
// "..", and entries that are not plain files or folders (devices, sockets,
// pipes, broken symbolic links). A symbolic link is reported as what it leads
// to. Folders are reported when fkFolder is asked for; files when fkFile is
// asked for and, when extFilter is given, FileExtInFilter(*extFilter,
// PathGetFileExt(name)) holds (a file without extension never passes a
// filter). A folder path without a final delimiter gets a "/".
// False (and the state released) when there is no (further) entry or the
// folder cannot be read.
bool FindFirstEntry(const QString &folder, int kinds, const QString *extFilter, TBRKFindFileInfo &info);
bool FindNextEntry(TBRKFindFileInfo &info);

#include "BRK.Utils.FileSystem.Streams.h"
