#pragma once
// Every message box, file dialog, multi-line text box and beep of the editor
// goes through IBRKUserDialogs, so that the windows' commands can run under a
// test without a modal dialog ever waiting for a user: the program installs
// TBRKQtUserDialogs, the window tests a scripted double.
//
// Behaviour callers rely on:
// - BRKUserDialogs() is the installed implementation; until one is installed
//   it is a TBRKQtUserDialogs owned by this unit. BRKSetUserDialogs(nullptr)
//   goes back to that one. The caller of BRKSetUserDialogs keeps ownership.
// - Filters use the "caption|masks|caption|masks" form of the formats, masks a
//   run of "*.ext;" items (e.g. "All Supported|*.xml;*.lng;").
//   TBRKFileDialogParams::FilterIndex is the 0-based entry of that list.
// - OpenFileName/SaveFileName return false when the user cancels, leaving the
//   parameters as they were; on true FileName holds the full chosen path and
//   FilterIndex the entry that was selected when the dialog closed.
// - SaveFileName applies the save rule of the file dialogs: when the typed
//   name has an extension that occurs in the filter, it is replaced by the
//   extension of the selected entry, otherwise that extension is appended
//   (BRKApplyFilterExt).

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QPlainTextEdit;
class QUrl;
class QWidget;

struct TBRKFileDialogParams {
    QString Filter;        // "caption|masks|..." as the formats build it
    QString InitialFolder; // folder the dialog starts in; may be empty
    QString FileName;      // file name (or path) the dialog starts with; the choice on success
    int FilterIndex = 0;   // selected entry (0-based), in and out
};

class IBRKUserDialogs {
public:
    virtual ~IBRKUserDialogs();

    // A modal message box; returns the button that closed it.
    virtual QMessageBox::StandardButton MessageBox(QWidget *owner, const QString &title, const QString &text,
                                                   QMessageBox::Icon icon,
                                                   QMessageBox::StandardButtons buttons) = 0;
    virtual bool OpenFileName(QWidget *owner, TBRKFileDialogParams &params) = 0;
    virtual bool SaveFileName(QWidget *owner, TBRKFileDialogParams &params) = 0;
    // The multi-line text dialog: true on OK with the edited text in `text`
    // (lines ended with LF, as a text box ends them).
    virtual bool EditText(QWidget *owner, const QString &title, QString &text) = 0;
    // The system's default beep.
    virtual void Beep() = 0;
    // Shows one of the editor's own dialogs modally and returns its result
    // (QDialog::Accepted or Rejected). The dialogs' Execute functions run
    // through it, so that a test answers them without a modal loop. The
    // default is dialog.exec().
    virtual int RunModal(QDialog &dialog);
    // Opens a web address (or a local file's URL) in the system's browser;
    // false when nothing could open it. The default is QDesktopServices.
    virtual bool OpenUrl(const QUrl &url);
};

// The real dialogs of Qt.
class TBRKQtUserDialogs : public IBRKUserDialogs {
public:
    QMessageBox::StandardButton MessageBox(QWidget *owner, const QString &title, const QString &text,
                                           QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons) override;
    bool OpenFileName(QWidget *owner, TBRKFileDialogParams &params) override;
    bool SaveFileName(QWidget *owner, TBRKFileDialogParams &params) override;
    bool EditText(QWidget *owner, const QString &title, QString &text) override;
    void Beep() override;
};

IBRKUserDialogs &BRKUserDialogs();
void BRKSetUserDialogs(IBRKUserDialogs *dialogs);

// "caption|*.a;*.b;|..." -> one Qt name filter per entry, "caption (*.a *.b)";
// a "(...)" already in the caption is replaced by the Qt pattern list.
QStringList BRKQtNameFilters(const QString &filter);
// The save rule described above; a name whose entry has no extension is kept.
QString BRKApplyFilterExt(const QString &fileName, const QString &filter, int filterIndex);

// Called by TBRKQtUserDialogs::EditText with its dialog and text box before
// the box is shown, so that the caller can add to it (the main window colours
// macros and lists missing ones); none by default, an empty one removes it.
using TBRKTextBoxDecorator = std::function<void(QDialog &dialog, QPlainTextEdit &memo)>;
void BRKSetTextBoxDecorator(TBRKTextBoxDecorator decorator);
