// Program entry of the OBLU Localization Editor. It reads no command line:
// the migration table is built before any window exists, then the main
// window is shown and runs its deferred start-up from the event loop.

#include "uLangEditor.Dialogs.Main.h"
#include "uLangEditorConverter.h"

#include <QApplication>

int main(int argc, char **argv)
{
    TOBLULangEditorConverter::Table();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OBLU Localization Editor"));
    TOBLULangEditorForm form;
    form.show();
    return QApplication::exec();
}
