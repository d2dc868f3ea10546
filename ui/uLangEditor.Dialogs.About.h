#pragma once
// TOBLULangEditorAboutForm, the About box ("About"): the program's name, its
// version with the build date, a line about the program and a link to its
// documentation.
//
// Behaviour callers rely on:
// - Execute (owner) creates the dialog, shows it modally through
//   BRKUserDialogs().RunModal and destroys it. It reads and writes nothing.
// - lbVersion reads "v1.85.187 (03.07.2025)": the version text of
//   LangEditorVersion() and its build date as "(dd.MM.yyyy)".
// - A click on lbLink opens DocumentationUrl() through BRKUserDialogs().OpenUrl
//   (nothing when there is no address).
// - DocumentationUrl(): the address a build sets (CMake cache variable
//   OBLU_DOCUMENTATION_URL); without one the README.md beside the executable,
//   else the README.md of the source tree the program was built from; an
//   empty URL when neither exists.

#include <QDialog>
#include <QUrl>

class QFrame;
class QLabel;
class QPushButton;

class TOBLULangEditorAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TOBLULangEditorAboutForm(QWidget *parent = nullptr);

    static void Execute(QWidget *owner);
    static QUrl DocumentationUrl();

    void lbLinkClick();

    QFrame *pnlFrame = nullptr;
    QLabel *lbName = nullptr;
    QLabel *lbVersion = nullptr;
    QLabel *lbAuthor = nullptr;
    QLabel *lbLink = nullptr;
    QPushButton *btnOK = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
