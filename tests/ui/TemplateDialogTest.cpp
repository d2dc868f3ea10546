// The template dialog: the tree of formats and name parts, its sort, the
// preselection, the OK rules and the single-template shortcut.

#include "UiTestSupport.h"

#include "uLangEditor.Dialogs.Template.h"
#include "uLangEditorCore.h"
#include "uLangEditorFormats.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// The tree as indented lines; a template node shows "=" and its file name,
// a bold node a "*".
void Dump(const QTreeWidgetItem *node, int depth, QStringList &lines)
{
    // Children are visited in the tree's own order and each line is added before its subtree, so
    // comparing the list checks the sort as well as the nesting. A node without children ends the
    // recursion.
    for (int i = 0; i < node->childCount(); ++i) {
        const QTreeWidgetItem *child = node->child(i);
        QString line = QString(depth * 2, u' ') + child->text(0);
        if (child->font(0).bold())
            line += u'*';
        // A caption alone does not tell templates apart: "English.lng" stands in three places of
        // the tree below, and the file name after "=" says which one it is.
        if (TOBLULangEditorDefaultLangForm::IsTemplateNode(child))
            line += u'=' + TOBLULangEditorDefaultLangForm::NodeTemplate(child);
        lines.append(line);
        Dump(child, depth + 1, lines);
    }
}

QStringList Tree(const TOBLULangEditorDefaultLangForm &dialog)
{
    QStringList lines;
    // The invisible root gets no line of its own, so the formats are at depth 0 and a template
    // under one name part, such as "    German.lng=OBLU-German.lng", is at depth 2 with four
    // spaces.
    Dump(dialog.tlLangs->invisibleRootItem(), 0, lines);
    return lines;
}

struct TDialogFixture {
    TDialogFixture()
    {
        // The names cover no part before the language, one part and two parts, in two formats. The
        // contents are all the same, so differences in the tree can come from the names alone.
        for (const char *name : {"OBLU-German.lng", "OBLU-English.lng", "Plugin-Nimbo-English.lng",
                                 "English.lng", "OBLU-English.xml"})
            Data.Add(QString::fromUtf8(name), QStringLiteral("[File]\nVersionId=1\n"));
        // A file that is no template: it must be left out, or the count below would be six.
        Data.Add(QStringLiteral("notes.txt"), QStringLiteral("x"));
    }
    TScriptedDialogs Dialogs;
    TDataFolder Data;
};

} // namespace

TEST(TemplateDialog, BuildsASortedTreeOfFormatsAndNameParts)
{
    TDialogFixture f;
    TOBLULangEditorDefaultLangForm dialog;
    dialog.FillTemplates(QString());

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Language Template"));
    EXPECT_EQ(dialog.TemplateCount(), 5);
    // Each name is split at its hyphens: "Plugin-Nimbo-English.lng" becomes Plugin, Nimbo and the
    // leaf English.lng. Siblings are sorted by caption with templates and name parts mixed, which
    // puts the plain English.lng before OBLU. The same OBLU part appears once under each format.
    EXPECT_EQ(Tree(dialog), (QStringList{
                                QStringLiteral("OBLU for Android Localizations*"),
                                QStringLiteral("  OBLU*"),
                                QStringLiteral("    English.xml=OBLU-English.xml"),
                                QStringLiteral("OBLU for Windows Localizations*"),
                                QStringLiteral("  English.lng=English.lng"),
                                QStringLiteral("  OBLU*"),
                                QStringLiteral("    English.lng=OBLU-English.lng"),
                                QStringLiteral("    German.lng=OBLU-German.lng"),
                                QStringLiteral("  Plugin*"),
                                QStringLiteral("    Nimbo*"),
                                QStringLiteral("      English.lng=Plugin-Nimbo-English.lng"),
                            }));
    // Leaves pass at once; each node with children has to be expanded, so that all templates can
    // be seen without a click.
    for (QTreeWidgetItemIterator it(dialog.tlLangs); *it; ++it)
        EXPECT_TRUE((*it)->childCount() == 0 || (*it)->isExpanded()) << (*it)->text(0).toStdString();
}

TEST(TemplateDialog, PreselectsTheCurrentTemplateOrTheFirstOne)
{
    TDialogFixture f;
    struct TCase {
        const char *Current;
        const char *Expected;
    };
    // The first template means the first in tree order, not the first file added: the Android
    // format sorts before the Windows one, so the fallback is OBLU-English.xml although
    // OBLU-German.lng was added before it.
    const TCase cases[] = {
        {"OBLU-German.lng", "OBLU-German.lng"},
        {"oblu-ENGLISH.lng", "OBLU-English.lng"}, // captions compared ignoring case
        {"Plugin-Nimbo-English.lng", "Plugin-Nimbo-English.lng"},
        {"OBLU-French.lng", "OBLU-English.xml"}, // not listed: the first template
        {"", "OBLU-English.xml"},
        {"OBLU", "OBLU-English.xml"}, // no format
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Current);
        // A new dialog for each case, so that a node selected by the case before cannot pass for
        // the fallback.
        TOBLULangEditorDefaultLangForm dialog;
        dialog.FillTemplates(QString());
        dialog.Preselect(QString::fromUtf8(c.Current));
        ASSERT_NE(dialog.FocusedNode(), nullptr);
        // The current item and the selected item are separate things in a tree widget, so both are
        // checked.
        EXPECT_TRUE(dialog.FocusedNode()->isSelected());
        // The result is the file name as it is in the data folder, not as it was asked for:
        // "oblu-ENGLISH.lng" comes back as "OBLU-English.lng".
        EXPECT_EQ(dialog.Result(), QString::fromUtf8(c.Expected));
        EXPECT_TRUE(dialog.btnOK->isEnabled());
    }
}

TEST(TemplateDialog, OkIsEnabledOnTemplateNodesOnly)
{
    TDialogFixture f;
    TOBLULangEditorDefaultLangForm dialog;
    dialog.FillTemplates(QString());
    dialog.Preselect(QStringLiteral("OBLU-German.lng"));
    // Reached through the Windows template, because the tree has a second OBLU node under the
    // Android format.
    QTreeWidgetItem *product = dialog.FocusedNode()->parent();
    ASSERT_EQ(product->text(0), QStringLiteral("OBLU"));

    dialog.tlLangs->setCurrentItem(product);
    EXPECT_FALSE(dialog.btnOK->isEnabled());
    // Enter on a product node does not close the dialog.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dialog.tlLangs, &enter);
    // QDialog::result() starts out as Rejected, so this rules out that Enter accepted the dialog.
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));

    // Child 1 is the German template, since English.lng sorts before it.
    dialog.tlLangs->setCurrentItem(product->child(1));
    EXPECT_TRUE(dialog.btnOK->isEnabled());
    QApplication::sendEvent(dialog.tlLangs, &enter);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    // Result() is the chosen template's file name, while result() above is the exit code that
    // QDialog keeps.
    EXPECT_EQ(dialog.Result(), QStringLiteral("OBLU-German.lng"));
}

TEST(TemplateDialog, AnEmptyDataFolderGivesAnEmptyTreeWithOkDisabled)
{
    TScriptedDialogs dialogs;
    TDataFolder data;
    TOBLULangEditorDefaultLangForm dialog;
    dialog.FillTemplates(QString());
    // Here there is neither a match nor a first template to fall back on, so no node may get the
    // focus and OK has to stay disabled.
    dialog.Preselect(QStringLiteral("OBLU-English.lng"));
    EXPECT_EQ(dialog.TemplateCount(), 0);
    EXPECT_EQ(dialog.FocusedNode(), nullptr);
    EXPECT_FALSE(dialog.btnOK->isEnabled());
}

TEST(TemplateDialog, TheOnlyFittingTemplateIsChosenWithoutShowingTheDialog)
{
    TScriptedDialogs dialogs;
    TDataFolder data;
    data.Add(QStringLiteral("OBLU-English.lng"), QString::fromUtf8(kEnglishTemplate));
    data.Add(QStringLiteral("Plugin-Nimbo-English.lng"), QStringLiteral("[Nimbo]\nA=1\nB=2\nC=3\n"));
    TestSupport::TempDir files;
    const QString localization = files.File(QStringLiteral("German.lng"));
    WriteLng(localization, QString::fromUtf8(kHalfGerman));

    // The name goes in as the current template and comes out as the chosen one.
    QString name = QStringLiteral("Plugin-Nimbo-English.lng"); // the current one does not fit
    EXPECT_TRUE(TOBLULangEditorDefaultLangForm::Execute(nullptr, localization, name));
    // The file shares sections with the OBLU template, while the other one has nothing but
    // [Nimbo]. That leaves one candidate, and it replaces the current name.
    EXPECT_EQ(name, QStringLiteral("OBLU-English.lng"));
}

// An offer the caller made already is the one shown: the dialog does not
// fit the templates to the file a second time (here the offer names the
// other template, which a fit of its own would not list).
TEST(TemplateDialog, AnOfferGivenIsShownWithoutFittingAgain)
{
    TScriptedDialogs dialogs;
    TDataFolder data;
    data.Add(QStringLiteral("OBLU-English.lng"), QString::fromUtf8(kEnglishTemplate));
    data.Add(QStringLiteral("Plugin-Nimbo-English.lng"), QStringLiteral("[Nimbo]\nA=1\nB=2\nC=3\n"));
    TestSupport::TempDir files;
    const QString localization = files.File(QStringLiteral("German.lng"));
    WriteLng(localization, QString::fromUtf8(kHalfGerman));

    TTemplateOffer given;
    given.Kind = TTemplateOfferKind::Fitting;
    // The format is taken from the file itself, so the offer and its candidate agree with the
    // document they are made for.
    given.Format = TLocalizationFormats::GetFormat(localization);
    given.Candidates.append({QStringLiteral("Plugin-Nimbo-English.lng"), given.Format, {}});
    // The name starts as the template that a fit of the dialog's own would choose, as the test
    // above shows. If the offer were ignored, the name would come back unchanged.
    QString name = QStringLiteral("OBLU-English.lng");
    EXPECT_TRUE(TOBLULangEditorDefaultLangForm::ExecuteOffered(nullptr, localization, name, &given));
    EXPECT_EQ(name, QStringLiteral("Plugin-Nimbo-English.lng"));
}
