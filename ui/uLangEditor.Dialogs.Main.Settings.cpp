// The window's settings. Until the settings file is read here, every start
// begins with a new localization and nothing is written at the end.

#include "uLangEditor.Dialogs.Main.h"

#include <QAction>

void TOBLULangEditorForm::LoadSettings()
{
    acNew->trigger();
}

void TOBLULangEditorForm::SaveSettings() {}
