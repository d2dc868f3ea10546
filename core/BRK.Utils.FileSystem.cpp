/*
 * Splits and rebuilds paths as plain text, cleans up file names, matches extensions against a
 * filter and lists the entries of one folder. The functions that split a path share two backward
 * searches, one for the last delimiter and one for the dot of the extension, and work on the text
 * alone, without asking the disk. A listing starts in FindFirstEntry, which puts the walk's state
 * into the caller's record and hands over to FindNextEntry. Later calls with the same record move
 * the same iterator on, until it runs out and the state is dropped.
 */
#include "BRK.Utils.FileSystem.h"

#include "BRK.Utils.Strings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// The colon counts too, so "C:name" splits after the drive, and backslashes split on every
// platform.
inline bool IsPathDelimiter(QChar c)
{
    return c == u'\\' || c == u'/' || c == u':';
}

// The -1 for "not found" is relied on: callers add 1 and get 0, so a path without delimiters is
// all file name and has an empty folder.
qsizetype LastDelimiter(QStringView path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (IsPathDelimiter(path[i]))
            return i;
    return -1;
}

inline bool IsAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// A web address: letters and digits, ":", then two equal characters that are
// both "/" or both backslashes ("http://", "file:\\").
bool LooksLikeWebAddress(QStringView path)
{
    qsizetype i = 0;
    while (i < path.size() && IsAsciiLetterOrDigit(path[i]))
        ++i;
    // The size check keeps both reads below inside the view: "http:/" has i = 4 and size 6, so it
    // is rejected here.
    if (i == 0 || i + 2 >= path.size() || path[i] != u':')
        return false;
    const QChar first = path[i + 1];
    return (first == u'/' || first == u'\\') && path[i + 2] == first;
}

// Where the extension is looked for: the whole path, or a web address up to
// its last "?".
qsizetype ExtensionSearchEnd(QStringView path)
{
    if (LooksLikeWebAddress(path)) {
        const qsizetype query = path.lastIndexOf(u'?');
        if (query >= 0)
            return query;
    }
    return path.size();
}

// Start of the extension (its dot) before end, or -1.
qsizetype ExtensionStart(QStringView path, qsizetype end)
{
    for (qsizetype i = end - 1; i >= 0; --i) {
        const QChar c = path[i];
        if (c == u'.')
            return i;
        // A space ends the search as well, so "v1.2 final" has no extension. A leading dot does
        // count: ".profile" is all extension.
        if (c == u' ' || IsPathDelimiter(c))
            return -1;
    }
    return -1;
}

} // namespace

QString PathGetFileName(QStringView path)
{
    return path.sliced(LastDelimiter(path) + 1).toString();
}

QString PathGetFilePath(QStringView path)
{
    return path.first(LastDelimiter(path) + 1).toString();
}

QString PathGetDir(QStringView path)
{
    qsizetype length = LastDelimiter(path) + 1;
    // Only a backslash is dropped, and not after a colon or another backslash: "C:\a\b.txt" gives
    // "C:\a", but "C:\b.txt" keeps "C:\". A closing "/" stays.
    if (length > 0 && path[length - 1] == u'\\') {
        const bool keep = length >= 2 && (path[length - 2] == u':' || path[length - 2] == u'\\');
        if (!keep)
            --length;
    }
    return path.first(length).toString();
}

QString PathGetFileExt(QStringView path)
{
    const qsizetype end = ExtensionSearchEnd(path);
    const qsizetype start = ExtensionStart(path, end);
    return start < 0 ? QString() : path.sliced(start, end - start).toString();
}

QString PathChangeFileExt(QStringView path, QStringView newExt)
{
    const qsizetype end = ExtensionSearchEnd(path);
    const qsizetype start = ExtensionStart(path, end);
    QString result;
    result.reserve(path.size() + newExt.size());
    result.append(path.first(start < 0 ? end : start));
    result.append(newExt);
    result.append(path.sliced(end));
    return result;
}

QString PathModuleFileName()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Before the application object exists (static set-up, tools).
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString PathExeFolder()
{
    QString folder = PathGetFilePath(PathModuleFileName());
    if (folder.isEmpty())
        folder = QDir::currentPath() + u'/';
    return folder;
}

QString PathMakeValidFileName(QStringView text, QChar replacement)
{
    QString name;
    name.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            name.append(u'\'');
            break;
        case u'\\':
        case u'<':
        case u'>':
        case u'*':
        case u':':
        case u'?':
        case u'|':
        case u'/':
            // A null replacement drops the character instead. The double quote above becomes an
            // apostrophe whatever the replacement is.
            if (!replacement.isNull())
                name.append(replacement);
            break;
        default:
            if (c.unicode() >= 0x20)
                name.append(c);
        }
    }

    qsizetype start = 0;
    while (start < name.size() && name[start] == u' ')
        ++start;
    qsizetype end = name.size();
    // Stopping at start + 1 also covers a name of spaces only, where start has already reached the
    // end and the result is empty.
    while (end > start + 1 && (name[end - 1] == u' ' || name[end - 1] == u'.'))
        --end;

    constexpr qsizetype kMaxLength = 260;
    if (end - start > kMaxLength) {
        end = start + kMaxLength;
        // Cutting between the halves of a surrogate pair would leave a name
        // that no file system accepts.
        if (name[end - 1].isHighSurrogate())
            --end;
    }
    return name.sliced(start, end - start);
}

bool FileExtInFilter(QStringView filter, QStringView ext)
{
    if (ext.isEmpty())
        return false;
    // Each filter entry needs its closing ";", the last one too: in "*.txt;*.csv;" the extension
    // ".csv" has span 6 and matches at i = 6. The comparison is literal, so "*.*;" does not accept
    // every extension.
    const qsizetype span = ext.size() + 2; // "*" + extension + ";"
    for (qsizetype i = 0; i + span <= filter.size(); ++i) {
        if (filter[i] == u'*' && filter[i + span - 1] == u';' &&
            EqualsIgnoringCase(filter.sliced(i + 1, ext.size()), ext))
            return true;
    }
    return false;
}

bool FileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// ---------------------------------------------------------------------------
// Folder walk

class TBRKFindState {
public:
    TBRKFindState(const QString &folder, int kinds, const QString *extFilter)
        : Kinds(kinds), HasFilter(extFilter != nullptr), Filter(extFilter ? *extFilter : QString()),
          // Without QDir::System the iterator leaves out devices, pipes, sockets
          // and broken links; Hidden keeps dot-files, which are ordinary entries.
          // Only this one folder is listed, so link cycles cannot trap the walk.
          Iterator(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
    {
    }

    int Kinds;
    // Kept apart from the text because no filter accepts every file, while an empty filter accepts
    // none.
    bool HasFilter;
    QString Filter;
    QDirIterator Iterator;
};

namespace {

bool Accepts(const TBRKFindState &state, const QFileInfo &entry)
{
    // Folders are judged by kind alone; the extension filter applies to files only.
    if (entry.isDir())
        return (state.Kinds & fkFolder) != 0;
    if (!entry.isFile() || (state.Kinds & fkFile) == 0)
        return false;
    return !state.HasFilter || FileExtInFilter(state.Filter, PathGetFileExt(entry.fileName()));
}

} // namespace

bool FindFirstEntry(const QString &folder, int kinds, const QString *extFilter, TBRKFindFileInfo &info)
{
    info = TBRKFindFileInfo();
    info.Folder = folder;
    if (!folder.isEmpty() && folder.back() != u'/' && folder.back() != u'\\')
        info.Folder += u'/';
    QString walked = info.Folder;
    // The iterator gets the folder without its closing delimiter, "/a/" as "/a", but the root "/"
    // must stay whole or it would become empty and be rejected below.
    if (walked.size() > 1)
        walked.chop(1);
    if (walked.isEmpty() || !QFileInfo(walked).isDir())
        return false;
    info.State = std::make_shared<TBRKFindState>(walked, kinds, extFilter);
    return FindNextEntry(info);
}

bool FindNextEntry(TBRKFindFileInfo &info)
{
    if (!info.State)
        return false;
    QDirIterator &iterator = info.State->Iterator;
    while (iterator.hasNext()) {
        iterator.next();
        const QFileInfo entry = iterator.fileInfo();
        if (Accepts(*info.State, entry)) {
            info.Name = entry.fileName();
            info.IsFolder = entry.isDir();
            return true;
        }
    }
    // Dropping the state frees the iterator and makes further calls return false at once; Folder
    // keeps its value.
    info.State.reset();
    info.Name.clear();
    info.IsFolder = false;
    return false;
}
