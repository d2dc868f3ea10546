// The search bar's result line, refreshed with every refill of the table.

#include "uLangEditor.Dialogs.Main.h"

#include "uLangEditor.Table.h"

#include <QLabel>
#include <QLineEdit>

void TOBLULangEditorForm::UpdateSearchResult()
{
    if (edSearch->text().isEmpty()) {
        lbSearchResult->clear();
        return;
    }
    QPalette palette = lbSearchResult->palette();
    if (m_table.IsEmpty()) {
        lbSearchResult->setText(QStringLiteral("No matches found"));
        palette.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
    } else {
        lbSearchResult->setText(QStringLiteral("%1 matches found").arg(m_table.RowCount()));
        palette.setColor(QPalette::WindowText, QColor(0x00, 0x80, 0x00));
    }
    lbSearchResult->setPalette(palette);
}
