// The dark style (application style, palette, the table's row colours, the
// settings file) and the keyboard and screen-reader reach of the main window.

#include "PictureChecks.h"
#include "UiTestSupport.h"

#include "BRK.Classes.StringList.h"
#include "BRK.FileFormats.INI.h"
#include "BRK.UI.ValidationLabel.h"
#include "uLangEditor.Dialogs.Template.h"
#include "uLangEditor.Style.h"
#include "uLangEditor.Table.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace UiTest;

namespace {

// The style is the application's: whatever a test leaves on would colour
// every later test.
struct TLightStyleAfterwards {
    ~TLightStyleAfterwards() { TLangEditorStyle::SetDarkStyle(false); }
};

// Background of the first row of the given state.
QColor RowBackground(TOBLULangEditorForm &form, int state)
{
    const TLangEditorTable &table = form.Table();
    for (TLangEditorRowPos pos = table.First(); table.IsValidPos(pos); pos = table.Next(pos)) {
        if (table.Row(pos).State == state) {
            const QModelIndex index = form.lvEditor->TableModel()->IndexFromPos(pos, 2);
            return index.data(Qt::BackgroundRole).value<QColor>();
        }
    }
    ADD_FAILURE() << "no row in state " << state;
    return {};
}

QStringList UiSectionKeys(const QString &settingsFile)
{
    TBRKIniFile doc(settingsFile);
    TBRKStringList keys;
    doc.ReadKeys(u"UI", keys);
    QStringList result;
    for (qsizetype i = 0; i < keys.Count(); ++i)
        result.append(keys.Strings(i));
    return result;
}

// Runs the deferred start-up of a freshly created window (LoadSettings).
void StartUp(TFormFixture &f)
{
    f.Form->show();
    QApplication::processEvents();
}

QChar Mnemonic(const QString &text)
{
    const qsizetype at = text.indexOf(u'&');
    return at >= 0 && at + 1 < text.size() ? text[at + 1].toUpper() : QChar();
}

} // namespace

TEST(DarkStyle, SwitchesStylePaletteAndRowColoursAndBack)
{
    TLightStyleAfterwards restore;
    TFormFixture f;
    f.OpenWith(QStringLiteral("OBLU-Deutsch.lng"), QString::fromUtf8(kHalfGerman),
               QStringLiteral("OBLU-English.lng"));
    TOBLULangEditorForm &form = *f.Form;
    const QString originalStyle = QApplication::style()->name();
    const QPalette originalPalette = QApplication::palette();
    ASSERT_FALSE(TLangEditorStyle::IsDarkPalette(originalPalette));
    ASSERT_TRUE(form.miView->actions().contains(form.acDarkStyle));
    ASSERT_TRUE(form.acDarkStyle->isCheckable());
    EXPECT_FALSE(form.acDarkStyle->isChecked());

    struct TCase {
        const char *Name;
        int State;
        QColor Light;
        QColor Dark;
    };
    const TCase cases[] = {
        {"not translated", vsNotTranslated, QColor(0xFF, 0xEA, 0xEA), QColor(0x33, 0x00, 0x00)},
        {"unused", vsUnused, QColor(0xFF, 0xFF, 0xEA), QColor(0x33, 0x33, 0x00)},
        {"valid", vsValid, QColor(), QColor()},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(RowBackground(form, c.State), c.Light) << c.Name;

    form.acDarkStyle->trigger();
    QApplication::processEvents(); // windows hear of the new palette through their event queue
    EXPECT_TRUE(TLangEditorStyle::IsDarkStyle());
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              TLangEditorStyle::DarkPalette().color(QPalette::Window));
    // Widgets take the application's palette: the window and the table are dark.
    EXPECT_TRUE(TLangEditorStyle::IsDarkPalette(form.palette()));
    EXPECT_EQ(form.lvEditor->palette().color(QPalette::Base),
              TLangEditorStyle::DarkPalette().color(QPalette::Base));
    for (const TCase &c : cases)
        EXPECT_EQ(RowBackground(form, c.State), c.Dark) << c.Name;

    form.acDarkStyle->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(TLangEditorStyle::IsDarkStyle());
    EXPECT_EQ(QApplication::style()->name(), originalStyle);
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = QPalette::ColorRole(role);
        EXPECT_EQ(QApplication::palette().color(r), originalPalette.color(r)) << "role " << role;
    }
    EXPECT_FALSE(TLangEditorStyle::IsDarkPalette(form.palette()));
    for (const TCase &c : cases)
        EXPECT_EQ(RowBackground(form, c.State), c.Light) << c.Name;
}

TEST(DarkStyle, RememberedInTheUiSectionAcrossRestarts)
{
    TLightStyleAfterwards restore;
    TFormFixture f;
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
    StartUp(f);
    f.Form->acDarkStyle->trigger();
    f.Restart(); // writes the settings

    // The key follows the column layout; nothing else of "UI" changes.
    EXPECT_EQ(UiSectionKeys(f.SettingsFile()), QStringList({"Table.ColumnsData", "DarkStyle"}));
    {
        TBRKIniFile doc(f.SettingsFile());
        EXPECT_EQ(doc.ReadString(u"UI", u"DarkStyle", QString()), QStringLiteral("1"));
    }

    // A new run starts in the desktop's style and takes the remembered one
    // when its start-up reads the settings.
    TLangEditorStyle::SetDarkStyle(false);
    f.Restart();
    EXPECT_FALSE(f.Form->acDarkStyle->isChecked());
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
    StartUp(f);
    EXPECT_TRUE(f.Form->acDarkStyle->isChecked());
    EXPECT_TRUE(TLangEditorStyle::IsDarkStyle());
    EXPECT_TRUE(f.Form->lvEditor->TableModel()->DarkScheme());

    // Switched off, the key leaves the file: the first-start content stays
    // as it is without the dark style.
    f.Form->acDarkStyle->trigger();
    f.Restart();
    EXPECT_EQ(UiSectionKeys(f.SettingsFile()), QStringList({"Table.ColumnsData"}));
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
    StartUp(f);
    EXPECT_FALSE(f.Form->acDarkStyle->isChecked());
    EXPECT_FALSE(TLangEditorStyle::IsDarkStyle());
}

TEST(DarkStyle, SettingReadsOnlyAnOnValueAsOn)
{
    struct TCase {
        const char *Text;
        bool Dark;
    };
    const TCase cases[] = {
        {"", false},
        {"[UI]\nDarkStyle=1\n", true},
        {"[UI]\nDarkStyle=0\n", false},
        {"[UI]\nDarkStyle=yes please\n", false},
        {"[General]\nDarkStyle=1\n", false},
    };
    for (const TCase &c : cases) {
        TBRKIniFile doc;
        doc.LoadFromText(QString::fromUtf8(c.Text));
        EXPECT_EQ(TLangEditorStyle::ReadSetting(doc), c.Dark) << c.Text;
    }
}

TEST(Accessibility, ControlsWithoutTextOfTheirOwnHaveNames)
{
    TFormFixture f;
    f.OpenWith(QStringLiteral("OBLU-Deutsch.lng"), QString::fromUtf8(kHalfGerman),
               QStringLiteral("OBLU-English.lng"));
    TOBLULangEditorForm &form = *f.Form;
    const std::map<QWidget *, QString> expected = {
        {form.edSearch, QStringLiteral("Search text")},
        {form.btnCancelSearch, QStringLiteral("Cancel search")},
        {form.lbSearchResult, QStringLiteral("Search result")},
        {form.lvEditor, QStringLiteral("Translation table")},
        {form.lbValidationWarning, form.lbValidationWarning->Caption()},
        {form.vlLangInformation,
         QStringLiteral("Information about the localization is not completely defined")},
    };
    for (const auto &[widget, name] : expected) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr) << widget->objectName().toStdString();
        EXPECT_EQ(accessible->text(QAccessible::Name), name) << widget->objectName().toStdString();
    }

    // Every control that takes the focus is announced with a name, in the
    // main window and in the template dialog.
    TOBLULangEditorDefaultLangForm dialog(&form);
    for (QWidget *top : {static_cast<QWidget *>(&form), static_cast<QWidget *>(&dialog)}) {
        for (QWidget *widget : top->findChildren<QWidget *>()) {
            if (!(widget->focusPolicy() & Qt::TabFocus) || widget->window() != top)
                continue;
            if (qobject_cast<QMenu *>(widget) || widget->parentWidget()->inherits("QAbstractItemView"))
                continue; // menus are named by their titles; the views' own viewports and editors
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(accessible, nullptr);
            EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
                << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        }
    }
}

TEST(Accessibility, FocusMovesFromTheSearchBarToTheTable)
{
    TFormFixture f;
    f.OpenWith(QStringLiteral("OBLU-Deutsch.lng"), QString::fromUtf8(kHalfGerman),
               QStringLiteral("OBLU-English.lng"));
    TOBLULangEditorForm &form = *f.Form;
    f.ShowActive();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.acSearch->trigger();
    ASSERT_EQ(QApplication::focusWidget(), form.edSearch);

    // In the table Tab moves between the translations; Ctrl+Tab leaves it.
    const std::pair<const QWidget *, Qt::KeyboardModifiers> expected[] = {
        {form.btnCancelSearch, Qt::NoModifier},
        {form.lvEditor, Qt::NoModifier},
        {form.edSearch, Qt::ControlModifier}};
    for (const auto &[next, modifiers] : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
    }
}

TEST(Keyboard, EveryCommandHasAShortcutOrAnAccessKeyPath)
{
    TFormFixture f;
    TOBLULangEditorForm &form = *f.Form;
    // Tools is hidden until Ctrl+L; its item has its own shortcut either way.
    form.miTools->menuAction()->setVisible(true);

    QList<QAction *> reachable;
    std::map<QKeySequence, QString> shortcuts;
    auto addShortcuts = [&](QAction *action) {
        for (const QKeySequence &key : action->shortcuts()) {
            const auto [at, inserted] = shortcuts.emplace(key, action->objectName());
            EXPECT_TRUE(inserted || at->second == action->objectName())
                << key.toString().toStdString() << " of " << action->objectName().toStdString() << " and "
                << at->second.toStdString();
        }
    };
    QList<QChar> barKeys;
    for (QAction *menuAction : form.menuBar()->actions()) {
        QMenu *menu = menuAction->menu();
        ASSERT_NE(menu, nullptr);
        const QChar barKey = Mnemonic(menu->title());
        if (!barKey.isNull()) {
            EXPECT_FALSE(barKeys.contains(barKey)) << menu->title().toStdString();
            barKeys.append(barKey);
        }
        QList<QChar> itemKeys;
        for (QAction *item : menu->actions()) {
            if (item->isSeparator())
                continue;
            addShortcuts(item);
            // Without an access key for the menu, the item needs a shortcut.
            EXPECT_TRUE(!barKey.isNull() || !item->shortcut().isEmpty())
                << item->text().toStdString() << " in " << menu->title().toStdString();
            const QChar itemKey = Mnemonic(item->text());
            if (!itemKey.isNull()) {
                EXPECT_FALSE(itemKeys.contains(itemKey)) << item->text().toStdString();
                itemKeys.append(itemKey);
            }
            reachable.append(item);
        }
    }
    for (QAction *item : form.pmEditor->actions()) {
        EXPECT_FALSE(item->shortcut().isEmpty()) << item->text().toStdString();
        reachable.append(item);
    }
    // No command of the window is left out of the menus.
    // (acImportFromTextFile and acExportToTextFile through their menu items.)
    const auto inMenus = [&](const QAction *action) {
        return std::any_of(reachable.begin(), reachable.end(), [&](const QAction *item) {
            return item == action || item->text() == action->text();
        });
    };
    for (QAction *action : form.actions())
        EXPECT_TRUE(inMenus(action)) << action->objectName().toStdString();
}

TEST(Keyboard, DarkStyleByAccessKeysOfTheViewMenu)
{
    TLightStyleAfterwards restore;
    TFormFixture f;
    TOBLULangEditorForm &form = *f.Form;
    f.ShowActive();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    QTest::keyClick(&form, Qt::Key_V, Qt::AltModifier);
    QApplication::processEvents();
    QWidget *popup = QApplication::activePopupWidget();
    ASSERT_EQ(popup, form.miView);
    QTest::keyClick(popup, Qt::Key_D);
    QApplication::processEvents();
    EXPECT_TRUE(form.acDarkStyle->isChecked());
    EXPECT_TRUE(TLangEditorStyle::IsDarkStyle());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(HiDpi, GlyphsHaveDoubleSizePicturesAndKeepTheirColoursWhenSelected)
{
    struct TCase {
        const char *Name;
        QIcon Icon;
    };
    const TCase cases[] = {
        {"ValidationError", ValidationImages().at(0)},
        {"ValidationWarning", ValidationImages().at(1)},
        {"ValidationSuccess", ValidationBannerIcon(true)},
        {"CancelSearch", CancelSearchImage()},
    };
    for (const TCase &c : cases) {
        const QImage big(QStringLiteral(":/images/%1@2x.png").arg(QLatin1String(c.Name)));
        ASSERT_EQ(big.size(), QSize(32, 32)) << c.Name;
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Selected}) {
            // At 200 % the 16 x 16 place is drawn from the 32 x 32 picture,
            // not from an enlarged 16 x 16 one.
            const QPixmap drawn = c.Icon.pixmap(QSize(16, 16), 2.0, mode);
            EXPECT_EQ(drawn.size(), QSize(32, 32)) << c.Name << " mode " << mode;
            // Compared premultiplied, the form the pixmap keeps: multiplying
            // is exact, while turning premultiplied pixels back into straight
            // ones rounds differently from one processor to the next.
            EXPECT_EQ(drawn.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                      big.convertToFormat(QImage::Format_ARGB32_Premultiplied))
                << c.Name << " mode " << mode;
        }
    }
}

// The memory panel and the status area follow the style as the table does:
// switched on in a running window and on from the start alike. A widget
// whose palette is fixed once (a copy of the light one) would stay light.
TEST(DarkStyle, TheMemoryPanelAndTheStatusAreaFollowTheStyle)
{
    TLightStyleAfterwards restore;
    TFormFixture f;
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
    StartUp(f);
    const auto parts = [](TOBLULangEditorForm &form) {
        using TPart = std::pair<const char *, QWidget *>;
        return std::vector<TPart>{
            TPart{"memory panel", form.pnlAssist}, TPart{"suggestions", form.lvSuggestions},
            TPart{"status bar", form.statusBar()}, TPart{"check counts", form.lbCheckCounts},
            TPart{"progress", form.lbProgress},    TPart{"banner", form.pnlWarning}};
    };
    const auto expectDark = [&](TOBLULangEditorForm &form, bool dark, const char *when) {
        for (const auto &[name, widget] : parts(form)) {
            SCOPED_TRACE(std::string(when) + ": " + name);
            ASSERT_NE(widget, nullptr);
            EXPECT_EQ(TLangEditorStyle::IsDarkPalette(widget->palette()), dark);
            EXPECT_EQ(widget->palette().color(QPalette::Base).lightness() < 128, dark);
        }
    };
    expectDark(*f.Form, false, "light");
    f.Form->acDarkStyle->trigger();
    QApplication::processEvents();
    expectDark(*f.Form, true, "switched on");

    // A new run starts light and takes the dark style from the settings file.
    TLangEditorStyle::SetDarkStyle(false);
    f.Restart();
    f.TemplateDialog.Answers.push_back(QStringLiteral("OBLU-English.lng"));
    StartUp(f);
    ASSERT_TRUE(TLangEditorStyle::IsDarkStyle());
    QApplication::processEvents(); // the palette reaches the widgets through their event queue
    expectDark(*f.Form, true, "at start");
    // As drawn, not only as set: the panel and the status bar are dark.
    const QImage picture = f.Form->grab().toImage();
    EXPECT_TRUE(picture.save(ScreenshotFolder() + QStringLiteral("/main-dark-at-start.png")));
    for (QWidget *part :
         {static_cast<QWidget *>(f.Form->lvSuggestions), static_cast<QWidget *>(f.Form->statusBar())}) {
        SCOPED_TRACE(part->objectName().toStdString());
        EXPECT_LT(PictureChecks::MeanLightness(picture, PictureChecks::AreaOf(picture, *f.Form, *part)), 96);
    }
    f.Form->acDarkStyle->trigger();
    QApplication::processEvents();
    expectDark(*f.Form, false, "switched off");
}
