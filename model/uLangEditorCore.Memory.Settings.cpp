/*
 * Turns the "Memory" section of the settings file into a TLangEditorMemorySettings and back, and
 * turns those settings into the location the memory opens. The engine word and the two flags Team
 * and ByService stand for each other, so reading and writing must agree on them.
 */
#include "uLangEditorCore.Memory.Settings.h"

#include "BRK.FileFormats.INI.h"
#include "uLangEditorCore.Memory.Postgres.h"
#include "uLangEditorCore.Memory.h"

namespace {

constexpr char16_t kSection[] = u"Memory";

} // namespace

TLangEditorMemorySettings ReadMemorySettings(TBRKIniFile &doc)
{
    TLangEditorMemorySettings settings;
    const QString engine = doc.ReadString(kSection, u"Engine", QString());
    // "service" sets both flags, so settings read here have ByService only together with Team.
    settings.Team = engine == u"team" || engine == u"service";
    settings.ByService = engine == u"service";
    settings.Host = doc.ReadString(kSection, u"Host", QString());
    const int port = doc.ReadInteger(kSection, u"Port", 0);
    // A port outside 1 to 65535, such as 70000, is read as 0, the default.
    settings.Port = port > 0 && port <= 65535 ? port : 0;
    settings.Database = doc.ReadString(kSection, u"Database", QString());
    settings.User = doc.ReadString(kSection, u"User", QString());
    settings.Service = doc.ReadString(kSection, u"Service", QString());
    return settings;
}

void WriteMemorySettings(TBRKIniFile &doc, const TLangEditorMemorySettings &settings)
{
    // Written anew, so that nothing else (a password above all) stays in it.
    doc.DeleteSection(kSection);
    // Team is tested first: without it "local" is written even if ByService is set. The server's
    // values below are written in either case, so switching to the local file keeps them.
    doc.WriteString(kSection, u"Engine",
                    !settings.Team       ? QStringLiteral("local")
                    : settings.ByService ? QStringLiteral("service")
                                         : QStringLiteral("team"));
    doc.WriteString(kSection, u"Host", settings.Host);
    doc.WriteInteger(kSection, u"Port", settings.Port);
    doc.WriteString(kSection, u"Database", settings.Database);
    doc.WriteString(kSection, u"User", settings.User);
    doc.WriteString(kSection, u"Service", settings.Service);
}

QString MemoryLocationOf(const TLangEditorMemorySettings &settings)
{
    if (!settings.Team)
        return TLangEditorMemory::DefaultFile();
    TMemoryServerAddress address;
    // Host, port, database and user may still be filled in here; they are left out of the address.
    if (settings.ByService) {
        address.Service = settings.Service;
        return address.Text();
    }
    address.Host = settings.Host;
    address.Port = settings.Port;
    address.Database = settings.Database;
    address.User = settings.User;
    return address.Text();
}
