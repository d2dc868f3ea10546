// Child program of the interrupted-save tests: saves a large document the
// way the editor does and can be made to die in the middle of it.
//
//   oblu_crash_writer lng <file> <lines> <seed> [<limit>]
//     saves a localization of <lines> entries with the desktop format's
//     Export (canonical order, UTF-16LE);
//   oblu_crash_writer xml <file> <lines> <seed> [<limit>]
//     the same as an Android strings.xml with the Android format's Export;
//   oblu_crash_writer settings <file> <lines> <seed> [<limit>]
//     opens the settings document on <file> with AutoSave, rewrites it the
//     way the window's close does (plus <lines> remembered folders) and lets
//     the destruction save it through UpdateFile.
//
// With <limit>, the process may write at most that many bytes to any file
// (RLIMIT_FSIZE): the write that crosses it kills the process with SIGXFSZ,
// exactly there. The parent also kills it with SIGKILL at a moment of its
// choosing. Exit code 0 and "saved" on stdout when the save completed.
//
// Environment:
//   OBLU_CRASH_AT=<step>  the process kills itself (SIGKILL) right after that
//                         step of the file streams' save (see
//                         BRKSetSaveStepHookForTesting), so a test stops a
//                         save at a named point instead of a lucky moment;
//   OBLU_CRASH_UID=<uid>  run as that user and its group (the parent is root
//                         and needs a user who cannot write a folder).
#include "BRK.FileFormats.INI.h"
#include "BRK.Platform.CodePages.h"
#include "BRK.Platform.Locales.h"
#include "BRK.Utils.FileSystem.h"
#include "BRK.Utils.Stream.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include <QCoreApplication>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Deterministic, varied values: the same seed always gives the same bytes.
QString Value(qint64 seed, qint64 line)
{
    return QStringLiteral("Text %1 of run %2 \u00E4\u00F6\u00FC \u4E2D\u6587 %3")
        .arg(line)
        .arg(seed)
        .arg(QString(int(line % 40), QChar(u'a' + int((seed + line) % 26))));
}

void SaveLocalization(const QString &fileName, qint64 lines, qint64 seed)
{
    TLangIniFile doc;
    doc.WriteString(u"File", u"Name", QStringLiteral("Deutsch"));
    doc.WriteString(u"File", u"Author", QStringLiteral("Run %1").arg(seed));
    doc.WriteInteger(u"File", u"LangId", 1031);
    doc.WriteInteger(u"File", u"VersionId", 6000);
    for (qint64 i = 0; i < lines; ++i)
        doc.WriteString(QStringLiteral("Section%1").arg(i % 50), QStringLiteral("Key%1").arg(i),
                        Value(seed, i));
    TLocalizationFormatWindows::Instance()->Export(doc, fileName);
}

void SaveAndroid(const QString &fileName, qint64 lines, qint64 seed)
{
    TLangIniFile doc;
    doc.WriteString(u"File", u"Name", QStringLiteral("Deutsch"));
    doc.WriteString(u"File", u"Author", QStringLiteral("Run %1").arg(seed));
    doc.WriteInteger(u"File", u"LangId", 1031);
    for (qint64 i = 0; i < lines; ++i)
        doc.WriteString(u"General", QStringLiteral("text_%1").arg(i), Value(seed, i));
    TLocalizationFormatAndroid::Instance()->Export(doc, fileName);
}

const char *g_crashAt = nullptr;

void CrashAtStep(const char *step)
{
    if (g_crashAt && std::strcmp(step, g_crashAt) == 0)
        std::raise(SIGKILL);
}

void SaveSettings(const QString &fileName, qint64 lines, qint64 seed)
{
    TBRKIniFile settings(fileName, true);
    QString folders;
    for (qint64 i = 0; i < lines; ++i)
        folders += QStringLiteral("Purpose%1=/home/translator/%2\r\n").arg(i).arg(Value(seed, i));
    settings.SetSectionText(u"FolderBrowser.MRU", folders);
    settings.DeleteSection(u"General");
    settings.WriteBool(u"General", u"ShowInvalidValuesOnly", seed % 2 == 0);
    settings.WriteString(u"General", u"DefaultLanguage", QStringLiteral("OBLU-English.lng"));
    settings.WriteString(u"General", u"LastPathImport", QString());
    settings.WriteString(u"General", u"LastPathOpen", QStringLiteral("/home/translator"));
    settings.WriteString(u"General", u"LastProject", QStringLiteral("/home/translator/Run %1.lng").arg(seed));
    // The destruction saves (AutoSave -> UpdateFile).
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s lng|xml|settings <file> <lines> <seed> [<limit>]\n", argv[0]);
        return 2;
    }
    BRKSetSystemAnsiCodePage(1252);
    BRKSetUserLocale(QStringLiteral("en_US"));
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString fileName = QString::fromLocal8Bit(argv[2]);
    const qint64 lines = std::atoll(argv[3]);
    const qint64 seed = std::atoll(argv[4]);
    if (argc > 5) {
        const rlim_t limit = rlim_t(std::atoll(argv[5]));
        const rlimit fileSize{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) {
            std::perror("setrlimit");
            return 2;
        }
    }
    if (const char *uid = std::getenv("OBLU_CRASH_UID")) {
        const auto id = static_cast<uid_t>(std::atol(uid));
        if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0) {
            std::perror("setuid");
            return 2;
        }
    }
    g_crashAt = std::getenv("OBLU_CRASH_AT");
    if (g_crashAt)
        BRKSetSaveStepHookForTesting(CrashAtStep);
    // Ready: the parent may start watching the folder now.
    std::printf("writing\n");
    std::fflush(stdout);
    try {
        if (mode == u"lng")
            SaveLocalization(fileName, lines, seed);
        else if (mode == u"xml")
            SaveAndroid(fileName, lines, seed);
        else if (mode == u"settings")
            SaveSettings(fileName, lines, seed);
        else
            return 2;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "save failed: %s\n", error.what());
        return 1;
    }
    std::printf("saved\n");
    return 0;
}
