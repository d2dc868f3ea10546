// The Qt side of the editor's dialogs. The windows never call QMessageBox or
// QFileDialog themselves; they ask BRKUserDialogs(), which a test replaces.

#include "uLangEditor.UI.Dialogs.h"

#include "uLangEditorCore.h"

#include "BRK.Utils.FileSystem.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QUrl>
#include <QVBoxLayout>

// Runs message boxes, file dialogs and a small text editor modally and hands their results back
// through return values and the caller's parameters. A file dialog gets its filter string turned
// into Qt's form on the way in, and the filter chosen there then completes a saved name.
// BRKUserDialogs() picks the object that answers on every call, so a replacement takes effect from
// the next call on, while a reference kept from earlier still points to the old one.
IBRKUserDialogs::~IBRKUserDialogs() = default;

int IBRKUserDialogs::RunModal(QDialog &dialog)
{
    return dialog.exec();
}

bool IBRKUserDialogs::OpenUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

namespace {

// Not owned: nothing here deletes it, so a replacement must stay alive until another one or null
// is set.
IBRKUserDialogs *g_dialogs = nullptr;
TBRKTextBoxDecorator g_textBoxDecorator;

// Caption and mask list of every entry: "a|m1|b|m2" gives (a, m1), (b, m2).
QList<QPair<QString, QString>> FilterEntries(const QString &filter)
{
    QList<QPair<QString, QString>> entries;
    const QStringList parts = filter.split(u'|');
    // A caption without a mask after it is dropped: "a|m1|b" gives only (a, m1), and an empty
    // filter gives no entry.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries.append({parts[i], parts[i + 1]});
    return entries;
}

QStringList MaskPatterns(const QString &masks)
{
    QStringList patterns;
    for (const QString &mask : masks.split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = mask.trimmed();
        if (!trimmed.isEmpty())
            patterns.append(trimmed);
    }
    return patterns;
}

QString FileDialogStart(const TBRKFileDialogParams &params)
{
    // The dialog starts in the remembered folder with the file name of its
    // previous use (only the name: the folder is the remembered one).
    const QString name = PathGetFileName(params.FileName);
    // Without a remembered folder the file name goes through whole, with any folder it carries.
    if (params.InitialFolder.isEmpty())
        return params.FileName;
    QString folder = params.InitialFolder;
    // Either separator counts as an ending, so "C:/x" and "C:/x/" both lead to "C:/x/a.txt".
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder + name;
}

bool RunFileDialog(QWidget *owner, TBRKFileDialogParams &params, bool save)
{
    QFileDialog dialog(owner);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // One name filter per entry, in the same order, so a position in this list is also a
    // FilterIndex.
    const QStringList filters = BRKQtNameFilters(params.Filter);
    dialog.setNameFilters(filters);
    if (params.FilterIndex >= 0 && params.FilterIndex < filters.size())
        dialog.selectNameFilter(filters[params.FilterIndex]);
    const QString start = FileDialogStart(params);
    const QString startFolder = PathGetFilePath(start);
    if (!startFolder.isEmpty())
        dialog.setDirectory(startFolder);
    const QString startName = PathGetFileName(start);
    if (!startName.isEmpty())
        dialog.selectFile(startName);
    // Until the dialog is accepted params stays untouched, so a cancelled dialog keeps the
    // previous name and filter.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // The filter is found again by its text; with no match the index falls back to 0.
    const int index = int(filters.indexOf(dialog.selectedNameFilter()));
    params.FilterIndex = index < 0 ? 0 : index;
    params.FileName = dialog.selectedFiles().constFirst();
    // Needs the FilterIndex stored just above, because the extension follows the filter chosen in
    // the dialog.
    if (save)
        params.FileName = BRKApplyFilterExt(params.FileName, params.Filter, params.FilterIndex);
    return true;
}

} // namespace

QStringList BRKQtNameFilters(const QString &filter)
{
    QStringList result;
    for (const auto &[caption, masks] : FilterEntries(filter)) {
        QString name = caption;
        const qsizetype open = name.lastIndexOf(u'(');
        // A mask list already in the caption is replaced, not doubled: "Text (*.txt)" with
        // "*.txt;*.log" becomes "Text (*.txt *.log)". A caption that starts with its only
        // parenthesis is kept whole.
        if (open > 0 && name.endsWith(u')'))
            name = name.left(open).trimmed();
        result.append(name + QStringLiteral(" (") + MaskPatterns(masks).join(u' ') + u')');
    }
    return result;
}

QString BRKApplyFilterExt(const QString &fileName, const QString &filter, int filterIndex)
{
    // The same rule the window applies after any save dialog.
    return SaveNameForFilter(fileName, filter, filterIndex);
}

QMessageBox::StandardButton TBRKQtUserDialogs::MessageBox(QWidget *owner, const QString &title,
                                                          const QString &text, QMessageBox::Icon icon,
                                                          QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, text, buttons, owner);
    // The box has standard buttons only, so the result of exec() is one of their values and the
    // cast holds.
    return QMessageBox::StandardButton(box.exec());
}

bool TBRKQtUserDialogs::OpenFileName(QWidget *owner, TBRKFileDialogParams &params)
{
    return RunFileDialog(owner, params, false);
}

bool TBRKQtUserDialogs::SaveFileName(QWidget *owner, TBRKFileDialogParams &params)
{
    return RunFileDialog(owner, params, true);
}

bool TBRKQtUserDialogs::EditText(QWidget *owner, const QString &title, QString &text)
{
    // Lives on the stack and owns the widgets created below, which go with it on every return.
    QDialog dialog(owner);
    dialog.setWindowTitle(title);
    dialog.resize(520, 300);
    auto *layout = new QVBoxLayout(&dialog);
    auto *memo = new QPlainTextEdit(&dialog);
    memo->setPlainText(text);
    layout->addWidget(memo);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Runs once the memo is filled and laid out but before the dialog shows; both references end
    // with this call, so a decorator must not keep them.
    if (g_textBoxDecorator)
        g_textBoxDecorator(dialog, *memo);
    memo->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Reached only after OK; Cancel leaves the caller's text as it was.
    text = memo->toPlainText();
    return true;
}

void TBRKQtUserDialogs::Beep()
{
    QApplication::beep();
}

IBRKUserDialogs &BRKUserDialogs()
{
    static TBRKQtUserDialogs qtDialogs;
    return g_dialogs ? *g_dialogs : qtDialogs;
}

void BRKSetUserDialogs(IBRKUserDialogs *dialogs)
{
    // Null brings the built-in Qt dialogs back.
    g_dialogs = dialogs;
}

void BRKSetTextBoxDecorator(TBRKTextBoxDecorator decorator)
{
    g_textBoxDecorator = std::move(decorator);
}
