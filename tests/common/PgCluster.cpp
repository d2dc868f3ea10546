/*
 * Runs one throwaway PostgreSQL server for the whole test process and hands out databases on it.
 * The first call of Shared runs Setup, which finds the server's programs, makes the folder and
 * then goes through initdb and Start. The programs are started through Run, which depends on m_bin
 * and m_asNobody, so Setup fills both before its first use. NewDatabase, Kill and Start work on
 * the folder Setup made.
 */
#include "PgCluster.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace TestSupport {

namespace {

std::unique_ptr<TPgCluster> &SharedCluster()
{
    static std::unique_ptr<TPgCluster> cluster;
    return cluster;
}

// The folder of initdb, pg_ctl and createdb: where the pg_ctl on the PATH
// really lies (a link to it may stand alone), else the newest of
// Debian's /usr/lib/postgresql/<version>/bin.
QString ServerBinaries()
{
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("pg_ctl"));
    if (!onPath.isEmpty())
        return QFileInfo(QFileInfo(onPath).canonicalFilePath()).absolutePath();
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as numbers, so 16 comes before 9, which text order would turn round. A folder whose
    // name is no number counts as 0 and goes last.
    std::sort(found.begin(), found.end(),
              [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &version : found) {
        const QString bin = versions.filePath(version + QStringLiteral("/bin"));
        if (QFileInfo::exists(bin + QStringLiteral("/pg_ctl")) &&
            QFileInfo::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    return {};
}

} // namespace

// Setup is tried once per process. After a failure the stored reason answers each later call, so
// tests can skip without repeating the wait; after success the reason stays empty.
TPgCluster *TPgCluster::Shared(QString *whyNot)
{
    static bool tried = false;
    static QString reason;
    if (!tried) {
        tried = true;
        std::unique_ptr<TPgCluster> cluster(new TPgCluster);
        if (cluster->Setup(&reason)) {
            SharedCluster() = std::move(cluster);
            // While the application object still stands: QProcess needs it.
            qAddPostRoutine([] { SharedCluster().reset(); });
        }
    }
    if (whyNot)
        *whyNot = reason;
    return SharedCluster().get();
}

// True only when the program ended within two minutes (120000 ms), did not crash and returned 0;
// one that cannot be started counts as failed too. Its output and error text come back together,
// also on failure, for the callers' messages.
bool TPgCluster::Run(const QString &program, const QStringList &arguments, QString *output) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The server's own programs run as the owner of its files; createdb is
    // a client like the tests and connects as the user "oblu" whoever runs it.
    if (m_asNobody && program != QStringLiteral("createdb"))
        process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("nobody"),
                                                             QStringLiteral("--"), m_bin + u'/' + program} +
                                                     arguments);
    else
        process.start(m_bin + u'/' + program, arguments);
    const bool finished = process.waitForFinished(120000);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool TPgCluster::Setup(QString *whyNot)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        *whyNot = QStringLiteral("Qt's PostgreSQL driver QPSQL is not installed (libqt6sql6-psql)");
        return false;
    }
    m_bin = ServerBinaries();
    if (m_bin.isEmpty()) {
        *whyNot = QStringLiteral("the PostgreSQL server binaries (initdb, pg_ctl) are not installed");
        return false;
    }
    // The server refuses to run as root; the cluster's folder then belongs
    // to nobody.
    m_asNobody = geteuid() == 0;
    QByteArray folder = QDir::tempPath().toLocal8Bit() + "/oblu-pg-XXXXXX";
    // mkdtemp replaces the X's in place, so from here on the bytes hold the real folder name. The
    // folder is open to its owner only, so as root it must pass to nobody before initdb runs under
    // that user.
    if (!mkdtemp(folder.data())) {
        *whyNot = QStringLiteral("no temporary folder for the cluster");
        return false;
    }
    m_folder = QString::fromLocal8Bit(folder);
    m_data = m_folder + QStringLiteral("/data");
    if (m_asNobody) {
        const passwd *nobody = getpwnam("nobody");
        if (!nobody || chown(folder.constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
            *whyNot = QStringLiteral("running as root, and the user nobody cannot own the cluster's folder");
            return false;
        }
    }
    QString output;
    // No locale and UTF8 keep sorting and encoding the same on each machine.
    if (!Run(QStringLiteral("initdb"),
             {QStringLiteral("-D"), m_data, QStringLiteral("-U"), QStringLiteral("oblu"),
              QStringLiteral("--auth=trust"), QStringLiteral("--no-locale"),
              QStringLiteral("--encoding=UTF8"), QStringLiteral("--no-sync")},
             &output)) {
        *whyNot = QStringLiteral("initdb failed: ") + output;
        return false;
    }
    if (!Start()) {
        *whyNot = QStringLiteral("the test server did not start; see ") + m_folder + QStringLiteral("/log");
        return false;
    }
    return true;
}

// The -w option waits until the server takes connections, so a caller can connect as soon as this
// returns true.
bool TPgCluster::Start()
{
    // A socket in the cluster's own folder and no TCP port: nothing else on
    // the machine can reach it or collide with it. fsync off: the data is
    // thrown away.
    return Run(QStringLiteral("pg_ctl"),
               {QStringLiteral("-D"), m_data, QStringLiteral("-l"), m_folder + QStringLiteral("/log"),
                QStringLiteral("-w"), QStringLiteral("-o"),
                QStringLiteral("-c listen_addresses='' -c unix_socket_directories='%1' -c fsync=off -c "
                               "max_connections=60")
                    .arg(m_folder),
                QStringLiteral("start")});
}

// An immediate stop skips the closing checkpoint, so the next Start has to recover from the
// write-ahead log. The data folder stays, and -w waits for the end so that Start can follow
// directly.
bool TPgCluster::Kill()
{
    return Run(QStringLiteral("pg_ctl"),
               {QStringLiteral("-D"), m_data, QStringLiteral("-m"), QStringLiteral("immediate"),
                QStringLiteral("-w"), QStringLiteral("stop")});
}

QString TPgCluster::NewDatabase(QString *whyNot)
{
    const QString name = QStringLiteral("memory_%1").arg(++m_databases);
    QString output;
    if (!Run(QStringLiteral("createdb"),
             {QStringLiteral("-h"), m_folder, QStringLiteral("-U"), QStringLiteral("oblu"), name}, &output)) {
        if (whyNot)
            *whyNot = output;
        return {};
    }
    // The socket folder stands where a host name would, so its slashes are encoded: /tmp/x becomes
    // %2Ftmp%2Fx. Both values go into one arg call because a second, chained call would take the
    // %2 of %2F for its own placeholder.
    return QStringLiteral("postgresql://oblu@%1/%2")
        .arg(QString::fromUtf8(QUrl::toPercentEncoding(m_folder)), name);
}

TPgCluster::~TPgCluster()
{
    Run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_data, QStringLiteral("-m"),
                                   QStringLiteral("immediate"), QStringLiteral("stop")});
    QDir(m_folder).removeRecursively();
}

} // namespace TestSupport
