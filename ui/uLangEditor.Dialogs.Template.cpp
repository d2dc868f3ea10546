// The template dialog. The tree is small (a few dozen templates), so a
// widget-based tree is enough here; the sort is done by hand so that it is
// the same case-insensitive user-locale order as the rest of the editor.

#include "uLangEditor.Dialogs.Template.h"

#include "BRK.Utils.Strings.h"
#include "uLangEditor.UI.Dialogs.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kFileNameRole = Qt::UserRole + 1; // the second, hidden value
// Kept apart from the place in the tree, since a template node can have children: the names "A"
// and "A-B" make A both a template and the parent of B.
constexpr int kTemplateMarkRole = Qt::UserRole + 2;

// Looks at direct children only. FillTemplates and Preselect both walk their paths with it, so a
// path that built a node also finds it again, whatever its case.
QTreeWidgetItem *FindChild(QTreeWidgetItem *parent, const QString &caption)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem *child = parent->child(i);
        if (EqualsIgnoringCase(child->text(0), caption))
            return child;
    }
    return nullptr;
}

// Sorts one level, then each child's own level, down to the leaves.
void SortChildren(QTreeWidgetItem *parent)
{
    // takeChildren detaches the items with their subtrees, and this list alone holds them until
    // addChildren hands them back. Nothing may leave the function in between, or they would be
    // lost.
    QList<QTreeWidgetItem *> children = parent->takeChildren();
    std::stable_sort(children.begin(), children.end(),
                     [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
                         return CompareStrings(a->text(0), b->text(0), true) < 0;
                     });
    parent->addChildren(children);
    for (QTreeWidgetItem *child : std::as_const(children))
        SortChildren(child);
}

} // namespace

TOBLULangEditorDefaultLangForm::TOBLULangEditorDefaultLangForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TOBLULangEditorDefaultLangForm"));
    setWindowTitle(tr("Language Template"));
    resize(360, 420);
    auto *layout = new QVBoxLayout(this);
    lbNotes = new QLabel(tr("Select product and language template:"), this);
    lbNotes->setObjectName(QStringLiteral("lbNotes"));
    layout->addWidget(lbNotes);
    lbFit = new QLabel(this);
    lbFit->setObjectName(QStringLiteral("lbFit"));
    lbFit->setWordWrap(true);
    lbFit->hide();
    layout->addWidget(lbFit);

    tlLangs = new QTreeWidget(this);
    tlLangs->setObjectName(QStringLiteral("tlLangs"));
    tlLangs->setAccessibleName(tr("Product and language templates"));
    tlLangs->setColumnCount(1);
    tlLangs->setHeaderHidden(true);
    tlLangs->header()->setStretchLastSection(true);
    tlLangs->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter gets the tree's key presses before the tree does, which lets eventFilter turn
    // Enter into OK.
    tlLangs->installEventFilter(this);
    layout->addWidget(tlLangs, 1);

    auto *buttons = new QHBoxLayout;
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TOBLULangEditorDefaultLangForm::PressOk);
    // The current item and the selection change separately in Qt, and OK depends on both. With
    // both signals connected, the later one finds the final state.
    connect(tlLangs, &QTreeWidget::itemSelectionChanged, this,
            &TOBLULangEditorDefaultLangForm::UpdateOkButton);
    connect(tlLangs, &QTreeWidget::currentItemChanged, this, &TOBLULangEditorDefaultLangForm::UpdateOkButton);
    connect(tlLangs, &QTreeWidget::itemDoubleClicked, this, [this] { PressOk(); });
    tlLangs->setFocus();
}

bool TOBLULangEditorDefaultLangForm::Execute(QWidget *owner, const QString &fileName, QString &templateName)
{
    return ExecuteOffered(owner, fileName, templateName, nullptr);
}

// The steps build on each other: FillTemplates sets the count, m_best and m_startNew, Preselect
// sets the current node, and only then can the choice be made without asking. One fitting template
// gives a count of 1 with m_best empty and m_startNew false, so its name is returned without a
// dialog. One template of an unrelated file sets m_startNew, so the user is asked.
bool TOBLULangEditorDefaultLangForm::ExecuteOffered(QWidget *owner, const QString &fileName,
                                                    QString &templateName, const TTemplateOffer *offer)
{
    TOBLULangEditorDefaultLangForm dialog(owner);
    dialog.FillTemplates(fileName, offer);
    dialog.Preselect(templateName);
    bool accepted = false;
    // A template that does not fit closely is never taken unasked.
    if (dialog.TemplateCount() == 1 && dialog.FocusedNode() && dialog.m_best.isEmpty() && !dialog.m_startNew)
        accepted = true;
    else
        accepted = BRKUserDialogs().RunModal(dialog) == QDialog::Accepted && dialog.FocusedNode();
    if (!accepted)
        return false;
    const QString result = dialog.Result();
    // An accepted non-template node cannot happen (OK is disabled for it),
    // and an empty result would leave the window without a template.
    if (result.isEmpty())
        return false;
    templateName = result;
    return true;
}

// Resets the results of an earlier call first, so the form can be filled again. Preselect must
// follow, as it reads m_best and the sorted tree. The given offer is ignored when the file name is
// empty.
void TOBLULangEditorDefaultLangForm::FillTemplates(const QString &fileName, const TTemplateOffer *given)
{
    // Holds back repainting until the tree is filled and sorted.
    tlLangs->setUpdatesEnabled(false);
    tlLangs->clear();
    m_templateCount = 0;
    m_best.clear();
    m_startNew = false;
    QTreeWidgetItem *root = tlLangs->invisibleRootItem();
    // Files a template under its format: "App-Main-de.lng" becomes the nodes App, Main and de.lng
    // below the format's description, and "App-Main-fr.lng" then adds only fr.lng. The format is
    // dereferenced, so it must not be null.
    const auto add = [&](const QString &name, const TLocalizationFormat *format) {
        QStringList path{format->GetDescription()};
        path += name.split(u'-');
        QTreeWidgetItem *node = root;
        for (const QString &caption : std::as_const(path)) {
            QTreeWidgetItem *child = FindChild(node, caption);
            if (!child) {
                child = new QTreeWidgetItem(node, QStringList{caption});
                // Each new node starts as a bold group; the template's own node is set back below,
                // once the path is complete.
                QFont font = child->font(0);
                font.setBold(true);
                child->setFont(0, font);
            }
            node = child;
        }
        // The full name is stored because the captions cannot give it back reliably: nodes are
        // shared ignoring case, so a caption may come from another template's spelling.
        node->setData(0, kFileNameRole, name);
        node->setData(0, kTemplateMarkRole, true);
        QFont font = node->font(0);
        font.setBold(false);
        node->setFont(0, font);
        // Counts calls, not nodes: a name added twice raises the count by two but fills one node.
        ++m_templateCount;
    };
    const QStringList folders = TLangTemplateRepository::DataFolders();
    if (fileName.isEmpty()) {
        TLangTemplateRepository::EnumFolders(folders, add);
        ShowFit(m_templateCount == 0 ? tr("There are no templates in %1.").arg(FolderList(folders))
                                     : QString());
    } else {
        const TTemplateOffer offer = given ? *given : TLangTemplateRepository::Offer(folders, fileName);
        for (const TTemplateCandidate &candidate : offer.Candidates)
            add(candidate.Name, candidate.Format);
        // A file without entries, or with none a template knows, can still
        // become a translation: every template of its format is offered to
        // start it from, instead of a list with nothing to choose.
        if (offer.Kind == TTemplateOfferKind::EmptyFile || offer.Kind == TTemplateOfferKind::Unrelated) {
            // Formats are compared by address, so the offer must hold the same format object that
            // the enumeration reports.
            TLangTemplateRepository::EnumFolders(folders,
                                                 [&](const QString &name, const TLocalizationFormat *format) {
                                                     if (format == offer.Format)
                                                         add(name, format);
                                                 });
            m_startNew = m_templateCount > 0;
        }
        // Takes the first candidate as the best one, so this kind of offer must come with at least
        // one candidate, best first.
        if (offer.Kind == TTemplateOfferKind::NoneFitsClosely)
            m_best = offer.Candidates.first().Name;
        // OfferNote's text for an empty file says that nothing can be offered, so it is used only
        // when the enumeration found no template either.
        ShowFit(m_startNew && offer.Kind == TTemplateOfferKind::EmptyFile
                    ? tr("The file holds no entries yet. Choose the template to start its translation from.")
                    : OfferNote(offer, folders));
    }
    tlLangs->expandAll();
    // Sorting waits until every template is in, and has to come before Preselect, whose fallback
    // takes the first leaf.
    SortChildren(root);
    tlLangs->expandAll(); // taking the children out collapsed them
    tlLangs->setUpdatesEnabled(true);
}

QString TOBLULangEditorDefaultLangForm::FolderList(const QStringList &folders)
{
    QStringList shown;
    for (const QString &folder : folders)
        shown.append(QDir::toNativeSeparators(folder));
    return shown.join(QStringLiteral(", "));
}

// The switch has no default, so a compiler can warn when a new kind is not handled; the return
// after it covers values outside the enumeration.
QString TOBLULangEditorDefaultLangForm::OfferNote(const TTemplateOffer &offer, const QStringList &folders)
{
    switch (offer.Kind) {
    case TTemplateOfferKind::Fitting:
        return QString();
    case TTemplateOfferKind::NoneFitsClosely:
        return tr(
            "None of the templates fits this file closely. Every template of its format is listed; the one "
            "that shares the most entries with it is selected.");
    case TTemplateOfferKind::NotLocalization:
        return tr("No template can be offered: the file is not a localization file (.lng or .xml).");
    case TTemplateOfferKind::EmptyFile:
        return tr("No template can be offered: the file holds no entries.");
    case TTemplateOfferKind::BinaryFile:
        return tr("No template can be offered: the file is not a text file.");
    case TTemplateOfferKind::Unrelated:
        return tr("The file shares no entry with any template of its format. You can start a translation "
                  "in it from a chosen template; the entries it holds stay and show as unused.");
    case TTemplateOfferKind::NoTemplates:
        // The format is dereferenced here, so an offer of this kind must carry one. Passing both
        // values to one arg call keeps a "%2" inside the description from being replaced.
        return tr("No template can be offered: there is no template of the format \"%1\" in %2.")
            .arg(offer.Format->GetDescription(), FolderList(folders));
    }
    return QString();
}

void TOBLULangEditorDefaultLangForm::ShowFit(const QString &note)
{
    lbFit->setText(note);
    lbFit->setVisible(!note.isEmpty());
}

void TOBLULangEditorDefaultLangForm::Preselect(const QString &currentTemplate)
{
    // When nothing fits closely the best candidate wins over the current
    // template: it is the one the user most likely wants.
    const QString templateName = m_best.isEmpty() ? currentTemplate : m_best;
    QTreeWidgetItem *found = nullptr;
    // Without a known format the path cannot be built, and the fallback below chooses instead.
    // Otherwise the path is put together as in FillTemplates, and one missing part drops the whole
    // match rather than stopping at a group.
    if (const TLocalizationFormat *format = TLocalizationFormats::GetFormat(templateName)) {
        QStringList path{format->GetDescription()};
        path += templateName.split(u'-');
        QTreeWidgetItem *node = tlLangs->invisibleRootItem();
        for (const QString &part : std::as_const(path)) {
            node = FindChild(node, part);
            if (!node)
                break;
        }
        found = node;
    }
    // Following the first children ends at a template, because FillTemplates creates nodes only on
    // the way to one, so a leaf is never a mere group.
    if (!found && tlLangs->topLevelItemCount() > 0) {
        found = tlLangs->topLevelItem(0);
        while (found->childCount() > 0)
            found = found->child(0);
    }
    if (!found) {
        // Nothing to choose: OK would only look like a way on.
        UpdateOkButton();
        return;
    }
    // UpdateOkButton wants the node to be both current and selected, so both are set here.
    tlLangs->setCurrentItem(found);
    found->setSelected(true);
    tlLangs->scrollToItem(found);
}

QTreeWidgetItem *TOBLULangEditorDefaultLangForm::FocusedNode() const
{
    return tlLangs->currentItem();
}

// A group node has no value under this role, and an unset value converts to an empty string, as
// does a null node here.
QString TOBLULangEditorDefaultLangForm::NodeTemplate(const QTreeWidgetItem *node)
{
    return node ? node->data(0, kFileNameRole).toString() : QString();
}

bool TOBLULangEditorDefaultLangForm::IsTemplateNode(const QTreeWidgetItem *node)
{
    return node && node->data(0, kTemplateMarkRole).toBool();
}

QString TOBLULangEditorDefaultLangForm::Result() const
{
    return NodeTemplate(FocusedNode());
}

// The current node can be unselected, for example after a Ctrl+click on it, so being current is
// not enough for OK.
void TOBLULangEditorDefaultLangForm::UpdateOkButton()
{
    QTreeWidgetItem *node = FocusedNode();
    btnOK->setEnabled(node && node->isSelected() && IsTemplateNode(node));
}

// Enter and a double click arrive here without going through the button, so its enabled state has
// to be checked.
void TOBLULangEditorDefaultLangForm::PressOk()
{
    if (btnOK->isEnabled())
        accept();
}

bool TOBLULangEditorDefaultLangForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tlLangs && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Key_Return is the main key, Key_Enter the one on the keypad.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            PressOk();
            // The key is consumed even if OK was disabled, so Enter on a group node reaches
            // neither the tree nor the dialog's own Enter handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
