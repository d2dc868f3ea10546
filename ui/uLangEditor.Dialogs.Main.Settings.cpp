// The window's settings file: read once when the start-up runs, written once
// when the window is destroyed. What the keys mean and where the file lives
// is model/uLangEditorSettings.h; this file moves the values between the file
// and the window.

#include "uLangEditor.Dialogs.Main.h"

#include "BRK.FileFormats.INI.h"
#include "BRK.Utils.FileSystem.h"
#include "uLangEditor.Style.h"
#include "uLangEditor.Table.h"
#include "uLangEditor.TableColumns.h"
#include "uLangEditor.WindowPlacement.h"
#include "uLangEditorFormats.h"
#include "uLangEditorSettings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTimer>

namespace {

// The widths are the wanted ones (uLangEditor.TableColumns.h): what a narrow
// window shows for the time being is not what the layout asks for.
QList<TLangEditorColumnLayout> ColumnLayout(const QHeaderView *header, const TLangEditorColumnFit &fit)
{
    QList<TLangEditorColumnLayout> columns;
    for (int i = 0; i < header->count(); ++i) {
        TLangEditorColumnLayout column;
        column.Position = header->visualIndex(i);
        // The table keeps the order Populate gives: no column takes part in
        // sorting.
        column.SortDirection = -1;
        column.SortPlace = -1;
        column.Visible = !header->isSectionHidden(i);
        column.Width = fit.WantedWidth(i);
        columns.append(column);
    }
    return columns;
}

void ApplyColumnLayout(QHeaderView *header, TLangEditorColumnFit &fit,
                       const QList<TLangEditorColumnLayout> &records)
{
    const int count = header->count();
    for (int i = 0; i < count && i < records.size(); ++i) {
        const TLangEditorColumnLayout &record = records[i];
        fit.SetWantedWidth(i, std::max(record.Width, header->minimumSectionSize()));
        header->setSectionHidden(i, !record.Visible);
    }
    const QList<int> order = ColumnDisplayOrder(records.mid(0, count), count);
    for (int position = 0; position < order.size(); ++position)
        header->moveSection(header->visualIndex(order[position]), position);
    fit.Refit();
}

// The remembered project is reopened only when it can be read: a file that
// vanished, became a folder or cannot be opened would load as an empty
// document, and its next Save would overwrite the user's file with nothing.
bool CanReopen(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly);
}

// A remembered template is taken only when it is still a file of the data
// folder. A missing one would leave an empty template whose version id 0
// the migration would stamp on the reopened file.
bool TemplateExists(const QString &templateName)
{
    return !templateName.isEmpty() && PathGetFileName(templateName) == templateName &&
           QFileInfo(TLangTemplateRepository::TemplatePath(templateName)).isFile();
}

} // namespace

void TOBLULangEditorForm::LoadSettings()
{
    m_settingsLoaded = true;
    TLangEditorSettings settings;
    bool darkStyle = false;
    {
        // Nothing is changed, so nothing is written when it closes.
        TBRKIniFile doc(EditorSettingsFileName());
        ReadEditorSettings(doc, settings);
        darkStyle = TLangEditorStyle::ReadSetting(doc);
        m_recentFiles.Load(doc);
        m_templateChoices.Load(doc);
    }
    acDarkStyle->setChecked(darkStyle);

    // No folder-selection dialog of this window uses them; they are carried
    // through to the next save as they were read.
    m_folderBrowserMru = settings.FolderBrowserMruText;
    m_folderBrowserSettings = settings.FolderBrowserText;
    if (settings.HasColumns)
        ApplyColumnLayout(lvEditor->header(), *m_columnFit, settings.Columns);
    acShowInvalidOnly->setChecked(settings.ShowInvalidValuesOnly);
    m_lastPathImport = settings.LastPathImport;
    m_lastPathOpen = settings.LastPathOpen;
    UpdateRecentMenu();

    const TLocalizationFormat *format =
        settings.LastProject.isEmpty() ? nullptr : TLocalizationFormats::GetFormat(settings.LastProject);
    const bool reopen = format && CanReopen(settings.LastProject);
    // A copy left by a crash is offered before the last project opens; when
    // it is restored, it takes the place of that project. A file of the
    // command line that cannot be opened says what opens instead.
    if (OfferRecovery() || OpenStartFile(reopen ? tr("The last localization, \"%1\", opens instead.")
                                                      .arg(QDir::toNativeSeparators(settings.LastProject))
                                                : tr("A new localization starts instead.")))
        return;
    if (!reopen) {
        acNew->trigger();
        return;
    }
    if (TemplateExists(settings.DefaultLanguage))
        SetTemplate(settings.DefaultLanguage);
    // Another format than the file's (or no template at all): the user picks
    // one that fits; a cancel ends the program.
    if (m_format != format && !SelectTemplate(settings.LastProject)) {
        if (!m_terminateRequested)
            Terminate();
        return;
    }
    LoadDocument(settings.LastProject, format);
}

void TOBLULangEditorForm::SaveSettings()
{
    // A window that never read the settings (its start-up never ran) has
    // nothing to remember and must not overwrite what an earlier run kept.
    if (!m_settingsLoaded)
        return;
    TLangEditorSettings settings;
    settings.ShowInvalidValuesOnly = acShowInvalidOnly->isChecked();
    settings.DefaultLanguage = m_templateName;
    settings.LastPathImport = m_lastPathImport;
    settings.LastPathOpen = m_lastPathOpen;
    settings.LastProject = m_fileName;
    settings.HasColumns = true;
    settings.Columns = ColumnLayout(lvEditor->header(), *m_columnFit);
    settings.FolderBrowserText = m_folderBrowserSettings;
    settings.FolderBrowserMruText = m_folderBrowserMru;
    // Runs in the destructor: a settings file that cannot be written is not
    // reported, and nothing may escape.
    try {
        const QString fileName = EditorSettingsFileName();
        const QString folder = PathGetFilePath(fileName);
        if (!folder.isEmpty() && !QFileInfo::exists(folder))
            QDir().mkpath(folder);
        // AutoSave writes it back when it closes, in the encoding it was read
        // in (UTF-16LE for a new file), through the safe save.
        TBRKIniFile doc(fileName, true);
        WriteEditorSettings(doc, settings);
        TLangEditorStyle::WriteSetting(doc, acDarkStyle->isChecked());
        TLangEditorWindowPlacement{LangEditorWindowPlace::SavedNormal(*this), isMaximized()}.Save(doc);
        m_templateChoices.Save(doc);
        m_recentFiles.Save(doc); // last of all, as its section promises
    } catch (...) {
    }
}

void TOBLULangEditorForm::RestoreWindowPlacement()
{
    // The frame, title bar included, goes onto the screen: first with the
    // frame the style suggests, once shown again with the real one.
    QTimer::singleShot(0, this, [this] { LangEditorWindowPlace::RefitFrame(*this); });
    TLangEditorWindowPlacement placement;
    {
        TBRKIniFile doc(EditorSettingsFileName());
        if (!placement.Load(doc))
            return;
    }
    LangEditorWindowPlace::PlaceOnScreens(*this, placement.Normal, true);
    if (placement.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}
