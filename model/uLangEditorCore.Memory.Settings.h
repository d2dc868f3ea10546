#pragma once
// Which memory the window uses: the translator's own file or the team's
// memory on a PostgreSQL server, as the section "Memory" of the editor's
// settings file keeps it.
//
// - Keys: "Engine" ("team" for the server by its host, "service" for the
//   server an entry of the libpq service file names; anything else, or
//   none, is the local file), "Host", "Port", "Database", "User", "Service".
// - No password is ever read or written: libpq takes it from ~/.pgpass or
//   the service file. A "Password" key someone put into the section is
//   removed when the section is written.

#include <QString>

class TBRKIniFile;

struct TLangEditorMemorySettings {
    bool Team = false;
    bool ByService = false; // the team server by Service, not by Host...User
    QString Host;
    int Port = 0; // 0: the server's default
    QString Database;
    QString User;
    QString Service;

    friend bool operator==(const TLangEditorMemorySettings &, const TLangEditorMemorySettings &) = default;
};

TLangEditorMemorySettings ReadMemorySettings(TBRKIniFile &doc);
void WriteMemorySettings(TBRKIniFile &doc, const TLangEditorMemorySettings &settings);

// The location TLangEditorMemory opens: the default file, or the team
// server's address.
QString MemoryLocationOf(const TLangEditorMemorySettings &settings);
