#pragma once
// TOBLULangEditorInfoForm, the Information dialog: edits the section "File"
// of a localization (language, display name, authors, default code page and,
// for desktop language files, icon and help file).
//
// Behaviour callers rely on:
// - Execute (owner, document, format) fills the lists, reads the keys, shows
//   the dialog modally through BRKUserDialogs().RunModal and writes the keys
//   only when it closes with OK. True for OK; on false the document is
//   untouched.
// - Lists: cbbLanguage every locale of BRKSystemLocales() as
//   "Display Name (LCID)" with the LCID as value, sorted ignoring case in the
//   user locale; cbbCodePage the list of TBRKEncodings::EnumCodePages
//   ("Default" = 0 first); iccImages the 43 icons of ":/DEFAULTICONS" in
//   resource order, then "(Current)"; cbbHelpFiles the four help files.
// - Pick-only lists: a value that matches no item (ignoring case) leaves the
//   list with nothing chosen, whose value is 0. A matching help file is shown
//   in the document's spelling and written back in it; any other help file
//   is added to cbbHelpFiles as an entry of its own, chosen, and so kept.
// - "Author" is one INI line: line breaks typed into edAuthors are stored as
//   backslash n, and a stored backslash n is shown as a line break.
// - OK writes, in this order: "Name", "Author", "Help" (always, also empty
//   and also when pnlWindows is hidden), "ANSICP" (a code page other than
//   "Default"; choosing "Default" removes a key the document has), "LangId"
//   (when a language is chosen), "Icon" (the current icon for "(Current)",
//   else the default icon's text exactly as the resource holds it).
// - pnlWindows (icon and help rows) is shown only for the desktop format.
// - Loading an icon accepts only a 16 x 16 icon ("The Icon should be 16x16"
//   otherwise); it replaces the current icon (lower-case hexadecimal) and the
//   picture of "(Current)", never the chosen entry. A file that is no icon, or
//   an icon file that cannot be written, shows the error box and changes
//   nothing.
// The steps of Execute and the button handlers are public so that tests
// drive the dialog without a modal loop.

#include <QDialog>
#include <QMessageBox>
#include <QString>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TLangIniFile;
class TLocalizationFormat;

class TOBLULangEditorInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TOBLULangEditorInfoForm(QWidget *parent = nullptr);

    static bool Execute(QWidget *owner, TLangIniFile &doc, const TLocalizationFormat *format);

    // Reading the keys: the document and its format are kept for WriteKeys.
    void ReadKeys(TLangIniFile &doc, const TLocalizationFormat *format);
    // Writing the keys into the document given to ReadKeys (the OK step).
    void WriteKeys();

    // The first icon button: open an .ico file and make it the current icon.
    void btnLoadIconClick();
    // The second icon button: write the chosen entry's icon to a file.
    void btnSaveIconClick();
    // The language choice copies the entry's text into the display name.
    void cbbLanguageSelect();

    // The current icon (hexadecimal text of an .ico file; may be anything the
    // document held).
    const QString &CurrentIcon() const { return m_currentIcon; }
    // Index of "(Current)" in iccImages: the last entry.
    int CurrentIconIndex() const;
    // The value of a pick list: the chosen item's number, 0 with nothing chosen.
    static int PickValue(const QComboBox *box);
    // Chooses the first item whose value is `value`; nothing when none has it.
    static void PickByValue(QComboBox *box, int value);

    QGroupBox *gbLocalization = nullptr;
    QComboBox *cbbLanguage = nullptr;
    QLineEdit *edName = nullptr;
    QPlainTextEdit *edAuthors = nullptr;
    QComboBox *cbbCodePage = nullptr;
    QWidget *pnlWindows = nullptr;
    QComboBox *iccImages = nullptr;
    QToolButton *btnLoadIcon = nullptr;
    QToolButton *btnSaveIcon = nullptr;
    QComboBox *cbbHelpFiles = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void FillLists();
    void ShowBox(const QString &message, QMessageBox::Icon icon);

    TLangIniFile *m_doc = nullptr;
    QString m_currentIcon;
};
