#pragma once
// The errors and warnings of a whole file as the window's status bar counts
// them: an error is an entry in an error state, a warning an unused entry or
// a valid one a quality check warns of. Counted over every kept entry of the
// table once after a fill; an edit then changes the figures by what its one
// entry counted before and counts now, instead of running the checks over
// the whole file again.

#include "uLangEditorCore.Checks.Config.h"
#include "uLangEditorCore.h"

#include <vector>

class TLangEditorCheckCounts {
public:
    // Forgets the figures: the table was filled anew.
    void Clear();
    // Counts every kept entry of the table (none without kept entries).
    void Count(const TLangEditorTable &table, TLangEditorEntryChecks &checks);
    // Counts one kept entry again, after its values or its exemptions
    // changed; nothing before Count or for an entry Count did not see.
    void Recount(const TLangEditorTable &table, qsizetype entry, TLangEditorEntryChecks &checks);

    bool Counted() const { return m_counted; }
    qsizetype Errors() const { return m_errors; }
    qsizetype Warnings() const { return m_warnings; }

private:
    enum TKind : quint8 { None, Error, Warning };
    static TKind KindOf(const TLangEditorTableRow *row, TLangEditorEntryChecks &checks);
    void Add(TKind kind, qsizetype sign);

    std::vector<TKind> m_kinds; // per kept entry
    qsizetype m_errors = 0;
    qsizetype m_warnings = 0;
    bool m_counted = false;
};
