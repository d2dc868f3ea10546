// The report of "check" as text, JSON and SARIF.
#include "LangTool.Report.h"

#include "LangTool.Internal.h"
#include "uLangEditorCore.Checks.Config.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace LangTool {

namespace {

// The single place where a validation state gets its severity. The overload for findings falls
// back to it, and Rules() takes each state rule's default level from it, so a SARIF result and its
// rule agree on the level.
QString SeverityOf(int state)
{
    return TLangEditorTableHelper::IsWarning(state) ? QStringLiteral("warning") : QStringLiteral("error");
}

// A quality check only warns; a state is as severe as its class.
QString SeverityOf(const TFinding &finding)
{
    return finding.Check.isEmpty() ? SeverityOf(finding.State) : QStringLiteral("warning");
}

// A finding's own message wins. Without one the standard text of its state is used, the same text
// Rules() gives that state's rule as its short description.
QString MessageOf(const TFinding &finding)
{
    return finding.Message.isEmpty() ? TLangEditorTableHelper::ErrorText(finding.State) : finding.Message;
}

// The id returned here has to be one that Rules() lists, otherwise RuleIndex gives -1 for the
// result. Quality checks go by their own id, all other findings by the StateName of their state.
QString RuleOf(const TFinding &finding)
{
    return finding.Check.isEmpty() ? StateName(finding.State) : finding.Check;
}

// What a finding of the check can be. SARIF lists every rule once, with the
// texts a review tool shows beside a result (the short one as its title, the
// full one as what it means, the help as what to do), and each result names
// its rule by id. A rule of another kind of finding is one more row here.
struct TRule {
    // Matched exactly by RuleIndex, and part of the fingerprint of every result that names the
    // rule.
    QString Id;
    QString Level; // "error" or "warning"
    QString Short;
    QString Full;
    QString Help;
    int State = vsValid; // the validation state the rule stands for; vsValid for none
};

// The list is built once, on the first call, and lives until the program ends, so the reference
// stays valid. The position of a row is its SARIF rule index: the five state rules have 0 to 4,
// the rule for a file read in part has 5, and the quality checks follow from 6 in the order of
// TLangEditorChecks::All().
const std::vector<TRule> &Rules()
{
    static const std::vector<TRule> rules = [] {
        std::vector<TRule> list;
        // Id, level and short text come from the same functions that describe a finding, so only
        // the full text and the help are written by hand here. The state is kept as well, for the
        // rule's properties in SARIF.
        const auto state = [&list](int value, const char *full, const char *help) {
            list.push_back({StateName(value), SeverityOf(value), TLangEditorTableHelper::ErrorText(value),
                            QString::fromUtf8(full), QString::fromUtf8(help), value});
        };
        state(vsNotTranslated,
              "The template has a text for this entry and the translation has none, so the product shows "
              "the template's text in its place.",
              "Translate the entry. Where the template's text is right in this language too (a name), "
              "give it as the translation.");
        state(vsNotTranslatedCompletely,
              "The translation has another number of parts than the template's text. Parts are separated "
              "by \"|\" and the product picks them by their position.",
              "Give the translation exactly as many \"|\" separators as the template's text, each part "
              "translated in its place.");
        state(vsUnused,
              "The template has no text for this entry (the key is not in the template, or its text "
              "there is empty), so the product never shows the translation.",
              "Delete the entry, or move its translation to the key the template now uses for it.");
        state(vsLink,
              "The translation is a link to another entry (it starts with \"$\" and holds no space), "
              "which a translation cannot be.",
              "Write the translated text itself in place of the link.");
        state(vsMacrosDiffer,
              "The macros of the translation (\"%\", digits and a letter, such as %s or %1d) are not "
              "those of the template's text in the same order; for an Android string, its format "
              "arguments or its inline markup differ from the template's.",
              "Keep every macro, format argument and tag of the template's text in the translation, in "
              "the same order and spelling: the product fills them in when it shows the text.");
        list.push_back(
            {QString::fromUtf16(kReadInPartRule), QStringLiteral("error"),
             QStringLiteral("The file could not be read to its end"),
             QStringLiteral("Reading the file stopped before its end (XML that breaks off, such as "
                            "at a merge conflict marker, or text before the first section of a "
                            ".lng file), so its entries were not checked, and a save of what was "
                            "read would lose everything after that point."),
             QStringLiteral("Repair the file at the line and column given (resolve the merge "
                            "conflict, close the element, move the text into a section), then "
                            "check it again.")});
        // One rule per quality check, a warning each.
        for (const TLangEditorCheck &check : TLangEditorChecks::All()) {
            // The id is filled in at both places marked %1. Id and file name go into one arg call,
            // which replaces in a single pass, so a percent sign within the id could not be taken
            // for a placeholder.
            list.push_back({check.Id, QStringLiteral("warning"), check.Description,
                            check.Description +
                                QStringLiteral(". A quality check warns of a slip a reviewer would point "
                                               "out; the entry stays usable, and the check says nothing "
                                               "where the template's text itself shows what it looks for."),
                            QStringLiteral("Compare the translation with the template's text and correct "
                                           "it. Where it is right as it is, exempt the entry from this "
                                           "check: tools:ignore=\"%1\" on an Android resource, or a line "
                                           "Section\\Key=%1 in the [Ignore] section of %2.")
                                .arg(check.Id, TLangEditorCheckConfig::FileName)});
        }
        return list;
    }();
    return rules;
}

// Gives the position in Rules(), which is also the position in the array SarifRules() writes. An
// id without a row gives -1, which in SARIF stands for no index.
int RuleIndex(const QString &id)
{
    const std::vector<TRule> &rules = Rules();
    for (size_t i = 0; i < rules.size(); ++i) {
        if (rules[i].Id == id)
            return int(i);
    }
    return -1;
}

// Section "Main" and key "Title" give Main\Title. The text report prints this name, and SARIF uses
// it both in the message and as the subject of the fingerprint, so another form of it would make
// known results look new.
QString EntryName(const TFinding &finding)
{
    return finding.Section + u'\\' + finding.Key;
}

// A skipped check with Named set is an error and also makes SarifReport call the run unsuccessful;
// any other is only a warning.
QString SeverityOf(const TSkippedCheck &skipped)
{
    return skipped.Named ? QStringLiteral("error") : QStringLiteral("warning");
}

// Lines and columns count from 1, so zero or less means unknown and becomes a JSON null. The field
// itself stays in the object, and a reader need not test whether it exists.
QJsonValue LineValue(qsizetype line)
{
    return line > 0 ? QJsonValue(qint64(line)) : QJsonValue();
}

// Findings and counts are copied as the report holds them, whether or not it has an error. A file
// with an error therefore shows no entries and zero counts only when its report was filled that
// way.
QJsonObject JsonFile(const TFileReport &report)
{
    QJsonArray entries;
    for (const TFinding &finding : report.Findings) {
        // The state and its name are written for a quality check's finding too. A reader tells the
        // two kinds apart by "check", which is null when the finding comes from the validation
        // state alone.
        entries.append(QJsonObject{
            {QStringLiteral("section"), finding.Section},
            {QStringLiteral("key"), finding.Key},
            {QStringLiteral("line"), LineValue(finding.Line)},
            {QStringLiteral("state"), finding.State},
            {QStringLiteral("stateName"), StateName(finding.State)},
            {QStringLiteral("check"), finding.Check.isEmpty() ? QJsonValue() : QJsonValue(finding.Check)},
            {QStringLiteral("severity"), SeverityOf(finding)},
            {QStringLiteral("message"), MessageOf(finding)},
        });
    }
    // A file that could not be checked has the same fields: its error in the
    // severity/message shape of an entry with the place in the file where it
    // lies, no entries, zero counts.
    const QJsonValue error = report.Error.isEmpty()
                                 ? QJsonValue()
                                 : QJsonObject{{QStringLiteral("severity"), QStringLiteral("error")},
                                               {QStringLiteral("message"), report.Error},
                                               {QStringLiteral("line"), LineValue(report.ErrorLine)},
                                               {QStringLiteral("column"), LineValue(report.ErrorColumn)}};
    const QJsonValue warning = report.Warning.isEmpty()
                                   ? QJsonValue()
                                   : QJsonObject{{QStringLiteral("severity"), QStringLiteral("warning")},
                                                 {QStringLiteral("message"), report.Warning}};
    QJsonObject file{
        {QStringLiteral("file"), report.File},
        {QStringLiteral("template"), report.Template.isEmpty() ? QJsonValue() : QJsonValue(report.Template)},
        {QStringLiteral("error"), error},
        {QStringLiteral("warning"), warning},
        {QStringLiteral("entries"), entries},
        {QStringLiteral("counts"),
         QJsonObject{
             {QStringLiteral("entries"), qint64(report.Entries)},
             {QStringLiteral("errors"), qint64(report.Errors)},
             {QStringLiteral("warnings"), qint64(report.Warnings)},
         }},
    };
    // Unlike the fields above, which are null when there is nothing to say, this one is left out
    // altogether when no check was skipped.
    if (!report.Skipped.empty()) {
        QJsonArray skipped;
        for (const TSkippedCheck &check : report.Skipped) {
            skipped.append(QJsonObject{{QStringLiteral("check"), check.Check},
                                       {QStringLiteral("severity"), SeverityOf(check)},
                                       {QStringLiteral("message"), check.Message}});
        }
        file.insert(QStringLiteral("skippedChecks"), skipped);
    }
    return file;
}

// A file name as a SARIF artifact URI: a relative path stays relative (review
// tools resolve it against the checked-out repository), an absolute one
// becomes a file: URI.
QString ArtifactUri(const QString &file)
{
    const QString path = QDir::fromNativeSeparators(file);
    if (QDir::isAbsolutePath(path))
        return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    // The slash is exempt from encoding so that the folders stay separate segments: "lang/my
    // file.lng" becomes "lang/my%20file.lng". A colon is encoded, which keeps a first segment such
    // as "a:b" from being read as a URI scheme.
    return QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
}

// Review tools place a result by its start line and refuse one without.
QJsonObject SarifLocation(const QString &file, qsizetype line, qsizetype column = 0)
{
    QJsonObject region{{QStringLiteral("startLine"), qint64(qMax<qsizetype>(line, 1))}};
    if (column > 0)
        region.insert(QStringLiteral("startColumn"), qint64(column));
    return QJsonObject{{QStringLiteral("physicalLocation"),
                        QJsonObject{{QStringLiteral("artifactLocation"),
                                     QJsonObject{{QStringLiteral("uri"), ArtifactUri(file)}}},
                                    {QStringLiteral("region"), region}}}};
}

// Every row is written, in the order of Rules(). Leaving one out or sorting them here would make
// the indexes from RuleIndex point at the wrong rules.
QJsonArray SarifRules()
{
    QJsonArray rules;
    for (const TRule &rule : Rules()) {
        QJsonObject object{
            {QStringLiteral("id"), rule.Id},
            {QStringLiteral("shortDescription"), QJsonObject{{QStringLiteral("text"), rule.Short}}},
            {QStringLiteral("fullDescription"), QJsonObject{{QStringLiteral("text"), rule.Full}}},
            {QStringLiteral("help"), QJsonObject{{QStringLiteral("text"), rule.Help}}},
            {QStringLiteral("defaultConfiguration"), QJsonObject{{QStringLiteral("level"), rule.Level}}},
        };
        // Rules that stand for no validation state, the one for a file read in part and those of
        // the quality checks, keep the default vsValid and get no properties.
        if (rule.State != vsValid) {
            object.insert(QStringLiteral("properties"),
                          QJsonObject{{QStringLiteral("validationState"), rule.State}});
        }
        rules.append(object);
    }
    return rules;
}

// A result that stays the same result when lines above it come or go: what
// it is about (rule, file, entry), not where it stands.
QJsonObject SarifResult(const QString &ruleId, const QString &level, const QString &text, const QString &file,
                        const QString &subject, qsizetype line, qsizetype column = 0)
{
    // For rule "unused", file "lang/de.lng" and entry Main\Title the hashed text is these three,
    // joined by line breaks so that neighbouring parts cannot run together. Line, column and
    // message text stay out, so rewording a message keeps the fingerprint too. The file counts as
    // it was given: a relative and an absolute path to it give different fingerprints. If the
    // composition changes, the version in the key "entryIdentity/v1" has to change with it, or
    // hashes made in different ways get compared.
    const QByteArray identity = (ruleId + u'\n' + ArtifactUri(file) + u'\n' + subject).toUtf8();
    const QString fingerprint =
        QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex());
    return QJsonObject{
        {QStringLiteral("ruleId"), ruleId},
        {QStringLiteral("ruleIndex"), RuleIndex(ruleId)},
        {QStringLiteral("level"), level},
        {QStringLiteral("message"), QJsonObject{{QStringLiteral("text"), text}}},
        {QStringLiteral("locations"), QJsonArray{SarifLocation(file, line, column)}},
        {QStringLiteral("partialFingerprints"),
         QJsonObject{{QStringLiteral("entryIdentity/v1"), fingerprint}}},
    };
}

QJsonObject SarifNotification(const QString &level, const QString &text, const QString &file)
{
    return QJsonObject{
        {QStringLiteral("level"), level},
        {QStringLiteral("message"), QJsonObject{{QStringLiteral("text"), text}}},
        {QStringLiteral("locations"), QJsonArray{SarifLocation(file, 0)}},
    };
}

// "1 error", "2 errors": the tool's output is English only.
QString Counted(qsizetype count, const char *singular, const char *plural)
{
    // Only exactly 1 takes the singular, so zero reads "0 errors".
    return QString::number(count) + u' ' + QLatin1String(count == 1 ? singular : plural);
}

// QJsonObject keeps its keys sorted, so the output does not follow the order of the initializer
// lists in this code, and the same content gives the same bytes.
QByteArray ToBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

} // namespace

// These names leave the program as "stateName" in JSON and as rule ids in SARIF, where they also
// enter the fingerprints. Renaming one breaks readers of the reports and makes known results look
// new.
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
    // Reached for a value outside the cases above. Rules() has no row called "unknown", nor one
    // called "valid", so RuleIndex gives -1 for both.
    return QStringLiteral("unknown");
}

void PrintText(const TContext &context, const TFileReport &report)
{
    // Nothing is printed for such a file, not even the closing count, which could read as a file
    // checked and found without errors.
    if (!report.Error.isEmpty())
        return;
    TOutputChannel &out = context.Out;
    // A name with a line break or an escape sequence must not forge a finding
    // of its own in a log that problem matchers read.
    const QString file = Printable(report.File);
    for (const TFinding &finding : report.Findings) {
        // A whole line looks like "de.lng:12: error: Main\Title: message". Without a known line
        // the ":12" is missing, and the line number is never replaced by the place where the entry
        // would go, as SARIF does it.
        out << file;
        if (finding.Line > 0)
            out << u':' << finding.Line;
        out << u": " << SeverityOf(finding) << u": " << Printable(EntryName(finding)) << u": "
            << MessageOf(finding);
        // Only a quality check is named at the end of the line; a finding of a validation state is
        // told by its message.
        if (!finding.Check.isEmpty())
            out << QStringLiteral(" [") << finding.Check << u']';
        out << u'\n';
    }
    for (const TSkippedCheck &skipped : report.Skipped)
        out << file << u": " << SeverityOf(skipped) << u": " << Printable(skipped.Message)
            << QStringLiteral(" [") << skipped.Check << QStringLiteral("]\n");
    // Printed even when there are no findings, for example "de.lng: 120 entries, 0 errors, 1
    // warning". The numbers are the report's own and are not recounted from the lines above.
    out << file << u": " << Counted(report.Entries, "entry", "entries") << u", "
        << Counted(report.Errors, "error", "errors") << u", "
        << Counted(report.Warnings, "warning", "warnings") << u'\n';
}

// The files keep the order of the reports, and no reports give an empty "files" array. An error of
// the whole run has no field here; only SarifReport takes one.
QByteArray JsonReport(const std::vector<TFileReport> &reports)
{
    QJsonArray files;
    for (const TFileReport &report : reports)
        files.append(JsonFile(report));
    return ToBytes(QJsonObject{{QStringLiteral("version"), 1}, {QStringLiteral("files"), files}});
}

// Faults found in a file become results, and troubles in doing the check become notifications of
// the single invocation. An empty runError means the run as a whole had no error.
QByteArray SarifReport(const std::vector<TFileReport> &reports, const QString &runError)
{
    QJsonArray results;
    QJsonArray notifications;
    // Becomes "executionSuccessful". A run error, a file with an error or a skipped check with
    // Named set makes it false; findings do not, so a run that reports many errors in translations
    // still counts as successful.
    bool allChecked = runError.isEmpty();
    if (!allChecked) {
        // Built by hand rather than with SarifNotification because an error of the run belongs to
        // no file and so has no location.
        notifications.append(
            QJsonObject{{QStringLiteral("level"), QStringLiteral("error")},
                        {QStringLiteral("message"), QJsonObject{{QStringLiteral("text"), runError}}}});
    }
    for (const TFileReport &report : reports) {
        // The warning and the skipped checks are reported before the error is looked at, so they
        // are not lost for a file that the error branch below then leaves.
        if (!report.Warning.isEmpty())
            notifications.append(SarifNotification(QStringLiteral("warning"), report.Warning, report.File));
        for (const TSkippedCheck &skipped : report.Skipped) {
            QJsonObject notification = SarifNotification(SeverityOf(skipped), skipped.Message, report.File);
            // Ties the notification to the rule of the check that did not run. The index is -1
            // when the check's id has no row in Rules().
            notification.insert(QStringLiteral("associatedRule"),
                                QJsonObject{{QStringLiteral("id"), skipped.Check},
                                            {QStringLiteral("index"), RuleIndex(skipped.Check)}});
            notifications.append(notification);
            allChecked = allChecked && !skipped.Named;
        }
        if (!report.Error.isEmpty()) {
            allChecked = false;
            // A file read only in part is a fault in the file, shown where it
            // lies; one that could not be checked at all is the run's.
            if (report.ErrorLine > 0) {
                // The subject is empty, so the fingerprint rests on rule and file alone, and the
                // result stays the same one when the break moves to another line.
                results.append(SarifResult(QString::fromUtf16(kReadInPartRule), QStringLiteral("error"),
                                           report.Error, report.File, {}, report.ErrorLine,
                                           report.ErrorColumn));
            } else {
                notifications.append(SarifNotification(QStringLiteral("error"), report.Error, report.File));
            }
            // Findings of a file with an error are not reported, even if the report holds some;
            // JsonFile, in contrast, writes whatever is there.
            continue;
        }
        for (const TFinding &finding : report.Findings) {
            const QString name = EntryName(finding);
            // An entry the file lacks is shown where it would go.
            results.append(SarifResult(RuleOf(finding), SeverityOf(finding),
                                       name + QStringLiteral(": ") + MessageOf(finding), report.File, name,
                                       finding.Line > 0 ? finding.Line : finding.Place));
        }
    }
    const QJsonObject driver{
        {QStringLiteral("name"), ProgramName()},
        {QStringLiteral("version"), VersionText()},
        {QStringLiteral("informationUri"), QStringLiteral(OBLU_PROJECT_URL)},
        {QStringLiteral("rules"), SarifRules()},
    };
    const QJsonObject invocation{
        {QStringLiteral("executionSuccessful"), allChecked},
        {QStringLiteral("toolExecutionNotifications"), notifications},
    };
    // The results are written even when empty: in SARIF an empty array says that the check ran and
    // found nothing, which a missing one would not.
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
