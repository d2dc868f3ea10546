// The project's settings of the quality checks (oblu-checks.ini) and the
// exemptions of single entries.
#include "uLangEditorCore.Checks.Config.h"

#include "BRK.Classes.StringList.h"
#include "BRK.Exceptions.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.Strings.Encodings.h"
#include "uLangEditorFormats.Android.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

const QString TLangEditorCheckConfig::FileName = QStringLiteral("oblu-checks.ini");

namespace {

const QString kChecks = QStringLiteral("Checks");
const QString kKept = QStringLiteral("Kept");
const QString kIgnore = QStringLiteral("Ignore");

QString EntryName(QStringView section, QStringView key)
{
    return (section.toString() + u'\\' + key.toString()).toCaseFolded();
}

// Reads the file as UTF-8 whatever the system's code page: the words a
// project keeps are often not ASCII.
void LoadUtf8(TBRKIniFile &doc, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EBRKError(QCoreApplication::translate("TLangEditorCheckConfig", "Cannot read \"%1\": %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    doc.LoadFromText(text);
}

// A value without the comment after it ("spelling   ; asked for by QA").
QString ValueOf(TBRKIniFile &doc, QStringView section, QStringView key)
{
    QString value = doc.ReadString(section, key, {});
    for (qsizetype i = 1; i < value.size(); ++i) {
        if (value[i] == u';' && value[i - 1].isSpace()) {
            value.truncate(i);
            break;
        }
    }
    return value.trimmed();
}

QStringList IdsOf(TBRKIniFile &doc, QStringView section, QStringView key, QStringList &unknown)
{
    const QStringList ids = TLangEditorChecks::ParseIds(ValueOf(doc, section, key));
    unknown += TLangEditorCheckSelection::Unknown(ids);
    return ids;
}

} // namespace

QString TLangEditorCheckConfig::Find(const QString &languageFile)
{
    QDir dir = languageFile.isEmpty() ? QDir::current() : QFileInfo(languageFile).absoluteDir();
    for (;;) {
        const QString candidate = dir.filePath(FileName);
        if (QFileInfo(candidate).isFile())
            return candidate;
        if (!dir.cdUp())
            return {};
    }
}

TLangEditorCheckConfig TLangEditorCheckConfig::Load(const QString &settingsFile)
{
    TLangEditorCheckConfig config;
    if (settingsFile.isEmpty())
        return config;
    config.m_file = settingsFile;
    TBRKIniFile doc;
    LoadUtf8(doc, settingsFile);
    config.m_selection.Enable(IdsOf(doc, kChecks, u"Enable", config.m_unknown));
    config.m_selection.Disable(IdsOf(doc, kChecks, u"Disable", config.m_unknown));
    for (const QString &word : ValueOf(doc, kKept, u"Words").split(u',', Qt::SkipEmptyParts)) {
        if (!word.trimmed().isEmpty())
            config.m_keptWords.append(word.trimmed());
    }
    doc.EnumKeys(kIgnore, [&](const QString &entry) {
        config.m_ignored[entry.toCaseFolded()] = IdsOf(doc, kIgnore, entry, config.m_unknown);
    });
    config.m_unknown.removeDuplicates();
    return config;
}

QStringList TLangEditorCheckConfig::Ignored(QStringView section, QStringView key, TBRKIniFile *localization,
                                            TBRKIniFile *tmpl) const
{
    QStringList ids = m_ignored.value(EntryName(section, key));
    for (TBRKIniFile *doc : {localization, tmpl}) {
        if (doc && doc->GetSection(AndroidResources::MetaSection, false)) {
            const QString attribute = AndroidResources::Attribute(*doc, key, u"tools:ignore");
            if (!attribute.isEmpty())
                ids += TLangEditorChecks::ParseIds(attribute);
        }
    }
    return ids;
}

void TLangEditorCheckConfig::AddIgnored(const QString &languageFile, const QString &section,
                                        const QString &key, const QString &id)
{
    if (m_file.isEmpty()) {
        m_file = QFileInfo(languageFile).absoluteDir().filePath(FileName);
    }
    TBRKIniFile doc;
    if (QFileInfo::exists(m_file))
        LoadUtf8(doc, m_file);
    const QString entry = section + u'\\' + key;
    QStringList ids = TLangEditorChecks::ParseIds(ValueOf(doc, kIgnore, entry));
    if (!ids.contains(id))
        ids.append(id);
    doc.WriteString(kIgnore, entry, ids.join(QStringLiteral(", ")));
    if (!doc.SaveToFile(m_file, TBRKEncoding::UTF8())) {
        throw EBRKError(QCoreApplication::translate("TLangEditorCheckConfig", "Cannot write \"%1\"")
                            .arg(QDir::toNativeSeparators(m_file)));
    }
    m_ignored[EntryName(section, key)] = ids;
}
