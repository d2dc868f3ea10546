// References to entities in the edit box of an Android value: coloured as
// placeholders, and listed as missing while the translation lacks one the
// default value uses.
#include "UiTestSupport.h"

#include "uLangEditor.MacroHighlighter.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QStringList Coloured(QPlainTextEdit &memo)
{
    QApplication::processEvents(); // the highlighter colours the text from the event loop
    QStringList coloured;
    for (const QTextLayout::FormatRange &range : memo.document()->firstBlock().layout()->formats())
        coloured.append(memo.toPlainText().mid(range.start, range.length) + u'=' +
                        range.format.foreground().color().name());
    return coloured;
}

TEST(EntityHighlighting, ReferencesAreColouredAndMissingOnesListed)
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *memo = new QPlainTextEdit(&dialog);
    memo->setPlainText(QStringLiteral("Tom &amp; %d von &site;"));
    layout->addWidget(memo);
    DecorateTextBox(dialog, *memo, QStringLiteral("&app; for %d at &site;"));
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("lbMissingMacros"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Macros still missing: &app;"));

    // XML's own "&amp;" is no reference; the macro keeps its place in order.
    const QString macro = TokenColor(TLangEditorTokenKind::Macro, false).name();
    EXPECT_EQ(Coloured(*memo), QStringList({"%d=" + macro, "&site;=" + macro}));

    memo->setPlainText(QStringLiteral("&app; %d &site;"));
    EXPECT_TRUE(label->isHidden());
    EXPECT_EQ(Coloured(*memo), QStringList({"&app;=" + macro, "%d=" + macro, "&site;=" + macro}));
}

} // namespace
