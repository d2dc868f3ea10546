// The editor's settings file: an INI document in whatever encoding, read the
// way the window's start-up reads it, then written back the way its close
// writes it, saved and read again. Reading garbage gives defaults (never a
// fault); the column layout Table.ColumnsData is decoded as records of 7
// bytes (display position, sort direction, sort place int16 LE, visible,
// width uint16 LE) of which only complete ones count; what the close writes
// reads back unchanged.
//
// The window's own loader lives in the window code (ui/); this target drives
// the same document operations and the column record layout itself, so the
// foundation it rests on is what is fuzzed here.
#include "FuzzSupport.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.Stream.h"
#include "BRK.Utils.Strings.h"

#include <QtEndian>

#include <vector>

namespace {

struct TColumnLayout {
    quint8 Position = 0;
    quint8 SortDirection = 0xFF;
    qint16 SortPlace = -1;
    bool Visible = true;
    quint16 Width = 100;
};

constexpr qsizetype kColumnCount = 3;
constexpr qsizetype kRecordSize = 7;

std::vector<TColumnLayout> ReadColumns(TBRKIniFile &settings)
{
    std::vector<TColumnLayout> columns(kColumnCount);
    TBRKMemoryStream data;
    if (!settings.ReadBinary(u"UI", u"Table.ColumnsData", data))
        return columns;
    FUZZ_CHECK(data.Position() == 0, QStringLiteral("ReadBinary does not rewind"));
    const QByteArray &bytes = data.Bytes();
    for (qsizetype i = 0; i < kColumnCount && (i + 1) * kRecordSize <= bytes.size(); ++i) {
        const auto *record = reinterpret_cast<const uchar *>(bytes.constData() + i * kRecordSize);
        columns[size_t(i)].Position = record[0];
        columns[size_t(i)].SortDirection = record[1];
        columns[size_t(i)].SortPlace = qFromLittleEndian<qint16>(record + 2);
        columns[size_t(i)].Visible = record[4] != 0;
        columns[size_t(i)].Width = qFromLittleEndian<quint16>(record + 5);
    }
    return columns;
}

void WriteColumns(TBRKIniFile &settings, const std::vector<TColumnLayout> &columns)
{
    QByteArray bytes(kColumnCount * kRecordSize, '\0');
    for (qsizetype i = 0; i < kColumnCount; ++i) {
        auto *record = reinterpret_cast<uchar *>(bytes.data() + i * kRecordSize);
        record[0] = columns[size_t(i)].Position;
        record[1] = columns[size_t(i)].SortDirection;
        qToLittleEndian<qint16>(columns[size_t(i)].SortPlace, record + 2);
        record[4] = columns[size_t(i)].Visible ? 1 : 0;
        qToLittleEndian<quint16>(columns[size_t(i)].Width, record + 5);
    }
    TBRKMemoryStream data(bytes);
    settings.WriteBinary(u"UI", u"Table.ColumnsData", data);
}

struct TSettings {
    bool ShowInvalidOnly = false;
    QString DefaultLanguage, LastPathImport, LastPathOpen, LastProject;
    QString FolderBrowser, FolderBrowserMru;
    QRect WindowRect;
    std::vector<TColumnLayout> Columns;
};

TSettings Read(TBRKIniFile &settings)
{
    TSettings s;
    s.FolderBrowserMru = settings.ReadSectionText(u"FolderBrowser.MRU");
    s.FolderBrowser = settings.ReadSectionText(u"FolderBrowser");
    settings.ReadRect(u"FolderBrowser", u"WindowRect", s.WindowRect);
    settings.ReadBool(u"FolderBrowser", u"WindowMaximized", false);
    s.Columns = ReadColumns(settings);
    s.ShowInvalidOnly = settings.ReadBool(u"General", u"ShowInvalidValuesOnly", false);
    s.LastPathImport = settings.ReadString(u"General", u"LastPathImport", QString());
    s.LastPathOpen = settings.ReadString(u"General", u"LastPathOpen", QString());
    s.LastProject = settings.ReadString(u"General", u"LastProject", QString());
    s.DefaultLanguage = settings.ReadString(u"General", u"DefaultLanguage", QString());
    return s;
}

void Write(TBRKIniFile &settings, const TSettings &s)
{
    settings.SetSectionText(u"FolderBrowser", s.FolderBrowser);
    settings.SetSectionText(u"FolderBrowser.MRU", s.FolderBrowserMru);
    settings.DeleteSection(u"General");
    settings.WriteBool(u"General", u"ShowInvalidValuesOnly", s.ShowInvalidOnly);
    settings.WriteString(u"General", u"DefaultLanguage", s.DefaultLanguage);
    settings.WriteString(u"General", u"LastPathImport", s.LastPathImport);
    settings.WriteString(u"General", u"LastPathOpen", s.LastPathOpen);
    if (!s.LastProject.isEmpty())
        settings.WriteString(u"General", u"LastProject", s.LastProject);
    WriteColumns(settings, s.Columns);
}

bool SameColumns(const std::vector<TColumnLayout> &a, const std::vector<TColumnLayout> &b)
{
    for (size_t i = 0; i < size_t(kColumnCount); ++i)
        if (a[i].Position != b[i].Position || a[i].SortDirection != b[i].SortDirection ||
            a[i].SortPlace != b[i].SortPlace || a[i].Visible != b[i].Visible || a[i].Width != b[i].Width)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Init();
    TBRKIniFile settings;
    TBRKMemoryStream in(Fuzz::Bytes(data, size));
    settings.LoadFromStream(in);
    const TSettings first = Read(settings);

    Write(settings, first);
    TBRKMemoryStream out;
    settings.SaveToStream(out, settings.Encoding());
    out.SetPosition(0);
    TBRKIniFile reloaded;
    reloaded.LoadFromStream(out);
    const TSettings second = Read(reloaded);

    FUZZ_CHECK(SameColumns(first.Columns, second.Columns), QStringLiteral("column layout changed"));
    FUZZ_CHECK(second.ShowInvalidOnly == first.ShowInvalidOnly, QStringLiteral("ShowInvalidValuesOnly"));
    // Values a code page cannot hold may change in a settings file that was
    // read in one; in the UTF encodings everything but lone surrogates stays.
    const int codePage = settings.Encoding() ? settings.Encoding()->CodePage() : 1200;
    if (codePage == 1200 || codePage == 1201) {
        FUZZ_CHECK(second.DefaultLanguage == first.DefaultLanguage, Fuzz::Show(second.DefaultLanguage));
        FUZZ_CHECK(second.LastPathImport == first.LastPathImport, Fuzz::Show(second.LastPathImport));
        FUZZ_CHECK(second.LastPathOpen == first.LastPathOpen, Fuzz::Show(second.LastPathOpen));
        FUZZ_CHECK(second.LastProject == first.LastProject, Fuzz::Show(second.LastProject));
    }
    return 0;
}
