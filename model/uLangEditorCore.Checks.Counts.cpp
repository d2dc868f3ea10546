/*
 * Sorts the entries of a table into errors, warnings and neither, and keeps the totals. Count goes
 * over the whole table and remembers each entry's kind; Recount uses the remembered kind to
 * correct the totals after one entry changed. KindOf decides for both.
 */
#include "uLangEditorCore.Checks.Counts.h"

void TLangEditorCheckCounts::Clear()
{
    m_kinds.clear();
    m_errors = 0;
    m_warnings = 0;
    m_counted = false;
}

TLangEditorCheckCounts::TKind TLangEditorCheckCounts::KindOf(const TLangEditorTableRow *row,
                                                             TLangEditorEntryChecks &checks)
{
    if (!row)
        return None;
    // Valid entries must leave here, since the last line knows only Warning or Error.
    if (row->State == vsValid)
        return checks.Warns(row->Section, row->Key, row->TranslatedValue, row->DefaultValue, row->State)
                   ? Warning
                   : None;
    return TLangEditorTableHelper::IsWarning(row->State) ? Warning : Error;
}

void TLangEditorCheckCounts::Add(TKind kind, qsizetype sign)
{
    if (kind == Error)
        m_errors += sign;
    else if (kind == Warning)
        m_warnings += sign;
}

void TLangEditorCheckCounts::Count(const TLangEditorTable &table, TLangEditorEntryChecks &checks)
{
    Clear();
    m_kinds.resize(size_t(table.EntryCount()), None);
    for (qsizetype entry = 0; entry < table.EntryCount(); ++entry) {
        m_kinds[size_t(entry)] = KindOf(table.EntryRow(entry), checks);
        Add(m_kinds[size_t(entry)], 1);
    }
    m_counted = true;
}

void TLangEditorCheckCounts::Recount(const TLangEditorTable &table, qsizetype entry,
                                     TLangEditorEntryChecks &checks)
{
    if (!m_counted || entry < 0 || entry >= qsizetype(m_kinds.size()))
        return;
    TKind &kind = m_kinds[size_t(entry)];
    // The old kind is taken out before it is overwritten: an entry going from Error to Warning
    // turns 3 errors and 5 warnings into 2 and 6.
    Add(kind, -1);
    kind = KindOf(table.EntryRow(entry), checks);
    Add(kind, 1);
}
