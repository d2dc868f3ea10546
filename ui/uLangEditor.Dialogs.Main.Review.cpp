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
        if (m_toReview.isEmpty() || row.TranslatedValue.isEmpty())
            return false;
        const auto taken = m_toReview.constFind(ReviewKey(row.Section, row.Key));
        return taken != m_toReview.constEnd() && *taken == row.TranslatedValue;
    });
}

bool TOBLULangEditorForm::ToReview(const QString &section, const QString &key)
{
    const auto taken = m_toReview.constFind(ReviewKey(section, key));
    QString value;
    return taken != m_toReview.constEnd() && m_localization.ReadValue(section, key, value) &&
           !value.isEmpty() && value == *taken;
}

void TOBLULangEditorForm::MarkToReview(TLangEditorRowPos pos, bool toReview)
{
    if (!m_table.IsValidPos(pos))
        return;
    const TLangEditorTableRow &row = m_table.Row(pos);
    const QString key = ReviewKey(row.Section, row.Key);
    if (!toReview && !m_toReview.contains(key))
        return;
    if (toReview)
        m_toReview.insert(key, row.TranslatedValue);
    else
        m_toReview.remove(key);
    m_table.NotifyRowChanged(pos);
}
