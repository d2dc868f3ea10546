// Values taken from a fuzzy match of the translation memory wait for the
// translator: the row shows them as "to review" until the value is edited or
// confirmed, and until then the memory is not fed with them, so that a guess
// never comes back later as a translation the editor vouches for.

#include "uLangEditor.Dialogs.Main.h"

#include "uLangEditor.Table.h"

namespace {

QString ReviewKey(const QString &section, const QString &key)
{
    return section + u'\\' + key;
}

} // namespace

void TOBLULangEditorForm::CreateReviewMarks()
{
    m_tableModel->SetReviewMarks([this](const TLangEditorTableRow &row) {
        return !m_toReview.isEmpty() && !row.TranslatedValue.isEmpty() && ToReview(row.Section, row.Key);
    });
}

bool TOBLULangEditorForm::ToReview(const QString &section, const QString &key) const
{
    return m_toReview.contains(ReviewKey(section, key));
}

void TOBLULangEditorForm::MarkToReview(TLangEditorRowPos pos, bool toReview)
{
    if (!m_table.IsValidPos(pos))
        return;
    const TLangEditorTableRow &row = m_table.Row(pos);
    const QString key = ReviewKey(row.Section, row.Key);
    if (toReview == m_toReview.contains(key))
        return;
    if (toReview)
        m_toReview.insert(key);
    else
        m_toReview.remove(key);
    m_table.NotifyRowChanged(pos);
}
