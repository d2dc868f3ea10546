#pragma once
// Consistency hints over one localization: the same template text translated
// differently, or one translation given to different template texts. They are
// hints for the translator, no validation state: the states and counts of the
// table do not change.
//
// Behaviour callers rely on:
// - Only entries with both a template text and a translation take part,
//   links ("$...") excluded; texts are compared with blanks normalised
//   (MemoryNormalized), template texts for the second check also ignoring
//   case, so "File" and "file" translated alike are no hint.
// - The variants are the distinct texts of the entry's group in table order.

#include <QHash>
#include <QString>
#include <QStringList>

class TLangEditorTable;
class TBRKIniFile;

struct TLangEditorConsistencyHint {
    QStringList Translations; // two or more: the template text is translated differently
    QStringList Sources;      // two or more: the translation stands for different template texts
};

class TLangEditorConsistency {
public:
    // From the rows of a table that holds every entry (no search, no filter).
    void Build(const TLangEditorTable &table);
    // The same from the documents, read in place.
    void Build(TBRKIniFile &localization, TBRKIniFile &tmpl);

    // The hint of an entry (section and key as the table spells them); null
    // for a consistent one.
    const TLangEditorConsistencyHint *Hint(const QString &section, const QString &key) const;
    qsizetype Count() const { return m_hints.size(); }

private:
    QHash<QString, TLangEditorConsistencyHint> m_hints;
};
