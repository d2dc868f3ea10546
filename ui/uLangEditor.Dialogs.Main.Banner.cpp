// The validation banner under the table. It counts the invalid entries of
// the whole file, whatever a search, the invalid-only view or the consistency
// view leaves in the table, and says so when those views hide some of them
// ("12 of 68 shown") or hide the valid values: a translator who sees "completely
// translated" must be able to trust it. Its link turns the invalid-only view
// on and, clicked again, off.

#include "uLangEditor.Dialogs.Main.h"

#include "BRK.UI.ValidationLabel.h"
#include "uLangEditor.Table.h"

#include <QAction>
#include <QLabel>

void TOBLULangEditorForm::UpdateValidationBanner()
{
    const qsizetype shown = TLangEditorTableHelper::CountInvalid(m_table);
    // Without kept entries (a load that failed part-way emptied the table)
    // the table's rows are all there is.
    const qsizetype kept = m_table.InvalidEntries();
    const qsizetype invalid = kept < 0 ? shown : kept;
    const bool invalidOnly = acShowInvalidOnly->isChecked();

    QString caption = invalid == 0 ? tr("The localization is completely translated")
                                   : tr("The localization contains %n non-translated or deprecated entries",
                                        nullptr, int(invalid));
    QStringList notes;
    if (shown < invalid)
        notes << tr("%1 of %2 shown").arg(shown).arg(invalid);
    if (invalidOnly)
        notes << tr("valid values hidden, click to show them");
    if (!notes.isEmpty())
        caption += QStringLiteral(" (") + notes.join(QStringLiteral("; ")) + u')';
    lbValidationWarning->SetCaption(caption);
    lbValidationWarning->SetIcon(ValidationBannerIcon(invalid == 0));
    lbValidationWarning->SetLink(invalid > 0 || invalidOnly);
    lbValidationWarningHint->setVisible(shown > 0);
    UpdateProgress();
}

void TOBLULangEditorForm::lbValidationWarningClick()
{
    if (!lbValidationWarning->IsLink())
        return;
    acShowInvalidOnly->setChecked(!acShowInvalidOnly->isChecked());
    acShowInvalidOnlyExecute();
}
