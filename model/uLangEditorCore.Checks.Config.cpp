// The project's settings of the quality checks (oblu-checks.ini) and the
// exemptions of single entries.
#include "uLangEditorCore.Checks.Config.h"
#include "uLangEditorCore.h"

#include "BRK.Classes.StringList.h"
#include "BRK.Exceptions.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.Strings.Encodings.h"
#include "uLangEditorFormats.Android.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Reads the project's quality check settings, answers which checks an entry is exempt from, and
// runs the checks for a window's entries. Reset comes first: it takes the two documents, empties
// the cache and loads the settings if the file found differs from the one read last. Findings and
// Warns then go through Compute, which joins selection, kept words and exemptions into one run;
// only Findings caches the result. Ignore writes an exemption to disk and drops the entry's cached
// findings, so the next Findings sees it.
const QString TLangEditorCheckConfig::FileName = QStringLiteral("oblu-checks.ini");

namespace {

const QString kChecks = QStringLiteral("Checks");
const QString kKept = QStringLiteral("Kept");
const QString kIgnore = QStringLiteral("Ignore");

// Makes the key shared by m_ignored and m_cache: "Common" and "OK" give "common\ok". Load folds
// the file's keys in the same way, so a change here alone would leave its exemptions unfound.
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

// Where the comment after a value starts ("spelling   ; asked for by QA"):
// a ";" after white space; the value's size when it has none.
qsizetype CommentAt(const QString &value)
{
    // Starting at 1 gives each ";" a character before it to test. In "all ; url" the ";" at 4
    // follows a blank, so 4 is returned; in "a;b" it follows a letter, so the result is the size,
    // 3.
    for (qsizetype i = 1; i < value.size(); ++i) {
        if (value[i] == u';' && value[i - 1].isSpace())
            return i;
    }
    return value.size();
}

// A value without the comment after it.
QString ValueOf(TBRKIniFile &doc, QStringView section, QStringView key)
{
    const QString value = doc.ReadString(section, key, {});
    return value.first(CommentAt(value)).trimmed();
}

QStringList IdsOf(TBRKIniFile &doc, QStringView section, QStringView key, QStringList &unknown)
{
    QStringList ids = TLangEditorChecks::ParseIds(ValueOf(doc, section, key));
    unknown += TLangEditorCheckSelection::Unknown(ids);
    return ids;
}

} // namespace

QString TLangEditorCheckConfig::Find(const QString &languageFile)
{
    QDir dir = languageFile.isEmpty() ? QDir::current() : QFileInfo(languageFile).absoluteDir();
    for (;;) {
        QString candidate = dir.filePath(FileName);
        if (QFileInfo(candidate).isFile())
            return candidate;
        // cdUp fails at the root, which ends the search with an empty name; for a file in /a/b the
        // folders tried are /a/b, /a and /.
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
    config.m_enabled = IdsOf(doc, kChecks, u"Enable", config.m_unknown);
    // The selection starts from the checks on by default, and Disable is applied after Enable, so
    // it wins: "Enable=all" with "Disable=unchanged" leaves every check on but unchanged.
    config.m_selection.Enable(config.m_enabled);
    config.m_selection.Disable(IdsOf(doc, kChecks, u"Disable", config.m_unknown));
    // Split at commas alone, since ParseIds would cut "Google Drive" at its blank and put it in
    // lower case.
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
    // The empty test spares building a name for each entry when the file exempts none. Ids found
    // below are simply appended, repeats included, as Run only looks whether an id is among them.
    QStringList ids = m_ignored.isEmpty() ? QStringList() : m_ignored.value(EntryName(section, key));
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
    // Starts from what is on disk, so that the save carries the file's other sections along; a
    // file not there yet begins as an empty document.
    TBRKIniFile doc;
    if (QFileInfo::exists(m_file))
        LoadUtf8(doc, m_file);
    const QString entry = section + u'\\' + key;
    QStringList ids = TLangEditorChecks::ParseIds(ValueOf(doc, kIgnore, entry));
    if (!ids.contains(id))
        ids.append(id);
    // The translator's comment after the ids stays.
    const QString written = doc.ReadString(kIgnore, entry, {});
    const QString comment = written.sliced(CommentAt(written));
    // The blank before the comment is what lets CommentAt find it again. Adding numbers to
    // "unchanged   ; by QA" writes "unchanged, numbers ; by QA".
    doc.WriteString(kIgnore, entry,
                    ids.join(QStringLiteral(", ")) + (comment.isEmpty() ? QString() : u' ' + comment));
    if (!doc.SaveToFile(m_file, TBRKEncoding::UTF8())) {
        throw EBRKError(QCoreApplication::translate("TLangEditorCheckConfig", "Cannot write \"%1\"")
                            .arg(QDir::toNativeSeparators(m_file)));
    }
    // Set only after the save, so a failed write leaves the exemption out of memory too.
    m_ignored[EntryName(section, key)] = ids;
}

void TLangEditorEntryChecks::Reset(const QString &languageFile, TBRKIniFile &localization, TBRKIniFile &tmpl)
{
    m_languageFile = languageFile;
    m_localization = &localization;
    m_template = &tmpl;
    m_android = tmpl.GetSection(AndroidResources::MetaSection, false) != nullptr ||
                localization.GetSection(AndroidResources::MetaSection, false) != nullptr;
    m_language = TLangEditorChecks::DocumentLanguage(localization);
    // Emptied before the early return below, as the documents, the language or the format may be
    // new even when the settings are not.
    m_cache.clear();
    TStamp stamp;
    // Tells "read, no file found" from "not read", which both have an empty File and a Size of -1.
    // Without it, deleting a settings file that failed to load would leave its error standing.
    stamp.Read = true;
    stamp.File = languageFile.isEmpty() ? QString() : TLangEditorCheckConfig::Find(languageFile);
    if (!stamp.File.isEmpty()) {
        const QFileInfo info(stamp.File);
        stamp.Modified = info.lastModified();
        stamp.Size = info.size();
    }
    if (stamp == m_read)
        return;
    m_loadError.clear();
    try {
        m_config = TLangEditorCheckConfig::Load(stamp.File);
        m_read = stamp;
    } catch (const EBRKError &e) {
        m_config = TLangEditorCheckConfig::Load({});
        m_loadError = e.Message();
        // An unread stamp equals no new one, so the next Reset tries the file again.
        m_read = {};
    }
}

std::vector<TLangEditorCheckFinding> TLangEditorEntryChecks::Compute(QStringView section, QStringView key,
                                                                     QStringView translated,
                                                                     QStringView templateValue) const
{
    TLangEditorCheckSubject subject;
    subject.Translated = translated;
    subject.Template = templateValue;
    subject.Language = m_language;
    subject.Android = m_android;
    // Reset sets m_template along with m_localization, which both callers test before they come
    // here.
    subject.Untranslatable = m_android && !AndroidResources::IsTranslatable(*m_template, key);
    subject.KeptWords = &m_config.KeptWords();
    return TLangEditorChecks::Run(subject, m_config.Selection(),
                                  m_config.Ignored(section, key, m_android ? m_localization : nullptr,
                                                   m_android ? m_template : nullptr));
}

const std::vector<TLangEditorCheckFinding> &
TLangEditorEntryChecks::Findings(QStringView section, QStringView key, QStringView translated,
                                 QStringView templateValue, int state)
{
    static const std::vector<TLangEditorCheckFinding> none;
    if (state != vsValid || !m_localization)
        return none;
    // The returned reference points into m_cache and holds only until the next call of Findings,
    // Ignore or Reset, which may move or remove the entry.
    TCached &cached = m_cache[EntryName(section, key)];
    if (!cached.Computed || cached.Translated != translated || cached.Template != templateValue) {
        cached.Computed = true;
        cached.Translated = translated.toString();
        cached.Template = templateValue.toString();
        cached.Findings = Compute(section, key, translated, templateValue);
    }
    return cached.Findings;
}

bool TLangEditorEntryChecks::Warns(QStringView section, QStringView key, QStringView translated,
                                   QStringView templateValue, int state) const
{
    // The rows shown are cached; a count over a file of a million entries
    // would otherwise keep three strings of each.
    return state == vsValid && m_localization && !Compute(section, key, translated, templateValue).empty();
}

void TLangEditorEntryChecks::Ignore(const QString &section, const QString &key, const QString &id)
{
    m_config.AddIgnored(m_languageFile, section, key, id);
    m_cache.remove(EntryName(section, key));
}
