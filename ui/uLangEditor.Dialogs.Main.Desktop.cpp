// What the desktop hands the window: the file named on the command line (the
// menu entry passes the file the user opened with the editor) and files
// dropped anywhere on the window.

#include "uLangEditor.Dialogs.Main.h"

#include "BRK.Exceptions.h"
#include "BRK.Utils.FileSystem.h"
#include "uLangEditor.Table.h"
#include "uLangEditor.UI.Dialogs.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>

#include <utility>

bool TOBLULangEditorForm::OpenStartFile(const QString &otherwise)
{
    const QString fileName = std::exchange(m_startFile, QString());
    if (fileName.isEmpty())
        return false;
    bool started = true;
    const bool opened = RunCommand([&] {
        // Open offers only the files of its filter; a name given by hand may be
        // anything, and must not be silently ignored.
        if (TLocalizationFormats::GetFormat(fileName))
            OpenDocument(fileName);
        else
            started = OfferTranslationFor(fileName, otherwise);
    });
    // A cancelled template choice ends the program as at any first start.
    return opened && started && (m_format || m_terminateRequested);
}

bool TOBLULangEditorForm::OfferTranslationFor(const QString &fileName, const QString &otherwise)
{
    const QString refused = tr("\"%1\" is not a localization file (.lng or .xml) and cannot be opened.")
                                .arg(QDir::toNativeSeparators(fileName));
    bool anyTemplate = false;
    TLangTemplateRepository::EnumFolders(
        TLangTemplateRepository::DataFolders(),
        [&](const QString &, const TLocalizationFormat *) { anyTemplate = true; });
    // A folder gets no translation; neither does anything without a template
    // to start it from.
    if (!anyTemplate || QFileInfo(fileName).isDir()) {
        BRKUserDialogs().MessageBox(this, windowTitle(), refused + QStringLiteral("\n\n") + otherwise,
                                    QMessageBox::Warning, QMessageBox::Ok);
        return false;
    }
    const QString question =
        refused + QStringLiteral("\n\n") +
        tr("Start a new translation for it from a chosen template? You give it its name, in the folder of "
           "this file, when you first save it.") +
        QStringLiteral("\n\n") + tr("If not: %1").arg(otherwise);
    if (BRKUserDialogs().MessageBox(this, windowTitle(), question, QMessageBox::Question,
                                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;

    // The template is chosen and read before the open document goes: a
    // cancel, or no usable template, leaves it as it was.
    QString templateName = m_templateName;
    while (m_selectTemplate && m_selectTemplate(this, QString(), templateName)) {
        if (!SetTemplate(templateName, false)) {
            templateName = m_templateName;
            continue;
        }
        m_localization.Clear();
        m_fileName.clear();
        m_partialRead = {};
        DocumentCleared();
        m_lastPathOpen = PathGetFilePath(QFileInfo(fileName).absoluteFilePath());
        RefreshTable();
        UpdateCaption();
        acEditInfo->trigger();
        return true;
    }
    // Cancelled: the open document and its template are as they were.
    return false;
}

// An entering drag is judged as a moving one: local files or nothing.
void TOBLULangEditorForm::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void TOBLULangEditorForm::dragMoveEvent(QDragMoveEvent *event)
{
    if (!BRKDroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TOBLULangEditorForm::dropEvent(QDropEvent *event)
{
    const QStringList files = BRKDroppedFiles(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    RunCommand([this, files] { dtDropDrop(files); });
}
