#pragma once
// TOBLULangEditorForm, the editor's main window. It owns the two documents of
// a run (the localization being edited and its template), the current
// exchange format, the file name, the modified mark, the template name and
// the remembered folders, and it runs the document lifecycle: start-up, New,
// Open (template choice and migration of old files), Save, Save as, template
// change, dropped files and close.
//
// Behaviour callers rely on:
// - The command functions (acNewExecute, acOpenExecute, ..., dtDropDrop) are
//   the whole logic of their command and may be called directly; errors they
//   raise (EBRKError) propagate. The actions run them through RunCommand,
//   which shows such an error in the standard error box and goes on.
// - Every message box, file dialog, text box and beep goes through
//   BRKUserDialogs() (uLangEditor.UI.Dialogs.h); the template dialog through
//   the replaceable SetTemplateDialog seam; ending the program (a template
//   choice cancelled while no template was ever loaded) through
//   SetTerminateHandler. So the window runs under a test without any modal
//   dialog waiting.
// - The start-up work (LoadSettings, then the validation banner) runs from a
//   queued call posted when the window is first shown, so the window is on
//   screen before any start-up dialog appears.
// - Settings (model/uLangEditorSettings.h): LoadSettings reopens the last
//   project with its template when the file can still be read, else runs
//   New; the destructor writes them, but only when LoadSettings ran, so a
//   window whose start-up never ran leaves an earlier run's settings alone.
//   The window's size, position and maximised state are kept too
//   (uLangEditor.WindowPlacement.h); the first show applies them.
// - Search: every change of edSearch refills the table; Esc in it closes
//   the bar, Ctrl+L shows the Tools menu.
// - acDarkStyle ("Dark style", View menu) switches the whole application
//   between its own look and the dark style (uLangEditor.Style.h) as its
//   check changes, also when the settings set it; the table's rows follow.
//   Its state is kept as "DarkStyle" in the settings file's "UI" section.
// - Save and Save as are enabled exactly while a current format exists.
// - Open and dropped files refuse, with the standard error box, a file that
//   cannot be read (missing, a folder, unreadable); the current document is
//   left as it was.
// - Actions whose commands other units provide (acSearch) exist with their
//   captions and shortcuts; those units connect to their triggered() signal.
// - The exchange commands (acExportToTextFile, acImportFromTextFile, the
//   Tools menu's miImportTranslatedValues) run the functions declared below.
//   The menu-item shortcuts Alt+E and Alt+F run their items ahead of the menu
//   bar's access keys of "&Edit" and "&File" while the item can be chosen
//   (enabled, visible, in a menu the menu bar shows); otherwise the key opens
//   its menu.
// - Opening an Android file that breaks part-way or holds resources other
//   than plain strings shows one warning box (where reading stopped, how many
//   resources a save will not keep) before the document is shown.
// - A file read only in part (PartialRead(): broken XML, text before the
//   first section of a .lng) is open read-only: the caption says so, Save
//   refuses with the reason, a close or another open never offers to save
//   it over (only under another name, when it was edited), and a recovery
//   copy restored later is read-only again. Save as to another file writes
//   what was read and makes that file an ordinary document.
// - acEditInfo runs the Information dialog through the replaceable
//   SetInfoDialog seam; on OK the document is marked modified and the
//   information banner and the caption are updated. New triggers it as its
//   last step; a click on vlLangInformation triggers it too. acAbout shows
//   the About box.

#include "uLangEditor.RecentFiles.h"
#include "uLangEditor.TemplateChoices.h"
#include "uLangEditorCore.Checks.Config.h"
#include "uLangEditorCore.Checks.Counts.h"
#include "uLangEditorCore.Consistency.h"
#include "uLangEditorCore.Glossary.h"
#include "uLangEditorCore.Memory.h"
#include "uLangEditorCore.PartialRead.h"
#include "uLangEditorCore.Spelling.h"
#include "uLangEditorCore.h"

#include <QDateTime>
#include <QHash>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QTimer;
class QToolButton;
class QUndoStack;
class TBRKValidationLabel;
class TLangEditorColumnFit;
class TLangEditorTableModel;
class TLangEditorTreeView;
class TLangEditorUndoStep;
class TLocalizationFormat;

class TOBLULangEditorForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TOBLULangEditorForm(QWidget *parent = nullptr);
    ~TOBLULangEditorForm() override;

    // "OBLU Localization Editor v1.85.187".
    static QString ProgramCaption();

    // --- Seams -------------------------------------------------------------
    // Shows the template dialog: file name of the localization (or empty) and
    // the current template name (in, and out on true).
    using TSelectTemplateProc =
        std::function<bool(QWidget *owner, const QString &fileName, QString &templateName)>;
    void SetTemplateDialog(TSelectTemplateProc proc);
    // Shows the Information dialog on the localization with the current
    // format; true when it wrote the information keys (OK).
    using TEditInfoProc =
        std::function<bool(QWidget *owner, TLangIniFile &doc, const TLocalizationFormat *format)>;
    void SetInfoDialog(TEditInfoProc proc);
    // Ends the program; by default quits the application's event loop.
    void SetTerminateHandler(std::function<void()> proc);
    bool TerminateRequested() const { return m_terminateRequested; }
    // Showing the window then posts no start-up (a test that only looks).
    void SkipStartUpForTesting() { m_startUpPosted = true; }

    // --- State ---------------------------------------------------------------
    TLangIniFile &Localization() { return m_localization; }
    TLangIniFile &Template() { return m_template; }
    TLangEditorTable &Table() { return m_table; }
    const TLocalizationFormat *CurrentFormat() const { return m_format; }
    const QString &FileName() const { return m_fileName; }
    bool Modified() const { return m_modified; }
    // Where the open file was read only in part; not partial for a file read
    // whole, a new document and one saved under another name since.
    const TLangPartialRead &PartialRead() const { return m_partialRead; }
    const QString &TemplateName() const { return m_templateName; }
    QString &LastPathOpen() { return m_lastPathOpen; }
    QString &LastPathImport() { return m_lastPathImport; }
    // FileDialog's file name and selected filter entry after its last run.
    const QString &FileDialogFileName() const { return m_fileDialogFileName; }
    int FileDialogFilterIndex() const { return m_fileDialogFilterIndex; }

    // --- Document lifecycle ----------------------------------------------------
    // True when the pending action may go on (saved, discarded or unchanged).
    // Like Save, Save as, RefreshTable and the exports, it first applies an
    // open cell editor, so that a typed value is never lost.
    bool QuerySaveChanges();
    void ApplyOpenEditor();
    void SetModified(bool modified = true);
    // Populate from both documents, the search text and the invalid-only
    // option; then the search result, the validation and information banners.
    // Run after every change of the documents other than SetTranslatedValue.
    void RefreshTable();
    // The same from the rows kept by the last RefreshTable, for a change of
    // the search text or the invalid-only option alone.
    void FilterTable();
    void LoadDocument(const QString &fileName, const TLocalizationFormat *format);
    void OpenDocument(const QString &fileName);
    // Without refresh the table is left for the caller to fill. A template
    // that cannot be used (uLangEditorCore.Templates.Usable.h) is said in a
    // message box and changes nothing: the previous template stays and false
    // is returned.
    bool SetTemplate(const QString &templateName, bool refresh = true);
    // The template dialog, again after a template that cannot be used, until
    // one is set (true) or the dialog is cancelled (false; without any
    // template loaded the program ends). A file opened again whose template
    // chosen last time still fits it closely gets that template without the
    // dialog, unless `ask` (the Select template command) wants it shown.
    bool SelectTemplate(const QString &fileName, bool refresh = true, bool ask = false);
    // Reads the template in use (m_templateName) into m_template again.
    void RereadTemplate();
    void UpdateCaption();
    void UpdateInfoBanner();
    // Runs FileDialog with the filter, starting in lastFolder with the
    // dialog's current file name; on success stores the folder of the chosen
    // file into lastFolder; the chosen path is then FileDialogFileName().
    bool RunFileDialog(bool save, const QString &filter, QString &lastFolder);
    // Product part of the template name, the language of "LangId" (or
    // NewLocalization) and the template's extension.
    QString DefaultFileName();

    // --- Translation table --------------------------------------------------------
    void SetTranslatedValue(TLangEditorRowPos pos, const QString &value);
    // The invalid entries of the whole file, with how many of them the table
    // shows and whether valid values are hidden (Main.Banner.cpp).
    void UpdateValidationBanner();
    void UpdateSearchResult();
    bool CanDeleteKey() const;
    // The focused row (see TLangEditorTreeView::FocusedPos).
    TLangEditorRowPos FocusedRow() const;

    // --- Commands --------------------------------------------------------------
    void acNewExecute();
    void acOpenExecute();
    void acSaveExecute();
    void acSaveAsExecute();
    void miSelectTemplateClick();
    void acEditInfoExecute();
    void acAboutExecute();
    void acCopyOriginalExecute();
    void acDeleteKeyExecute();
    void acShowInvalidOnlyExecute();
    // Search bar (uLangEditor.Dialogs.Main.Search.cpp): beeps when edSearch
    // has the focus, else shows the bar and selects the search text.
    void acSearchExecute();
    // Hides the bar, empties the search text and refills the table once.
    void btnCancelSearchClick();
    void acJumpToErrorExecute(int tag);
    // Edit menu, Alt+Shift+Down (Main.Spelling.cpp): the next row below the
    // current one whose translated value holds a misspelled word; a beep
    // when there is none or no dictionary. The table underlines such words.
    void acJumpToSpellingErrorExecute();
    QAction *acJumpToNextSpellingError = nullptr;
    void miEditKeyClick();
    void miEditInBoxClick();
    void lbValidationWarningClick();
    void dtDropDrop(const QStringList &fileNames);
    void lvEditorFocusedRowChanged();

    // Exchange with translators (uLangEditor.Dialogs.Main.Exchange.cpp).
    // Writes the table rows that are not (completely) translated, with the
    // template's text, in the format; with none, no file is created or
    // changed. Returns the number of entries written.
    qsizetype ExportErrors(const QString &fileName, const TLocalizationFormat *format);
    // Both run FileDialog with the text formats and XLIFF in
    // LastPathImport(); the chosen name's extension picks the format
    // (uLangEditorCore.ExchangeFiles.h), for the import the content where the
    // name has none. The export appends the selected entry's extension to a
    // name without a listed one. The import
    // merges with overwrite, then marks the document modified; a file that
    // cannot be opened raises EBRKFileError and changes nothing.
    void acExportToTextFileExecute();
    void acImportFromTextFileExecute();
    // Tools menu: name=value lines of a text file chosen in TextFileDialog
    // ("Text Files (*.txt;)|*.txt;", no initial folder) written into the
    // localization; an unopenable file raises EBRKFileError, changes nothing.
    void miImportValuesFromFileClick();

    // Runs a command; an error it raises is shown in the standard error box.
    // Returns false when it raised.
    bool RunCommand(const std::function<void()> &command);
    void ShowError(const QString &message);

    // --- Undo, progress, recent files, outside changes, recovery ---------------
    // (uLangEditor.Dialogs.Main.Comforts.cpp)
    // - acUndo/acRedo (first in the Edit menu) undo and redo every change of
    //   the localization made in the window, an import or the Information
    //   dialog's OK as one step; the modified mark follows (undoing back to
    //   the saved state clears it). Loading, New and a save under a new name
    //   start a new history.
    // - lbProgress, below the banner: ProgressText over all entries.
    // - miOpenRecent below acOpen: the last localizations (RecentFiles());
    //   choosing a file that is gone removes it with a message.
    // - The open file is watched; a change by another program asks whether
    //   to reload it (CheckOutsideChange; the editor's own saves are ignored).
    // - While modified, a recovery copy is written every 2 minutes
    //   (WriteRecoveryCopy); removed by Save and by a clean exit. LoadSettings
    //   offers a copy left by a crash before the last project opens
    //   (OfferRecovery, true when it restored the copy).
    QUndoStack *UndoStack() const { return m_undoStack; }
    TLangEditorRecentFiles &RecentFiles() { return m_recentFiles; }
    void OpenRecentFile(const QString &fileName);
    void UpdateProgress();
    void CheckOutsideChange();
    void WriteRecoveryCopy();
    bool OfferRecovery();

    // --- Translator assistance (uLangEditor.Dialogs.Main.Assist.cpp) -----------
    // - Memory(): the translation memory on its worker thread (created on
    //   first use). Every loaded and every saved localization with a LangId
    //   is fed to it; the start-up feeds the data folder's localizations.
    // - pnlAssist, below the table: lvSuggestions lists the memory's matches
    //   for the focused row's template text (exact ones with where they were
    //   used, then fuzzy ones with their similarity); they are asked for when
    //   the focused row changes and arrive later (SuggestionsArrived).
    //   Ctrl+1..Ctrl+9 (and a double click) take suggestion n as the row's
    //   value: an undo step like any edit, validated like any value. A fuzzy
    //   one leaves the row marked "to review" (Main.Review.cpp) until the
    //   translator edits the value or confirms it (applies its editor); such
    //   a value stays out of the memory.
    // - acFillFromMemory (Edit): every untranslated entry with an exact
    //   match gets its most used translation, as one undo step; lbProgress
    //   tells how many.
    // - acShowInconsistent (View): only the entries with a consistency hint
    //   (uLangEditorCore.Consistency.h) stay in the table; lbVariants shows
    //   the hint of the focused row. The validation states stay as they are.
    // - Spelling: with the dictionary of the localization's language the
    //   in-place editor and the edit box underline misspelled words and
    //   offer suggestions and "Add to dictionary". A language without a
    //   dictionary is named once in the status bar.
    TLangEditorMemoryService &Memory();
    // Asks for the focused row's suggestions, ahead of the queued feeds or
    // after them (a document or folder just fed).
    void RequestSuggestions(bool afterFeeds = false);
    const std::vector<TLangEditorMemoryMatch> &Suggestions() const { return m_suggestions; }
    void TakeSuggestion(int index);
    // The entry holds a value taken from a fuzzy match, not yet reviewed.
    bool ToReview(const QString &section, const QString &key);
    void acFillFromMemoryExecute();
    void acShowInconsistentExecute();
    // The speller of the localization's language; null without a dictionary.
    TLangEditorSpeller *Speller();

    // --- Memory exchange and glossary (uLangEditor.Dialogs.Main.Glossary.cpp) ---
    // - The suggestion panel's context menu: export the memory
    //   as TMX, import a TMX file into it, import and export the glossary
    //   (TBX, CSV). A file that cannot be taken changes nothing and says why.
    // - lbGlossary, above the suggestions: the glossary terms found in the
    //   focused row's template text with their target terms in the
    //   localization's language (read once per language, again after an
    //   import).
    TLangEditorGlossary &Glossary();
    void UpdateGlossaryTerms();
    void acExportMemoryExecute();
    void acImportMemoryExecute();
    void acImportGlossaryExecute();
    void acExportGlossaryExecute();
    QLabel *lbGlossary = nullptr;
    QAction *acExportMemory = nullptr;
    QAction *acImportMemory = nullptr;
    QAction *acImportGlossary = nullptr;
    QAction *acExportGlossary = nullptr;

    // --- The memory used (uLangEditor.Dialogs.Main.MemoryChoice.cpp) ---
    // - acMemorySettings, in the suggestion panel's context menu: the Memory
    //   dialog ("Local file" / "Team server"). What OK sets is written to the
    //   settings file at once, and the window's memory is opened anew on it.
    // - ChosenMemoryLocation: what the settings file chose, read when the
    //   window's memory is opened.
    void CreateMemoryChoice();
    void acMemorySettingsExecute();
    static QString ChosenMemoryLocation();
    QAction *acMemorySettings = nullptr;

    // --- Components ------------------------------------------------------------
    QAction *acNew = nullptr;
    QAction *acOpen = nullptr;
    QAction *acSave = nullptr;
    QAction *acSaveAs = nullptr;
    QAction *acEditInfo = nullptr;
    QAction *acAbout = nullptr;
    QAction *acCopyOriginal = nullptr;
    QAction *acSearch = nullptr;
    QAction *acJumpToPrevError = nullptr;
    QAction *acJumpToNextError = nullptr;
    QAction *acDeleteKey = nullptr;
    QAction *acShowInvalidOnly = nullptr;
    QAction *acExportToTextFile = nullptr;
    QAction *acImportFromTextFile = nullptr;
    QAction *acDarkStyle = nullptr; // View menu; uLangEditor.Dialogs.Main.Style.cpp
    QAction *acUndo = nullptr;
    QAction *acRedo = nullptr;
    QMenu *miOpenRecent = nullptr;
    QLabel *lbProgress = nullptr;
    QAction *acFillFromMemory = nullptr;
    QAction *acShowInconsistent = nullptr;
    QWidget *pnlAssist = nullptr;
    QLabel *lbVariants = nullptr;
    QListWidget *lvSuggestions = nullptr;

    QMenu *miFile = nullptr;
    QMenu *miEdit = nullptr;
    QMenu *miView = nullptr;
    QMenu *miTools = nullptr;
    QMenu *miHelp = nullptr;
    QAction *miSelectTemplate = nullptr;
    QAction *miExit = nullptr;
    QAction *miImportFromTextFile = nullptr; // acImportFromTextFile with Alt+I
    QAction *miExportToTextFile = nullptr;   // acExportToTextFile with Alt+E
    QAction *miImportTranslatedValues = nullptr;

    QMenu *pmEditor = nullptr;
    QAction *miEditKey = nullptr;
    QAction *miEditInBox = nullptr;
    QAction *miDeleteKey = nullptr;

    QWidget *pnlMain = nullptr;
    QWidget *pnlSearch = nullptr;
    QLineEdit *edSearch = nullptr;
    QLabel *lbSearchResult = nullptr;
    QToolButton *btnCancelSearch = nullptr;
    TLangEditorTreeView *lvEditor = nullptr;
    QWidget *pnlWarning = nullptr;
    TBRKValidationLabel *lbValidationWarning = nullptr;
    QLabel *lbValidationWarningHint = nullptr;
    TBRKValidationLabel *vlLangInformation = nullptr;

    // --- The desktop (uLangEditor.Dialogs.Main.Desktop.cpp) -------------------
    // - SetStartFile: the file named on the command line. The start-up opens
    //   it as Open does, in place of the last project, after a recovery copy
    //   was offered; when it cannot be opened the error box says why and the
    //   start-up goes on as without it.
    // - A local file dropped anywhere on the window opens as one dropped on
    //   the table does (dtDropDrop).
    void SetStartFile(const QString &fileName) { m_startFile = fileName; }

protected:
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Built in uLangEditor.Dialogs.Main.Actions.cpp.
    void CreateActions();
    void CreateMenus();
    void CreateLayout();
    void ConnectCommands();
    // The exchange commands and their menu-item shortcuts (Exchange.cpp).
    void ConnectExchangeCommands();
    // The end of an import into the document: marked modified, the table
    // refilled, the undo step committed, then a warning about the entries the
    // document refused.
    void FinishImport(TLangEditorUndoStep &undoStep, const QString &fileName, qsizetype entries,
                      const QStringList &refused);
    // Says in the status bar how many entries an export wrote into the file.
    void ReportExport(const QString &fileName, qsizetype entries);
    // Restores the file's previous content when an in-place save of it was
    // killed, and says so; raises when the file may be torn.
    void RecoverInterruptedSave(const QString &fileName);
    // A localization file as it was read: its document, where reading it
    // stopped short, and what the user must be told about what could not be
    // taken over (for an Android file what the text model lacks, for any file
    // content that gave no entry).
    struct TReadDocument {
        QString FileName;
        TLangIniFile Document;
        TLangPartialRead PartialRead;
        QStringList Notes;
        // The file as it was before the read, so that a change made to it
        // before the document is shown is noticed as any outside change.
        QDateTime DiskTime;
        qint64 DiskSize = -1;
    };
    // Reads the file once (Android.cpp): OpenDocument reads it before the
    // template is chosen, so that the offer is fitted to the document that
    // LoadDocument then shows; the reload and the reopen at start read it in
    // LoadDocument.
    static std::unique_ptr<TReadDocument> ReadDocument(const QString &fileName,
                                                       const TLocalizationFormat *format);
    // Tells the notes of the read, in one box before the table is shown.
    void ReportRead(const TReadDocument &read);
    // After an Android save: the strings Android's resource compiler will
    // refuse, which the file holds as the translator wrote them (Android.cpp).
    void ReportCompilerRefusals();
    // Settings file (uLangEditor.Dialogs.Main.Settings.cpp).
    void LoadSettings();
    void SaveSettings();
    // The remembered size, position and maximised state (WindowPlacement.h),
    // applied as the window is first shown, before it is on the screen.
    void RestoreWindowPlacement();
    // Search bar commands and keys (uLangEditor.Dialogs.Main.Search.cpp).
    void ConnectSearch();
    // The dark-style item of the View menu, accessible names and the focus
    // order (uLangEditor.Dialogs.Main.Style.cpp).
    void CreateStyleCommands();
    // Undo, recent files, watching and recovery (Main.Comforts.cpp): built
    // after the menus; the Record* calls come before the change they note,
    // the Document* ones after the lifecycle step they name.
    void CreateComforts();
    void RecordValueChange(TLangEditorRowPos pos, const QString &value);
    void RecordDeleteKey(TLangEditorRowPos pos);
    void DocumentLoaded();
    void DocumentCleared();
    void DocumentSaved();
    void UpdateRecentMenu();
    void WatchFile();
    void RemoveOwnRecoveryCopy();
    // Run by the destructor: a clean exit leaves no recovery copy of this
    // window behind, and the undo history goes before the table it refers to.
    void CloseComforts();

public:
    // --- Quality checks (uLangEditor.Dialogs.Main.Checks.cpp) -----------------
    // - A valid row a check warns of shows the check's glyph, colour and
    //   message (the model asks m_entryChecks, set up again by every
    //   RefreshTable from the settings file beside the localization, which
    //   is read again only when it changed).
    // - acShowCheckWarnings (View) keeps only those rows; acIgnoreCheck
    //   ("Ignore this check here", in pmEditor) exempts the focused row from
    //   the checks that warn of it in the settings file; lbCheckCounts in the
    //   status bar counts the file's errors and warnings (unused keys and
    //   check warnings) apart, over every entry after a refill and for the
    //   changed row alone after an edit.
    void IgnoreChecksHere();
    // The ids of the checks that warn of the focused row.
    QStringList FocusedRowChecks() const;
    void UpdateCheckCounts();
    bool ShowsCheckWarningsOnly() const;
    QAction *acShowCheckWarnings = nullptr;
    QAction *acIgnoreCheck = nullptr;
    QLabel *lbCheckCounts = nullptr;

private:
    void CreateChecks();
    // Part of RefreshTable: the checks set up anew, the check view's rows,
    // the counts.
    void UpdateChecks();
    TLangEditorEntryChecks m_entryChecks;
    TLangEditorCheckCounts m_checkCounts;

    // Translator assistance (Main.Assist.cpp).
    void CreateAssistance();
    void CreateGlossary();
    void FeedMemory();
    void ShowSuggestions(std::vector<TLangEditorMemoryMatch> matches);
    void UpdateVariants();
    void UpdateSpeller();
    // Search, the invalid-only view or the consistency view leave rows out.
    bool TableFiltered() const;

    void StartUp();
    void Terminate();
    void UpdateActions();
    void UpdateColorScheme();

    TLangIniFile m_localization;
    TLangIniFile m_template;
    TLangEditorTable m_table;
    TLangEditorTableModel *m_tableModel = nullptr;
    TLangEditorColumnFit *m_columnFit = nullptr; // the table's widths within its width
    const TLocalizationFormat *m_format = nullptr;
    QString m_fileName;
    QString m_startFile;
    // otherwise: what the start does instead when the file cannot be opened.
    bool OpenStartFile(const QString &otherwise);
    // A file to open whose name no format handles (uLangEditor.Dialogs.Main.Desktop.cpp):
    // said, with the offer of a new translation from a chosen template
    // where one exists; true when it was started. Nothing else changes.
    bool OfferTranslationFor(const QString &fileName, const QString &otherwise);
    bool m_modified = false;
    TLangPartialRead m_partialRead;
    // Save refuses to write over a file read only in part (true when it did).
    bool RefuseSaveOverPartialRead();
    QString m_templateName;
    QString m_lastPathOpen;
    QString m_lastPathImport;
    QString m_fileDialogFileName;
    int m_fileDialogFilterIndex = 0;
    QString m_textFileDialogFileName; // TextFileDialog's file name after its last run

    TSelectTemplateProc m_selectTemplate;
    // The template offer SelectTemplate made for a file, while it asks.
    std::optional<std::pair<QString, TTemplateOffer>> m_templateOffer;
    // The file OpenDocument has read, while its template is chosen.
    std::unique_ptr<TReadDocument> m_openedRead;
    // The first template of m_templateOffer as the offer read it (not for
    // Android files), until SetTemplate takes it or the choice ends.
    std::unique_ptr<TBRKIniFile> m_offeredTemplate;
    // Work left for after the table's next paint (Main.AfterPaint.cpp).
    void AfterTablePainted(std::function<void()> task);
    void RunAfterPaint();
    std::vector<std::function<void()>> m_afterPaint;
    QObject *m_paintWatch = nullptr;
    TEditInfoProc m_editInfo;
    std::function<void()> m_terminate;
    bool m_terminateRequested = false;
    bool m_startUpPosted = false;
    bool m_removingValidRows = false;
    // Settings (uLangEditor.Dialogs.Main.Settings.cpp): saved only after they
    // were loaded; the folder-selection dialog's sections carried through.
    bool m_settingsLoaded = false;
    bool m_placementRestored = false;
    QString m_folderBrowserSettings;
    QString m_folderBrowserMru;
    // Main.Comforts.cpp
    QUndoStack *m_undoStack = nullptr;
    QString m_historyFileName; // the file the undo history belongs to
    TLangEditorRecentFiles m_recentFiles;
    TLangEditorTemplateChoices m_templateChoices; // the template chosen per file, preselected next time
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_watchDelay = nullptr;
    QDateTime m_diskTime; // the watched file as the editor last read or wrote it
    qint64 m_diskSize = -1;
    bool m_askingOutsideChange = false;
    QTimer *m_recoveryTimer = nullptr;
    bool m_recoveryWritten = false; // the copy in the folder is this window's
    // Main.Assist.cpp
    std::unique_ptr<TLangEditorMemoryService> m_memory;
    std::shared_ptr<TLangEditorGlossary> m_glossary; // opened on first use
    TGlossaryIndex m_glossaryIndex;                  // the terms of m_glossaryLanguage
    QString m_glossaryLanguage;
    QString m_glossaryError; // why the terms of m_glossaryLanguage could not be read
    std::vector<TLangEditorMemoryMatch> m_suggestions;
    quint64 m_lookupSerial = 0; // only the answer to the latest request is shown
    TLangEditorConsistency m_consistency;
    std::unique_ptr<TLangEditorSpeller> m_speller;
    int m_spellerLangId = -1;
    QList<int> m_namedWithoutDictionary;
    // Main.Review.cpp: "Section\Key" of the rows whose value waits for
    // review, with the value taken; an undo that brings another value back
    // leaves the mark without effect, a redo brings it back.
    QHash<QString, QString> m_toReview;
    void CreateReviewMarks();
    void CreateSpellingCommands();
    // Where a jump starts its walk: after (before) the current row; at a
    // group header its first row going down, the row before it going up;
    // without a current row the first (last) row.
    TLangEditorRowPos JumpStart(bool forward) const;
    void MarkToReview(TLangEditorRowPos pos, bool toReview);
};
