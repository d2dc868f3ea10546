// Program entry of the OBLU Localization Editor. It reads no command line:
// the migration table is built before any window exists, then the main
// window is shown and runs its deferred start-up from the event loop.

#include "BRK.FileFormats.INI.h"
#include "uLangEditor.Dialogs.Main.h"
#include "uLangEditor.Style.h"
#include "uLangEditor.Translations.h"
#include "uLangEditorConverter.h"
#include "uLangEditorSettings.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    TOBLULangEditorConverter::Table();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OBLU Localization Editor"));
    // The desktop matches the window to its menu entry by this name; the
    // built-in icon sizes keep title bar and task bar sharp at any scale when
    // the icon theme has none installed.
    QGuiApplication::setDesktopFileName(QStringLiteral("oblu-lang-editor"));
    LangEditorLoadTranslations(QLocale::system());
    QIcon builtInIcon;
    for (int size : {16, 32, 48, 64, 128, 256})
        builtInIcon.addFile(QStringLiteral(":/images/AppIcon%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("oblu-lang-editor"), builtInIcon));
    {
        // The remembered style before the first window is painted, so a dark
        // run does not open light for a moment; the start-up's LoadSettings
        // reads it again with everything else.
        TBRKIniFile settings(EditorSettingsFileName());
        TLangEditorStyle::SetDarkStyle(TLangEditorStyle::ReadSetting(settings));
    }
    TOBLULangEditorForm form;
    form.show();
    return QApplication::exec();
}
