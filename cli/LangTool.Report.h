#pragma once
// The report of "check" in its three output formats: compiler-style text
// lines as editors and CI problem matchers read them, a versioned JSON
// document for scripts, and SARIF 2.1.0 for code review tools. The JSON
// fields are documented in the README; a change of their meaning needs a new
// "version".

#include <QByteArray>
#include <QString>

#include <vector>

namespace LangTool {

struct TContext;

// One entry that is not valid, or a quality check's warning of a valid one.
struct TFinding {
    QString Section;
    QString Key;
    int State = 0;      // TValidationState
    qsizetype Line = 0; // 1-based line of the entry in the file as read; 0 when it has none
    // For an entry the file lacks: the line of the file it would go after
    // (its section's last key, or the section's header), for review tools
    // that need a line; 0 when the file lacks the section too.
    qsizetype Place = 0;
    // The id of the quality check that warns ("double-space"); empty for a
    // finding of the validation state.
    QString Check;
    // What is wrong ("argument %2$d is missing"); empty for the state's text.
    QString Message;
};

// A check the file's run asked for that could not run on it (no dictionary
// for its language, no glossary): the report says so beside the findings,
// so that a clean report never hides a check that did not look.
struct TSkippedCheck {
    QString Check;      // its id
    QString Message;    // "spelling was not checked: ..."
    bool Named = false; // named on the command line: an error that fails the run
};

// The outcome for one file.
struct TFileReport {
    QString File;     // as given on the command line ("<stdin>" for "-")
    QString Template; // name of the template used; empty when none
    QString Error;    // why the file could not be checked; empty when it was
    // Where in the file the error lies (a file read only in part), 1-based;
    // 0 when it is no place in the file (unreadable, no template fits).
    qsizetype ErrorLine = 0;
    qsizetype ErrorColumn = 0;
    // What the reader of the report should know though the file was checked
    // (the template is only the nearest) or why it was skipped; empty if none.
    QString Warning;
    std::vector<TFinding> Findings; // the invalid entries, in table order
    std::vector<TSkippedCheck> Skipped;
    qsizetype Entries = 0;
    qsizetype Errors = 0;
    qsizetype Warnings = 0;
    int ExitCode = 0;
};

enum class TReportFormat { Text, Json, Sarif };

// The stable name of a validation state ("not-translated", ...): the JSON
// "stateName" and the SARIF rule id.
QString StateName(int state);

// The rule id of a file that was read only in part, which is reported as
// one finding of its own rather than as the entries it seems to lack.
inline constexpr char16_t kReadInPartRule[] = u"read-in-part";

// "FILE:LINE: error: Section\Key: message" per finding ("FILE: error: ..."
// without a line, "warning" for unused keys, "warning: ... [check-id]" for a
// quality check), "FILE: warning: spelling was not checked: ... [spelling]"
// per check that did not run ("error" when named), then
// "FILE: N entries, E errors, W warnings". Nothing for a file that could not
// be checked: its error goes to standard error.
void PrintText(const TContext &context, const TFileReport &report);

// The whole run as one document, UTF-8, ending with a line break. A
// runError (no file given) is the SARIF run's own failure.
QByteArray JsonReport(const std::vector<TFileReport> &reports);
QByteArray SarifReport(const std::vector<TFileReport> &reports, const QString &runError = {});

} // namespace LangTool
