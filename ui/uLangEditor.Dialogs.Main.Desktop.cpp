// What the desktop hands the window: the file named on the command line (the
// menu entry passes the file the user opened with the editor) and files
// dropped anywhere on the window.

#include "uLangEditor.Dialogs.Main.h"

#include "BRK.Exceptions.h"
#include "uLangEditor.Table.h"
#include "uLangEditorFormats.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

#include <utility>

bool TOBLULangEditorForm::OpenStartFile()
{
    const QString fileName = std::exchange(m_startFile, QString());
    if (fileName.isEmpty())
        return false;
    const bool opened = RunCommand([&] {
        // Open offers only the files of its filter; a name given by hand may be
        // anything, and must not be silently ignored.
        if (!TLocalizationFormats::GetFormat(fileName))
            throw EBRKFileError(fileName, tr("The file is not a localization file (.lng or .xml)."));
        OpenDocument(fileName);
    });
    // A cancelled template choice ends the program as at any first start.
    return opened && (m_format || m_terminateRequested);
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
