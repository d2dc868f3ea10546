#pragma once
// The team's translation memory on a PostgreSQL server (Qt SQL's QPSQL
// driver). Every editor and every pipeline of a team points at the same
// database; the memory's tables (oblu_memory_*) are made and upgraded by the
// program, recorded in a version table.
//
// - An address is "postgresql://[user@]host[:port][/database]" (host may be
//   a socket folder, percent-encoded or as "?host=/path"), or
//   "service=NAME" for an entry of the user's libpq service file. A
//   password is never part of it: libpq takes it from ~/.pgpass or the
//   service file, so that no settings file, command line or log holds it.
// - Exact lookups go through an index on (language, hash of the normalised
//   text); fuzzy ones choose their candidates from a table of search keys of
//   each language's texts (their words, and pieces of the words of short
//   texts), which the program's own similarity then ranks, as on SQLite.
// - Feeds of many editors at once: a file's units are replaced under a lock
//   of that file (so two feeds of one file leave one copy), a unit's uses
//   are counted in its row by upserts (so no use is lost).
// - A connection that breaks makes the call fail with the reason; the
//   memory is then Unreachable and connects again at its next call.

#include "uLangEditorCore.Memory.h"

#include <memory>

class QSqlDatabase;
class TLangEditorMemoryEngine;

// Whether a memory's location names a server rather than a file.
bool IsMemoryServerAddress(const QString &location);

struct TMemoryServerAddress {
    QString Host; // a name, an address or a socket folder; empty: libpq's default
    int Port = 0; // 0: the default
    QString Database;
    QString User;
    QString Service;
    QString Error; // why the text is no usable address; empty when it is

    // The address as the settings and the command line write it.
    QString Text() const;
};

TMemoryServerAddress ParseMemoryServerAddress(const QString &location);

// A QPSQL connection named `connection` to the server of an address, set up
// but not opened (the caller opens it and removes it by its name), so that
// everything kept on the team's server connects alike. Invalid, with the
// reason in `error`, when the address is no usable one or Qt's driver is
// missing.
QSqlDatabase AddMemoryServerConnection(const TMemoryServerAddress &address, const QString &connection,
                                       QString *error);

std::unique_ptr<TLangEditorMemoryEngine> MakePostgresMemoryEngine(const QString &location,
                                                                  TLangEditorMemoryCreation creation);
