#pragma once
// A throwaway PostgreSQL server for the tests of the team memory: initdb
// into a temporary folder, the server on a Unix socket in that folder only
// (no TCP port), trust for its one user "oblu". Run as the current user; as
// root (which the server refuses), through the user "nobody". Started on
// first use, stopped and removed when the test program ends.

#include <QString>

namespace TestSupport {

class TPgCluster {
public:
    // The cluster of this test program, or null when it cannot run here;
    // `whyNot` then says why (no server binaries, no QPSQL driver, ...), for
    // a skip message.
    static TPgCluster *Shared(QString *whyNot);

    // A new empty database; the memory address of it (empty, with the
    // reason, when it cannot be made).
    QString NewDatabase(QString *whyNot = nullptr);
    // Kills the server at once, as a crash or a power cut would, and starts
    // it again.
    bool Kill();
    bool Start();

    QString SocketFolder() const { return m_folder; }

    ~TPgCluster();

private:
    TPgCluster() = default;
    bool Run(const QString &program, const QStringList &arguments, QString *output = nullptr) const;
    bool Setup(QString *whyNot);

    QString m_bin;
    QString m_folder;
    QString m_data;
    bool m_asNobody = false;
    int m_databases = 0;
};

} // namespace TestSupport
