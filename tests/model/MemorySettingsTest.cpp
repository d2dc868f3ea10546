// The window's choice of memory as the settings file keeps it: each of the
// three choices read back as written, the fields of the others kept.
#include "uLangEditorCore.Memory.Settings.h"

#include "BRK.FileFormats.INI.h"
#include "TestSupport.h"
#include "uLangEditorCore.Memory.h"

#include <gtest/gtest.h>

TEST(MemorySettings, EachChoiceIsReadBackAsWrittenAndGivesItsLocation)
{
    // Every connection field is filled before the loop, so the local case too writes and reads
    // back a host, port 6543 and a service name it has no use for.
    TLangEditorMemorySettings fields;
    fields.Host = QStringLiteral("db.example.org");
    fields.Port = 6543;
    fields.Database = QStringLiteral("oblu_memory");
    fields.User = QStringLiteral("anna");
    fields.Service = QStringLiteral("oblu-team");
    struct TCase {
        const char *Name;
        bool Team;
        bool ByService;
        const char *Engine;
        QString Location;
    };
    // The team location is put together as user@host:port/database, while the service location
    // carries the service name alone.
    const TCase cases[] = {
        {"local file", false, false, "local", TLangEditorMemory::DefaultFile()},
        {"team server", true, false, "team",
         QStringLiteral("postgresql://anna@db.example.org:6543/oblu_memory")},
        {"service", true, true, "service", QStringLiteral("service=oblu-team")},
    };
    for (const TCase &c : cases) {
        TLangEditorMemorySettings settings = fields;
        settings.Team = c.Team;
        settings.ByService = c.ByService;
        // A new document for each case keeps a key written by the case before from answering this
        // one's reads.
        TBRKIniFile doc;
        WriteMemorySettings(doc, settings);
        // Checked apart from the round trip, which would still pass if writer and reader agreed on
        // another word; the empty default makes a missing key fail.
        EXPECT_EQ(doc.ReadString(u"Memory", u"Engine", QString()), QString::fromLatin1(c.Engine)) << c.Name;
        EXPECT_EQ(ReadMemorySettings(doc), settings) << c.Name;
        EXPECT_EQ(MemoryLocationOf(ReadMemorySettings(doc)), c.Location) << c.Name;
    }
}
