// Which memory the window uses: the translator's own file or the team's
// server, chosen in the Memory dialog and kept in the settings file.

#include "uLangEditor.Dialogs.Main.h"

#include "BRK.Exceptions.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.FileSystem.h"
#include "uLangEditor.Dialogs.MemorySettings.h"
#include "uLangEditorCore.Memory.Settings.h"
#include "uLangEditorSettings.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QStatusBar>

void TOBLULangEditorForm::CreateMemoryChoice()
{
    acMemorySettings = new QAction(tr("&Memory settings..."), this);
    acMemorySettings->setObjectName(QStringLiteral("acMemorySettings"));
    connect(acMemorySettings, &QAction::triggered, this,
            [this] { RunCommand([this] { acMemorySettingsExecute(); }); });
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    lvSuggestions->addActions({separator, acMemorySettings});
}

QString TOBLULangEditorForm::ChosenMemoryLocation()
{
    TBRKIniFile doc(EditorSettingsFileName());
    return MemoryLocationOf(ReadMemorySettings(doc));
}

void TOBLULangEditorForm::acMemorySettingsExecute()
{
    TLangEditorMemorySettings settings;
    {
        TBRKIniFile doc(EditorSettingsFileName());
        settings = ReadMemorySettings(doc);
    }
    if (!TLangEditorMemorySettingsForm::Execute(this, settings))
        return;
    {
        // Written now, not when the window closes: the next editor started
        // uses it too.
        // A settings file that cannot be written is said, and the memory in
        // use stays: the choice would be gone at the next start.
        const QString fileName = EditorSettingsFileName();
        const QString folder = PathGetFilePath(fileName);
        if (!folder.isEmpty() && !QFileInfo::exists(folder))
            QDir().mkpath(folder);
        TBRKIniFile doc(fileName);
        WriteMemorySettings(doc, settings);
        if (!doc.SaveToFile(fileName, doc.Encoding()))
            throw EBRKError(
                tr("The settings file \"%1\" cannot be written; the translation memory in use stays.")
                    .arg(QDir::toNativeSeparators(fileName)));
    }
    // The running memory finishes its task; the next lookup or feed goes to
    // the memory just chosen.
    m_memory.reset();
    // The glossary goes with the memory: the team's on its server, else the
    // translator's own.
    m_glossary.reset();
    m_glossaryLanguage.clear();
    UseGlossaryForChecks(TLangEditorGlossary::LocationFor(MemoryLocationOf(settings)));
    RefreshTable();
    UpdateGlossaryTerms();
    statusBar()->showMessage(tr("Translation memory: %1").arg(MemoryLocationOf(settings)));
    RequestSuggestions(false);
}
