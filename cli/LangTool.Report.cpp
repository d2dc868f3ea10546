// The report of "check" as text, JSON and SARIF.
#include "LangTool.Report.h"

#include "LangTool.Internal.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace LangTool {

namespace {

// Every state but vsValid, which is never reported.
constexpr int kReportedStates[] = {vsNotTranslated, vsNotTranslatedCompletely, vsUnused, vsLink,
                                   vsMacrosDiffer};

QString SeverityOf(int state)
{
    return TLangEditorTableHelper::IsWarning(state) ? QStringLiteral("warning") : QStringLiteral("error");
}

QString EntryName(const TFinding &finding)
{
    return finding.Section + u'\\' + finding.Key;
}

QJsonValue LineValue(qsizetype line)
{
    return line > 0 ? QJsonValue(qint64(line)) : QJsonValue();
}

QJsonObject JsonFile(const TFileReport &report)
{
    QJsonArray entries;
    for (const TFinding &finding : report.Findings) {
        entries.append(QJsonObject{
            {QStringLiteral("section"), finding.Section},
            {QStringLiteral("key"), finding.Key},
            {QStringLiteral("line"), LineValue(finding.Line)},
            {QStringLiteral("state"), finding.State},
            {QStringLiteral("stateName"), StateName(finding.State)},
            {QStringLiteral("severity"), SeverityOf(finding.State)},
            {QStringLiteral("message"), TLangEditorTableHelper::ErrorText(finding.State)},
        });
    }
    // A file that could not be checked has the same fields: its error in the
    // severity/message shape of an entry, no entries, zero counts.
    const QJsonValue error = report.Error.isEmpty()
                                 ? QJsonValue()
                                 : QJsonObject{{QStringLiteral("severity"), QStringLiteral("error")},
                                               {QStringLiteral("message"), report.Error}};
    return QJsonObject{
        {QStringLiteral("file"), report.File},
        {QStringLiteral("template"), report.Template.isEmpty() ? QJsonValue() : QJsonValue(report.Template)},
        {QStringLiteral("error"), error},
        {QStringLiteral("entries"), entries},
        {QStringLiteral("counts"),
         QJsonObject{
             {QStringLiteral("entries"), qint64(report.Entries)},
             {QStringLiteral("errors"), qint64(report.Errors)},
             {QStringLiteral("warnings"), qint64(report.Warnings)},
         }},
    };
}

// A file name as a SARIF artifact URI: a relative path stays relative (review
// tools resolve it against the checked-out repository), an absolute one
// becomes a file: URI.
QString ArtifactUri(const QString &file)
{
    const QString path = QDir::fromNativeSeparators(file);
    if (QDir::isAbsolutePath(path))
        return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    return QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
}

QJsonObject SarifLocation(const QString &file, qsizetype line)
{
    QJsonObject physical{
        {QStringLiteral("artifactLocation"), QJsonObject{{QStringLiteral("uri"), ArtifactUri(file)}}}};
    // Review tools place a result by its start line and refuse one without;
    // an entry the file lacks has none of its own and is shown at the top.
    physical.insert(QStringLiteral("region"),
                    QJsonObject{{QStringLiteral("startLine"), qint64(qMax<qsizetype>(line, 1))}});
    return QJsonObject{{QStringLiteral("physicalLocation"), physical}};
}

QJsonArray SarifRules()
{
    QJsonArray rules;
    for (const int state : kReportedStates) {
        rules.append(QJsonObject{
            {QStringLiteral("id"), StateName(state)},
            {QStringLiteral("shortDescription"),
             QJsonObject{{QStringLiteral("text"), TLangEditorTableHelper::ErrorText(state)}}},
            {QStringLiteral("defaultConfiguration"),
             QJsonObject{{QStringLiteral("level"), SeverityOf(state)}}},
            {QStringLiteral("properties"), QJsonObject{{QStringLiteral("validationState"), state}}},
        });
    }
    return rules;
}

int RuleIndex(int state)
{
    for (qsizetype i = 0; i < qsizetype(std::size(kReportedStates)); ++i) {
        if (kReportedStates[i] == state)
            return int(i);
    }
    return -1;
}

QByteArray ToBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

} // namespace

QString StateName(int state)
{
    switch (state) {
    case vsValid:
        return QStringLiteral("valid");
    case vsNotTranslated:
        return QStringLiteral("not-translated");
    case vsNotTranslatedCompletely:
        return QStringLiteral("not-translated-completely");
    case vsUnused:
        return QStringLiteral("unused");
    case vsLink:
        return QStringLiteral("link");
    case vsMacrosDiffer:
        return QStringLiteral("macros-differ");
    }
    return QStringLiteral("unknown");
}

void PrintText(const TContext &context, const TFileReport &report)
{
    if (!report.Error.isEmpty())
        return;
    TOutputChannel &out = context.Out;
    // A name with a line break or an escape sequence must not forge a finding
    // of its own in a log that problem matchers read.
    const QString file = Printable(report.File);
    for (const TFinding &finding : report.Findings) {
        out << file;
        if (finding.Line > 0)
            out << u':' << finding.Line;
        out << u": " << SeverityOf(finding.State) << u": " << Printable(EntryName(finding)) << u": "
            << TLangEditorTableHelper::ErrorText(finding.State) << u'\n';
    }
    out << QStringLiteral("%1: %2 entries, %3 errors, %4 warnings\n")
               .arg(file)
               .arg(report.Entries)
               .arg(report.Errors)
               .arg(report.Warnings);
}

QByteArray JsonReport(const std::vector<TFileReport> &reports)
{
    QJsonArray files;
    for (const TFileReport &report : reports)
        files.append(JsonFile(report));
    return ToBytes(QJsonObject{{QStringLiteral("version"), 1}, {QStringLiteral("files"), files}});
}

QByteArray SarifReport(const std::vector<TFileReport> &reports)
{
    QJsonArray results;
    QJsonArray notifications;
    for (const TFileReport &report : reports) {
        if (!report.Error.isEmpty()) {
            notifications.append(QJsonObject{
                {QStringLiteral("level"), QStringLiteral("error")},
                {QStringLiteral("message"), QJsonObject{{QStringLiteral("text"), report.Error}}},
                {QStringLiteral("locations"), QJsonArray{SarifLocation(report.File, 0)}},
            });
            continue;
        }
        for (const TFinding &finding : report.Findings) {
            results.append(QJsonObject{
                {QStringLiteral("ruleId"), StateName(finding.State)},
                {QStringLiteral("ruleIndex"), RuleIndex(finding.State)},
                {QStringLiteral("level"), SeverityOf(finding.State)},
                {QStringLiteral("message"),
                 QJsonObject{{QStringLiteral("text"), EntryName(finding) + QStringLiteral(": ") +
                                                          TLangEditorTableHelper::ErrorText(finding.State)}}},
                {QStringLiteral("locations"), QJsonArray{SarifLocation(report.File, finding.Line)}},
            });
        }
    }
    const QJsonObject driver{
        {QStringLiteral("name"), ProgramName()},
        {QStringLiteral("version"), VersionText()},
        {QStringLiteral("rules"), SarifRules()},
    };
    const QJsonObject invocation{
        {QStringLiteral("executionSuccessful"), notifications.isEmpty()},
        {QStringLiteral("toolExecutionNotifications"), notifications},
    };
    const QJsonObject run{
        {QStringLiteral("tool"), QJsonObject{{QStringLiteral("driver"), driver}}},
        {QStringLiteral("invocations"), QJsonArray{invocation}},
        {QStringLiteral("results"), results},
    };
    return ToBytes(QJsonObject{
        {QStringLiteral("$schema"), QStringLiteral("https://json.schemastore.org/sarif-2.1.0.json")},
        {QStringLiteral("version"), QStringLiteral("2.1.0")},
        {QStringLiteral("runs"), QJsonArray{run}},
    });
}

} // namespace LangTool
