// The main window's document lifecycle and table commands. The widgets are
// built in uLangEditor.Dialogs.Main.Actions.cpp; this file holds what the
// commands do, so that tests drive exactly the code the menus run.

#include "uLangEditor.Dialogs.Main.h"

#include "BRK.Exceptions.h"
#include "BRK.UI.ValidationLabel.h"
#include "BRK.Utils.FileSystem.Recovery.h"
#include "BRK.Utils.FileSystem.h"
#include "uLangEditor.Dialogs.About.h"
#include "uLangEditor.Dialogs.Info.h"
#include "uLangEditor.Dialogs.Template.h"
#include "uLangEditor.MacroHighlighter.h"
#include "uLangEditor.Table.h"
#include "uLangEditor.UI.Dialogs.h"
#include "uLangEditor.Undo.h"
#include "uLangEditor.Version.h"
#include "uLangEditor.WindowPlacement.h"
#include "uLangEditorConverter.h"
#include "uLangEditorCore.Templates.Usable.h"
#include "uLangEditorFormats.Android.h"
#include "uLangEditorFormats.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

namespace {

const QString kInfoSection = QStringLiteral("File");
const QString kVersionIdKey = QStringLiteral("VersionId");

// A file Open can read: it exists, is no folder and opens for reading. The
// formats read an unreadable file as empty; taking that for the document
// would let the next Save overwrite the user's file with nothing.
void CheckReadable(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        throw EBRKFileError(fileName,
                            QCoreApplication::translate("TOBLULangEditorForm", "The file does not exist."));
    if (info.isDir())
        throw EBRKFileError(fileName,
                            QCoreApplication::translate("TOBLULangEditorForm", "The path is a folder."));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EBRKFileError(fileName, file.errorString());
}

} // namespace

TOBLULangEditorForm::TOBLULangEditorForm(QWidget *parent) : QMainWindow(parent)
{
    BRKInitUiResources();
    // Every row is kept between fills: a keystroke in the search box filters
    // them instead of reading both documents again.
    m_table.SetKeepEntries(true);
    m_tableModel = new TLangEditorTableModel(m_table, this);
    m_selectTemplate = [this](QWidget *owner, const QString &fileName, QString &templateName) {
        const bool offered = m_templateOffer && m_templateOffer->first == fileName;
        return TOBLULangEditorDefaultLangForm::ExecuteOffered(owner, fileName, templateName,
                                                              offered ? &m_templateOffer->second : nullptr);
    };
    m_editInfo = [](QWidget *owner, TLangIniFile &doc, const TLocalizationFormat *format) {
        return TOBLULangEditorInfoForm::Execute(owner, doc, format);
    };
    m_terminate = [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); };

    CreateActions();
    CreateLayout();
    CreateMenus();
    ConnectCommands();
    ConnectExchangeCommands();
    CreateStyleCommands();
    CreateComforts();
    CreateAssistance();
    CreateChecks();
    CreateGlossary();
    CreateMemoryChoice();
    UpdateColorScheme();
    // A dropped file opens wherever it lands, the search box included.
    setAcceptDrops(true);
    edSearch->setAcceptDrops(false);

    setWindowTitle(ProgramCaption());
    setMinimumSize(640, 480);
    // Client area 941 x 627 below the menu bar, centred on the screen; a
    // screen smaller than that (640 x 480) gets the window shrunk onto it,
    // frame and title bar included, so that its menu and banner are not off
    // the screen's edges.
    QRect client(QPoint(), QSize(941, 627 + menuBar()->sizeHint().height()));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        client.moveCenter(screen->availableGeometry().center());
    LangEditorWindowPlace::PlaceOnScreens(*this, client, false);
    UpdateActions();
}

TOBLULangEditorForm::~TOBLULangEditorForm()
{
    // The model observes the table, which is destroyed after the widgets.
    SaveSettings();
    CloseComforts();
    lvEditor->setModel(nullptr);
    delete m_tableModel;
    m_tableModel = nullptr;
}

QString TOBLULangEditorForm::ProgramCaption()
{
    return QStringLiteral("OBLU Localization Editor ") + LangEditorVersionText();
}

void TOBLULangEditorForm::SetTemplateDialog(TSelectTemplateProc proc)
{
    m_selectTemplate = std::move(proc);
}

void TOBLULangEditorForm::SetInfoDialog(TEditInfoProc proc)
{
    m_editInfo = std::move(proc);
}

void TOBLULangEditorForm::SetTerminateHandler(std::function<void()> proc)
{
    m_terminate = std::move(proc);
}

void TOBLULangEditorForm::Terminate()
{
    m_terminateRequested = true;
    if (m_terminate)
        m_terminate();
}

// --- Start and close ------------------------------------------------------------

void TOBLULangEditorForm::showEvent(QShowEvent *event)
{
    // Before the window is mapped, so that it appears where it was and not
    // first where it was designed.
    if (!m_placementRestored) {
        m_placementRestored = true;
        RestoreWindowPlacement();
    }
    QMainWindow::showEvent(event);
    if (m_startUpPosted)
        return;
    // The start-up dialogs must appear over the visible window: defer them to
    // the event loop, after the window has been shown.
    m_startUpPosted = true;
    QMetaObject::invokeMethod(this, &TOBLULangEditorForm::StartUp, Qt::QueuedConnection);
}

void TOBLULangEditorForm::StartUp()
{
    RunCommand([this] { LoadSettings(); });
    pnlWarning->setVisible(true);
    Memory().FeedFolder(TLangTemplateRepository::DataFolder());
    RequestSuggestions(true);
}

void TOBLULangEditorForm::closeEvent(QCloseEvent *event)
{
    bool mayClose = false;
    RunCommand([&] { mayClose = QuerySaveChanges(); });
    if (mayClose)
        event->accept();
    else
        event->ignore();
}

void TOBLULangEditorForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        UpdateColorScheme();
}

void TOBLULangEditorForm::UpdateColorScheme()
{
    // The desktop's palette decides: a dark window colour means the dark scheme.
    m_tableModel->SetDarkScheme(palette().color(QPalette::Window).lightness() < 128);
}

// --- Errors ---------------------------------------------------------------------

bool TOBLULangEditorForm::RunCommand(const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (const EBRKError &error) {
        ShowError(error.Message());
    } catch (const std::exception &error) {
        ShowError(QString::fromUtf8(error.what()));
    }
    return false;
}

void TOBLULangEditorForm::ShowError(const QString &message)
{
    BRKUserDialogs().MessageBox(this, windowTitle(), message, QMessageBox::Critical, QMessageBox::Ok);
}

// --- Document lifecycle -------------------------------------------------------------

void TOBLULangEditorForm::ApplyOpenEditor()
{
    if (lvEditor->IsEditing())
        lvEditor->ApplyEditor();
}

bool TOBLULangEditorForm::QuerySaveChanges()
{
    // A value still in its cell editor counts: without it the question would
    // not be asked, or Yes would save the file without the value.
    ApplyOpenEditor();
    if (!m_modified)
        return true;
    if (m_partialRead.IsPartial()) {
        // The file itself is never offered: saving it over would drop what
        // was not read. Edits can still go to another file.
        const auto answer = BRKUserDialogs().MessageBox(
            this, windowTitle(),
            tr("\"%1\" was read only in part and is not saved over.\n\nDo you want to save your changes "
               "under another name?")
                .arg(QDir::toNativeSeparators(m_partialRead.FileName)),
            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Yes) {
            if (acSaveAs->isEnabled())
                acSaveAsExecute();
        } else if (answer == QMessageBox::No) {
            SetModified(false);
        }
        return !m_modified;
    }
    const auto answer = BRKUserDialogs().MessageBox(this, windowTitle(), tr("Do you want to save changes?"),
                                                    QMessageBox::Question,
                                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) {
        if (acSave->isEnabled())
            acSaveExecute();
    } else if (answer == QMessageBox::No) {
        SetModified(false);
    }
    // A cancelled Save as after Yes leaves the document modified, and so
    // cancels the pending action.
    return !m_modified;
}

void TOBLULangEditorForm::SetModified(bool modified)
{
    m_modified = modified;
    setWindowModified(modified);
    UpdateValidationBanner();
}

void TOBLULangEditorForm::RefreshTable()
{
    // The refill replaces every row, and with them the open editor.
    ApplyOpenEditor();
    // The consistency view leaves out, inside the same reset, the rows
    // without a hint.
    const bool inconsistentOnly = acShowInconsistent && acShowInconsistent->isChecked();
    if (inconsistentOnly)
        m_table.BeginUpdate();
    TLangEditorTableHelper::Populate(m_table, m_localization, edSearch->text(),
                                     acShowInvalidOnly->isChecked(), m_template);
    if (inconsistentOnly) {
        m_consistency.Build(m_localization, m_template);
        m_table.RemoveRowsIf(
            [this](const TLangEditorTableRow &row) { return !m_consistency.Hint(row.Section, row.Key); });
        m_table.EndUpdate();
    }
    UpdateChecks();
    UpdateSearchResult();
    UpdateValidationBanner();
    UpdateInfoBanner();
    UpdateActions();
}

void TOBLULangEditorForm::FilterTable()
{
    // Nothing kept (a load that failed part-way cleared the table): the
    // documents are read again; so they are for the consistency view, whose
    // hints the kept rows do not carry.
    if (!m_table.Entries() || acShowInconsistent->isChecked() || ShowsCheckWarningsOnly()) {
        RefreshTable();
        return;
    }
    ApplyOpenEditor();
    TLangEditorTableHelper::Filter(m_table, edSearch->text(), acShowInvalidOnly->isChecked());
    UpdateSearchResult();
    UpdateValidationBanner();
    UpdateActions();
}

void TOBLULangEditorForm::acNewExecute()
{
    if (!QuerySaveChanges())
        return;
    m_localization.Clear();
    m_fileName.clear();
    m_partialRead = {};
    DocumentCleared();
    if (!SelectTemplate(QString())) {
        if (m_terminateRequested)
            return;
        // The previous template stays: show its rows against the emptied
        // localization instead of the rows of the discarded document.
        RefreshTable();
    }
    UpdateCaption();
    acEditInfo->trigger();
}

bool TOBLULangEditorForm::SelectTemplate(const QString &fileName, bool refresh, bool ask)
{
    // A file that two templates fit alike comes with the one chosen for it
    // last time preselected rather than the template in use.
    const QString chosenBefore = m_templateChoices.Find(fileName);
    // The offer made here is the dialog's too: the file and every template
    // are read for it once. A file OpenDocument has read already is fitted
    // by its document.
    m_templateOffer.reset();
    const auto forgetOffer = qScopeGuard([this] {
        m_templateOffer.reset();
        m_offeredTemplate.reset();
    });
    const bool readAlready = m_openedRead && m_openedRead->FileName == fileName;
    if (readAlready || (!ask && !chosenBefore.isEmpty())) {
        try {
            const QStringList folders = TLangTemplateRepository::DataFolders();
            // The best fitting template is kept as the offer read it, for
            // SetTemplate; an Android template is read otherwise there.
            const bool keep =
                TLocalizationFormats::GetFormat(fileName) != TLocalizationFormatAndroid::Instance();
            m_templateOffer.emplace(
                fileName, readAlready
                              ? TLangTemplateRepository::Offer(folders, fileName, m_openedRead->Document,
                                                               keep ? &m_offeredTemplate : nullptr)
                              : TLangTemplateRepository::Offer(folders, fileName));
        } catch (const std::exception &) {
            // A template that cannot be read: the dialog reads them again and
            // says which.
        }
    }
    if (!ask && !chosenBefore.isEmpty() && m_templateOffer) {
        const TTemplateOffer &offer = m_templateOffer->second;
        const bool fits = offer.Kind == TTemplateOfferKind::Fitting &&
                          std::any_of(offer.Candidates.cbegin(), offer.Candidates.cend(),
                                      [&](const TTemplateCandidate &c) { return c.Name == chosenBefore; });
        if (fits && SetTemplate(chosenBefore, refresh))
            return true;
    }
    QString templateName = chosenBefore.isEmpty() ? m_templateName : chosenBefore;
    while (m_selectTemplate && m_selectTemplate(this, fileName, templateName)) {
        if (SetTemplate(templateName, refresh)) {
            m_templateChoices.Remember(fileName, templateName);
            return true;
        }
        // Said already; the dialog comes again with the template in use.
        templateName = m_templateName;
    }
    if (!m_format)
        Terminate();
    return false;
}

bool TOBLULangEditorForm::SetTemplate(const QString &templateName, bool refresh)
{
    const TLocalizationFormat *format = TLocalizationFormats::GetFormat(templateName);
    const QString shownName = QDir::toNativeSeparators(templateName);
    QString fault;
    if (!format) {
        fault = tr("The template \"%1\" is no .lng or .xml file. It cannot be used.").arg(shownName);
    } else {
        try {
            // The template the offer has just read is not read again.
            const bool offered = m_offeredTemplate && m_templateOffer &&
                                 m_templateOffer->second.Candidates.first().Name == templateName;
            const TLangTemplateUse use =
                offered
                    ? TakeTemplate(m_template, *m_offeredTemplate)
                    : ReadTemplate(m_template, TLangTemplateRepository::TemplatePath(templateName), *format);
            m_offeredTemplate.reset();
            if (use.Fault == TLangTemplateUse::TFault::NoEntries) {
                fault = tr("The template \"%1\" gives no entry: it is empty, holds only a byte-order mark "
                           "or white space, or is not in its format (%2). It cannot be used.")
                            .arg(shownName, format->GetDescription());
            } else if (use.Fault == TLangTemplateUse::TFault::BrokenXml) {
                fault = tr("The template \"%1\" was read only in part: its XML is broken at line %2, "
                           "column %3 (%4). A template read only in part cannot be used.")
                            .arg(shownName)
                            .arg(use.Line)
                            .arg(use.Column)
                            .arg(use.XmlError);
            }
        } catch (const EBRKError &error) {
            fault = tr("The template \"%1\" cannot be used: %2").arg(shownName, error.Message());
        }
        if (!fault.isEmpty())
            RereadTemplate();
    }
    if (!fault.isEmpty()) {
        BRKUserDialogs().MessageBox(this, windowTitle(), fault, QMessageBox::Warning, QMessageBox::Ok);
        return false;
    }
    m_templateName = templateName;
    m_format = format;
    if (refresh)
        RefreshTable();
    return true;
}

void TOBLULangEditorForm::RereadTemplate()
{
    // The refused template was read over the one in use: that one is read
    // again, so the table goes on against what it showed. One that has become
    // unusable itself since leaves no template rather than a wrong one.
    const TLocalizationFormat *format = TLocalizationFormats::GetFormat(m_templateName);
    try {
        if (format &&
            ReadTemplate(m_template, TLangTemplateRepository::TemplatePath(m_templateName), *format).Usable())
            return;
    } catch (const EBRKError &) {
    }
    m_template.Clear();
}

void TOBLULangEditorForm::acOpenExecute()
{
    if (!QuerySaveChanges())
        return;
    if (RunFileDialog(false, TLocalizationFormats::GetAllSupportedFilter(), m_lastPathOpen))
        OpenDocument(m_fileDialogFileName);
}

void TOBLULangEditorForm::OpenDocument(const QString &fileName)
{
    const TLocalizationFormat *format = TLocalizationFormats::GetFormat(fileName);
    if (!format) {
        OfferTranslationFor(fileName, tr("The localization open now stays as it is."));
        return;
    }
    // Before anything looks at the file: the template dialog would otherwise
    // fit its template to a file torn by a killed save.
    RecoverInterruptedSave(fileName);
    CheckReadable(fileName);
    // The file is read once, here: the template is fitted to the document
    // read and LoadDocument shows it.
    try {
        m_openedRead = ReadDocument(fileName, format);
    } catch (const std::exception &) {
        // Left to the dialog and LoadDocument, which say why as they always
        // did.
    }
    const auto forgetRead = qScopeGuard([this] { m_openedRead.reset(); });
    // LoadDocument fills the table: the template alone is not shown first.
    if (SelectTemplate(fileName, false))
        LoadDocument(fileName, format);
}

void TOBLULangEditorForm::RecoverInterruptedSave(const QString &fileName)
{
    // A save of this file killed in the middle is repaired before the file
    // is read: its previous content comes back whole, and the user is told.
    // A file that may still be torn is not opened. A second call finds no
    // journal and does nothing.
    const TBRKSaveRecovery recovery = BRKRecoverInterruptedSave(fileName);
    if (recovery.State == TBRKSaveRecovery::TState::Failed)
        throw EBRKFileError(fileName, recovery.Message);
    if (!recovery.Message.isEmpty()) {
        const bool restored = recovery.State == TBRKSaveRecovery::TState::Restored;
        BRKUserDialogs().MessageBox(this, windowTitle(), recovery.Message,
                                    restored ? QMessageBox::Information : QMessageBox::Warning,
                                    QMessageBox::Ok);
    }
}

void TOBLULangEditorForm::LoadDocument(const QString &fileName, const TLocalizationFormat *format)
{
    // The reload and the reopen at start come here without OpenDocument.
    RecoverInterruptedSave(fileName);
    m_localization.Clear();
    m_table.Clear();
    SetModified(false);
    m_fileName = fileName;
    m_format = format;
    m_partialRead = {};

    std::unique_ptr<TReadDocument> read = std::move(m_openedRead);
    if (!read || read->FileName != fileName)
        read = ReadDocument(fileName, format);
    m_localization.TakeContent(read->Document);
    m_partialRead = read->PartialRead;
    ReportRead(*read);
    m_localization.SetModified(false);

    TOBLULangEditorConverter::Convert(m_localization, TLangTemplateRepository::ProductKey(m_templateName),
                                      m_template.VersionId(), format->KeepsVersion());
    if (m_localization.Modified()) {
        BRKUserDialogs().MessageBox(this, windowTitle(),
                                    tr("Your localization has been updated to v%1")
                                        .arg(TLangIniFile::VersionText(m_localization.VersionId())),
                                    QMessageBox::Information, QMessageBox::Ok);
    }
    SetModified(m_localization.Modified());
    RefreshTable();
    UpdateCaption();
    DocumentLoaded();
    // Changed on disk while its template was chosen: the table shows the file
    // as it was read, and the user is asked as for any outside change.
    if (m_watchDelay && (read->DiskTime != m_diskTime || read->DiskSize != m_diskSize)) {
        m_diskTime = read->DiskTime;
        m_diskSize = read->DiskSize;
        m_watchDelay->start();
    }
}

void TOBLULangEditorForm::acSaveExecute()
{
    ApplyOpenEditor();
    if (m_fileName.isEmpty()) {
        acSaveAsExecute();
        return;
    }
    if (!m_format || RefuseSaveOverPartialRead())
        return;
    m_localization.WriteInteger(kInfoSection, kVersionIdKey, m_template.VersionId());
    m_format->Export(m_localization, m_fileName);
    // Written whole under another name: that file is an ordinary document.
    const bool wasPartial = m_partialRead.IsPartial();
    m_partialRead = {};
    SetModified(false);
    DocumentSaved();
    if (wasPartial)
        UpdateCaption();
    ReportCompilerRefusals();
}

bool TOBLULangEditorForm::RefuseSaveOverPartialRead()
{
    if (!m_partialRead.WouldWriteOver(m_fileName))
        return false;
    BRKUserDialogs().MessageBox(
        this, windowTitle(),
        tr("\"%1\" was read only in part: reading stopped at line %2, column %3. Saving would write over "
           "the file with only what was read, so it is not saved.\n\nUse Save as to save what was read "
           "to another file.")
            .arg(QDir::toNativeSeparators(m_partialRead.FileName))
            .arg(m_partialRead.Line)
            .arg(m_partialRead.Column),
        QMessageBox::Warning, QMessageBox::Ok);
    return true;
}

void TOBLULangEditorForm::acSaveAsExecute()
{
    if (!m_format)
        return;
    ApplyOpenEditor();
    m_fileDialogFileName = DefaultFileName();
    const QString previousName = m_fileName;
    const QString previousFolder = m_lastPathOpen;
    if (!RunFileDialog(true, m_format->GetFilter(), m_lastPathOpen))
        return;
    m_fileName = m_fileDialogFileName;
    UpdateCaption();
    try {
        acSaveExecute();
    } catch (...) {
        // Nothing was written under the new name: the document keeps the
        // name it has on disk, so that the next Save does not go to a file
        // that does not exist.
        m_fileName = previousName;
        m_lastPathOpen = previousFolder;
        UpdateCaption();
        throw;
    }
}

void TOBLULangEditorForm::miSelectTemplateClick()
{
    SelectTemplate(m_fileName, true, true);
}

void TOBLULangEditorForm::acEditInfoExecute()
{
    TLangEditorUndoStep undoStep(*this, tr("Information"));
    if (!m_editInfo || !m_editInfo(this, m_localization, m_format))
        return;
    SetModified();
    UpdateInfoBanner();
    UpdateCaption();
    undoStep.Commit();
}

void TOBLULangEditorForm::acAboutExecute()
{
    TOBLULangEditorAboutForm::Execute(this);
}

void TOBLULangEditorForm::dtDropDrop(const QStringList &fileNames)
{
    if (fileNames.isEmpty() || !QuerySaveChanges())
        return;
    OpenDocument(fileNames.constFirst());
}

QString TOBLULangEditorForm::DefaultFileName()
{
    return TLangTemplateRepository::DefaultFileName(m_templateName,
                                                    m_localization.ReadInteger(kInfoSection, u"LangId", 0));
}

void TOBLULangEditorForm::UpdateCaption()
{
    // "[*]" is where the window system shows the modified mark (an asterisk)
    // while the window is marked modified.
    QString caption = ProgramCaption() + QStringLiteral(" - ") +
                      (m_fileName.isEmpty() ? DefaultFileName() : m_fileName) + QStringLiteral("[*]");
    if (m_partialRead.WouldWriteOver(m_fileName))
        caption += tr(" (read-only)");
    setWindowTitle(caption);
}

void TOBLULangEditorForm::UpdateInfoBanner()
{
    // Without a format nothing can be judged incomplete: the banner stays hidden.
    vlLangInformation->setVisible(m_format && m_format->IsInfoIncomplete(m_localization));
    UpdateSpeller();
}

bool TOBLULangEditorForm::RunFileDialog(bool save, const QString &filter, QString &lastFolder)
{
    TBRKFileDialogParams params;
    params.Filter = filter;
    params.InitialFolder = lastFolder;
    params.FileName = m_fileDialogFileName;
    params.FilterIndex = m_fileDialogFilterIndex;
    IBRKUserDialogs &dialogs = BRKUserDialogs();
    const bool chosen = save ? dialogs.SaveFileName(this, params) : dialogs.OpenFileName(this, params);
    if (!chosen)
        return false;
    m_fileDialogFileName = params.FileName;
    m_fileDialogFilterIndex = params.FilterIndex;
    lastFolder = PathGetFilePath(params.FileName);
    return true;
}

void TOBLULangEditorForm::UpdateActions()
{
    acSave->setEnabled(m_format != nullptr);
    acSaveAs->setEnabled(m_format != nullptr);
    acCopyOriginal->setEnabled(FocusedRow().IsValid());
    acDeleteKey->setEnabled(CanDeleteKey());
}

// --- Translation table -----------------------------------------------------------

TLangEditorRowPos TOBLULangEditorForm::FocusedRow() const
{
    return lvEditor->FocusedPos();
}

bool TOBLULangEditorForm::CanDeleteKey() const
{
    const TLangEditorRowPos pos = FocusedRow();
    return m_table.IsValidPos(pos) && m_table.Row(pos).State == vsUnused;
}

void TOBLULangEditorForm::SetTranslatedValue(TLangEditorRowPos pos, const QString &value)
{
    if (!m_table.IsValidPos(pos))
        return;
    // The translator's own edit, or an editor applied unchanged, confirms a
    // value that was waiting for review.
    MarkToReview(pos, false);
    // Applying an editor that changed nothing changes nothing: the document
    // stays unmodified, as the undo history does.
    const TLangEditorTableRow &row = m_table.Row(pos);
    QString stored;
    if (m_localization.ReadValue(row.Section, row.Key, stored) && stored == value)
        return;
    RecordValueChange(pos, value);
    TLangEditorTableHelper::SetTranslatedValue(m_table, pos, m_localization, value);
    SetModified(true);
}

void TOBLULangEditorForm::acShowInvalidOnlyExecute()
{
    FilterTable();
}

void TOBLULangEditorForm::lvEditorFocusedRowChanged()
{
    // A row that became valid stays until the focus leaves it; then every
    // valid row goes. The removal moves the focus itself, hence the guard.
    if (acShowInvalidOnly->isChecked() && !m_removingValidRows) {
        m_removingValidRows = true;
        TLangEditorTableHelper::RemoveValidRows(m_table);
        m_removingValidRows = false;
        UpdateSearchResult();
    }
    UpdateActions();
}

void TOBLULangEditorForm::miEditKeyClick()
{
    if (lvEditor->IsEditing()) {
        lvEditor->ApplyEditor();
        return;
    }
    const TLangEditorRowPos pos = FocusedRow();
    if (m_table.IsValidPos(pos))
        lvEditor->OpenEditor(pos, 2);
}

void TOBLULangEditorForm::miEditInBoxClick()
{
    const TLangEditorRowPos pos = FocusedRow();
    if (!m_table.IsValidPos(pos))
        return;
    const TLangEditorTableRow &row = m_table.Row(pos);
    QString text = row.TranslatedValue;
    text.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
    const TLangEditorBoxHighlighting highlighting(
        row.DefaultValue, [this] { return Speller(); }, row.Note);
    if (!BRKUserDialogs().EditText(this, tr("Editing the \"%1\" key").arg(row.Key), text))
        return;
    SetTranslatedValue(pos, LineBreaksToEscapes(text));
}

void TOBLULangEditorForm::acCopyOriginalExecute()
{
    const TLangEditorRowPos pos = FocusedRow();
    if (!m_table.IsValidPos(pos))
        return;
    const QString defaultValue = m_table.Row(pos).DefaultValue;
    // With an editor open on this translation the text goes into the editor;
    // the user still applies or cancels the edit.
    if (lvEditor->IsEditing() && lvEditor->EditedColumn() == 2 && lvEditor->EditedPos() == pos)
        lvEditor->SetEditorText(defaultValue);
    else
        SetTranslatedValue(pos, defaultValue);
}

void TOBLULangEditorForm::acDeleteKeyExecute()
{
    if (!CanDeleteKey())
        return;
    const TLangEditorRowPos pos = FocusedRow();
    const TLangEditorTableRow &row = m_table.Row(pos);
    RecordDeleteKey(pos);
    m_localization.DeleteKey(row.Section, row.Key);
    m_table.DeleteRow(pos);
    SetModified(true);
    UpdateSearchResult();
    UpdateActions();
}

TLangEditorRowPos TOBLULangEditorForm::JumpStart(bool forward) const
{
    const auto step = [this, forward](TLangEditorRowPos pos) {
        return forward ? m_table.Next(pos) : m_table.Prior(pos);
    };
    if (lvEditor->HasCurrentRow())
        return step(FocusedRow());
    if (lvEditor->currentIndex().isValid())
        return forward ? FocusedRow() : step(FocusedRow());
    return forward ? m_table.First() : m_table.Last();
}

void TOBLULangEditorForm::acJumpToErrorExecute(int tag)
{
    // The walk starts after (before) the current row, so that pressing the key
    // again goes from one error to the next. Without a current row the walk
    // starts at the table's first (last) row, on a group header at its first
    // row going down and before it going up: the row itself is examined then.
    const bool forward = tag > 0;
    for (TLangEditorRowPos pos = JumpStart(forward); m_table.IsValidPos(pos);
         pos = forward ? m_table.Next(pos) : m_table.Prior(pos)) {
        if (m_table.Row(pos).State != vsValid) {
            lvEditor->FocusRow(pos);
            return;
        }
    }
    BRKUserDialogs().Beep();
}
