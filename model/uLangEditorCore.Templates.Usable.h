#pragma once
// Whether a template can be used. Every entry of a localization is judged
// against its template: a template that gives no entry would show an empty
// table (and let a check pass with every key of the file unused), and one
// read only in part would call the entries after the break unused. The
// window and oblu-lang-tool read their templates through here, so both
// refuse the same files:
// - a file that cannot be opened (missing, a folder, no access) raises
//   EBRKFileError with the system's reason;
// - a template that gives no entry: empty, only a byte-order mark, only
//   white space or not in its format (a "File" section and the hidden
//   Android section alone give no entry either);
// - an Android template whose XML breaks off.

#include <QString>

class TBRKIniFile;
class TLangIniFile;
class TLocalizationFormat;

struct TLangTemplateUse {
    enum class TFault {
        None,      // the template can be used
        NoEntries, // it gives the table no row
        BrokenXml, // its XML breaks off at Line, Column
    };
    TFault Fault = TFault::None;
    qsizetype Line = 0;   // 1-based, for BrokenXml
    qsizetype Column = 0; // 1-based, in characters, for BrokenXml
    QString XmlError;     // the XML reader's English description, for BrokenXml

    bool Usable() const { return Fault == TFault::None; }
};

// Reads the template at path with its format into doc (cleared first, left
// unmodified) and judges it. A template that gives no entry is NoEntries
// even when its XML also breaks off: there is nothing read to keep.
TLangTemplateUse ReadTemplate(TLangIniFile &doc, const QString &path, const TLocalizationFormat &format);

// The same for a template read already with the Import of its format (not
// an Android one, which ReadTemplate reads for reading only): its sections
// are taken into doc.
TLangTemplateUse TakeTemplate(TLangIniFile &doc, TBRKIniFile &read);

// The same judgement without keeping the template's entries, for a caller
// that needs only its information (the upgrade): an Android template is
// parsed, not read into a document; other formats are read and dropped.
TLangTemplateUse JudgeTemplate(const QString &path, const TLocalizationFormat &format);

// True when doc gives the table a row: a line in a section other than "File"
// and the hidden section of an Android file.
bool TemplateGivesEntries(TLangIniFile &doc);
