#pragma once
// TOBLULangEditorDefaultLangForm, the template dialog ("Language Template"):
// the templates the repository reports, as a tree of format descriptions and
// the "-"-separated parts of the template names.
//
// Behaviour callers rely on:
// - Execute (localization file name or empty, current template name in/out)
//   lists every template for an empty file name, else those that fit the
//   file. It returns true with the chosen template's file name (as the
//   repository reported it) in templateName, false on cancel with
//   templateName unchanged. With exactly one template it chooses it at once
//   without showing itself.
// - Nodes sharing a caption (ignoring case) under one parent are one node;
//   every level is sorted ascending ignoring case; non-template nodes are bold.
// - For a file, the templates the repository offers (Offer): those that fit,
//   or, when none fits closely, every template of the file's format. lbFit
//   then says so, the best candidate is preselected and the dialog is shown
//   even for a single template. A file without entries, or sharing none with
//   any template, gets every template of its format to start a translation
//   from (lbFit says so; shown even for one). With nothing to offer lbFit
//   says why (not a localization, binary, no template of the format) and OK
//   is disabled.
// - Preselection: the node at "format description\part\...\part" of the
//   current template name, else the first template of the sorted tree.
// - Execute shows the dialog through BRKUserDialogs().RunModal.
// - OK is enabled exactly while the focused, selected node is a template node
//   (evaluated on selection changes and after the preselection). Enter in the tree
//   and a double click press it; a disabled OK does nothing.
// The steps of Execute are public so that tests can look at the tree without
// a modal loop.

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct TTemplateOffer;

class TOBLULangEditorDefaultLangForm : public QDialog {
    Q_OBJECT
public:
    explicit TOBLULangEditorDefaultLangForm(QWidget *parent = nullptr);

    static bool Execute(QWidget *owner, const QString &fileName, QString &templateName);
    // Execute with the repository's offer for the file made already by the
    // caller (null: none made): the templates are not read again for it.
    static bool ExecuteOffered(QWidget *owner, const QString &fileName, QString &templateName,
                               const TTemplateOffer *offer);

    // Step 1 and 2: fill, expand and sort the tree.
    void FillTemplates(const QString &fileName, const TTemplateOffer *offer = nullptr);
    // Step 3.
    void Preselect(const QString &templateName);
    int TemplateCount() const { return m_templateCount; }
    QTreeWidgetItem *FocusedNode() const;
    // The template file name of a node; empty for a non-template node.
    static QString NodeTemplate(const QTreeWidgetItem *node);
    static bool IsTemplateNode(const QTreeWidgetItem *node);
    // Step 6: the focused node's file name (empty without one).
    QString Result() const;

    QLabel *lbNotes = nullptr;
    QLabel *lbFit = nullptr; // why nothing or nothing close fits; hidden otherwise
    QTreeWidget *tlLangs = nullptr;
    QPushButton *btnOK = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UpdateOkButton();
    void PressOk();
    void ShowFit(const QString &note);
    static QString FolderList(const QStringList &folders);
    static QString OfferNote(const TTemplateOffer &offer, const QStringList &folders);

    int m_templateCount = 0;
    QString m_best;          // the best candidate when none fits closely
    bool m_startNew = false; // every template of the format, to start a translation of the file from
};
