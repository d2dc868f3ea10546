// The settings file's rules without the window: where it lives, how its keys
// map onto TLangEditorSettings and how the column layout is packed.

#include "uLangEditorSettings.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.FileSystem.h"
#include "BRK.Utils.Stream.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <numeric>

namespace Keys = LangEditorSettingsKeys;

namespace {

constexpr qsizetype kColumnRecordSize = 7;

quint8 ClampByte(int value)
{
    return quint8(std::clamp(value, 0, 0xFF));
}

} // namespace

// --- Column layout ------------------------------------------------------------

QByteArray EncodeColumnsData(const QList<TLangEditorColumnLayout> &columns)
{
    QByteArray data;
    data.reserve(columns.size() * kColumnRecordSize);
    for (const TLangEditorColumnLayout &column : columns) {
        data.append(char(ClampByte(column.Position)));
        // Not sorting is FF, whatever the direction would have been.
        data.append(char(column.SortDirection < 0 ? 0xFF : ClampByte(column.SortDirection)));
        const auto place = quint16(qint16(std::clamp(column.SortPlace, -32768, 32767)));
        data.append(char(place & 0xFF));
        data.append(char(place >> 8));
        data.append(char(column.Visible ? 1 : 0));
        const auto width = quint16(std::clamp(column.Width, 0, 0xFFFF));
        data.append(char(width & 0xFF));
        data.append(char(width >> 8));
    }
    return data;
}

QList<TLangEditorColumnLayout> DecodeColumnsData(QByteArrayView data)
{
    QList<TLangEditorColumnLayout> columns;
    const auto byte = [&](qsizetype at) { return quint8(data[at]); };
    for (qsizetype at = 0; at + kColumnRecordSize <= data.size(); at += kColumnRecordSize) {
        TLangEditorColumnLayout column;
        column.Position = byte(at);
        column.SortDirection = byte(at + 1) == 0xFF ? -1 : byte(at + 1);
        column.SortPlace = qint16(quint16(byte(at + 2) | (byte(at + 3) << 8)));
        column.Visible = byte(at + 4) != 0;
        column.Width = byte(at + 5) | (byte(at + 6) << 8);
        columns.append(column);
    }
    return columns;
}

QList<int> ColumnDisplayOrder(const QList<TLangEditorColumnLayout> &records, int columnCount)
{
    QList<int> order(std::max(columnCount, 0));
    std::iota(order.begin(), order.end(), 0);
    const auto position = [&](int column) {
        if (column < records.size() && records[column].Position < columnCount)
            return records[column].Position;
        return column;
    };
    // A stable order by position: two columns claiming one place keep their
    // column order, so a damaged record can never lose a column.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return position(a) < position(b); });
    return order;
}

// --- Reading and writing ---------------------------------------------------------

void ReadEditorSettings(TBRKIniFile &doc, TLangEditorSettings &settings)
{
    settings.FolderBrowserMruText = doc.ReadSectionText(Keys::FolderBrowserMru);
    settings.FolderBrowserText = doc.ReadSectionText(Keys::FolderBrowser);

    TBRKMemoryStream columns;
    settings.HasColumns = doc.ReadBinary(Keys::UI, Keys::ColumnsData, columns);
    settings.Columns =
        settings.HasColumns ? DecodeColumnsData(columns.Bytes()) : QList<TLangEditorColumnLayout>();

    settings.ShowInvalidValuesOnly = doc.ReadBool(Keys::General, Keys::ShowInvalidValuesOnly, false);
    settings.LastPathImport = doc.ReadString(Keys::General, Keys::LastPathImport, QString());
    settings.LastPathOpen = doc.ReadString(Keys::General, Keys::LastPathOpen, QString());
    settings.LastProject = doc.ReadString(Keys::General, Keys::LastProject, QString());
    settings.DefaultLanguage = doc.ReadString(Keys::General, Keys::DefaultLanguage, QString());
}

void WriteEditorSettings(TBRKIniFile &doc, const TLangEditorSettings &settings)
{
    // An empty text leaves the section without lines, and such a section is
    // not written.
    doc.SetSectionText(Keys::FolderBrowser, settings.FolderBrowserText);
    doc.SetSectionText(Keys::FolderBrowserMru, settings.FolderBrowserMruText);

    // Rewritten as a whole: a key not written now disappears, so a run whose
    // document was never saved forgets the last project.
    doc.DeleteSection(Keys::General);
    doc.WriteBool(Keys::General, Keys::ShowInvalidValuesOnly, settings.ShowInvalidValuesOnly);
    doc.WriteString(Keys::General, Keys::DefaultLanguage, settings.DefaultLanguage);
    doc.WriteString(Keys::General, Keys::LastPathImport, settings.LastPathImport);
    doc.WriteString(Keys::General, Keys::LastPathOpen, settings.LastPathOpen);
    if (!settings.LastProject.isEmpty())
        doc.WriteString(Keys::General, Keys::LastProject, settings.LastProject);

    TBRKMemoryStream columns(EncodeColumnsData(settings.Columns));
    doc.WriteBinary(Keys::UI, Keys::ColumnsData, columns);
}

// --- Where the file lives ------------------------------------------------------------

namespace {

QString &SettingsFileForTesting()
{
    static QString fileName;
    return fileName;
}

} // namespace

QString ChooseEditorSettingsFile(const QString &executablePath,
                                 const std::function<bool(const QString &folder)> &portableFolder,
                                 const QString &configFolder)
{
    QString besideExecutable = PathChangeFileExt(executablePath, u".ini");
    const QString folder = PathGetFilePath(besideExecutable);
    if (!portableFolder || portableFolder(folder))
        return besideExecutable;
    QString target = configFolder;
    if (!target.isEmpty() && !target.endsWith(u'/') && !target.endsWith(u'\\'))
        target += u'/';
    return target + PathGetFileName(besideExecutable);
}

bool IsPortableProgramFolder(const QString &folder)
{
    // The settings are written by a safe save, which puts a temporary file
    // beside the target: the folder itself must be writable, not only the
    // file. Being writable alone is not enough: the system's program folder
    // is writable for root, and a file left there outlives the package.
    QString dataFolder = folder;
    if (!dataFolder.endsWith(u'/') && !dataFolder.endsWith(u'\\'))
        dataFolder += u'/';
    dataFolder += QStringLiteral("Data");
    return QFileInfo(folder).isWritable() && QFileInfo(dataFolder).isDir();
}

QString EditorSettingsConfigFolder()
{
    // The user's configuration home ($XDG_CONFIG_HOME, else ~/.config).
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/oblu-lang-editor/");
}

QString EditorSettingsFileName()
{
    if (!SettingsFileForTesting().isEmpty())
        return SettingsFileForTesting();
    return ChooseEditorSettingsFile(PathModuleFileName(), IsPortableProgramFolder,
                                    EditorSettingsConfigFolder());
}

void SetEditorSettingsFileForTesting(const QString &fileName)
{
    SettingsFileForTesting() = fileName;
}
