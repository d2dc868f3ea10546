// The dark style replaces the application's style and palette rather than
// colouring single windows: dialogs opened later, menus and tool tips then
// come up dark as well, and the windows only have to follow palette changes,
// which they do for a dark desktop anyway.

#include "uLangEditor.Style.h"

#include "BRK.FileFormats.INI.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace {

const QString kFusion = QStringLiteral("Fusion");
const QString kSettingsSection = QStringLiteral("UI");
const QString kSettingsKey = QStringLiteral("DarkStyle");

struct TStyleState {
    bool Dark = false;
    QString OriginalStyle; // name of the style before the dark style came
};

TStyleState &State()
{
    static TStyleState state;
    return state;
}

} // namespace

void TLangEditorStyle::SetDarkStyle(bool dark)
{
    TStyleState &state = State();
    if (state.Dark == dark)
        return;
    if (dark) {
        state.OriginalStyle = QApplication::style()->name();
        if (QApplication::style()->name().compare(kFusion, Qt::CaseInsensitive) != 0)
            QApplication::setStyle(kFusion);
        QApplication::setPalette(DarkPalette());
    } else {
        if (QApplication::style()->name().compare(state.OriginalStyle, Qt::CaseInsensitive) != 0 &&
            QStyleFactory::keys().contains(state.OriginalStyle, Qt::CaseInsensitive))
            QApplication::setStyle(state.OriginalStyle);
        // A palette without any role set: the application follows the
        // desktop's (or the style's) palette again instead of keeping a copy
        // of the one that was in effect when the dark style came.
        QApplication::setPalette(QPalette());
    }
    state.Dark = dark;
}

bool TLangEditorStyle::IsDarkStyle()
{
    return State().Dark;
}

QPalette TLangEditorStyle::DarkPalette()
{
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x23, 0x23, 0x23);
    const QColor text(0xE6, 0xE6, 0xE6);
    const QColor disabledText(0x80, 0x80, 0x80);
    const QColor highlight(0x2A, 0x82, 0xDA);

    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, QColor(0xFF, 0x50, 0x50));
    palette.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    palette.setColor(QPalette::Midlight, QColor(0x42, 0x42, 0x42));
    palette.setColor(QPalette::Mid, QColor(0x2A, 0x2A, 0x2A));
    palette.setColor(QPalette::Dark, QColor(0x1E, 0x1E, 0x1E));
    palette.setColor(QPalette::Shadow, QColor(0x14, 0x14, 0x14));
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x80, 0xA0, 0xFF));
    palette.setColor(QPalette::LinkVisited, QColor(0xB0, 0x90, 0xFF));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x50, 0x50, 0x50));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, disabledText);
    return palette;
}

bool TLangEditorStyle::IsDarkPalette(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

bool TLangEditorStyle::ReadSetting(TBRKIniFile &settings)
{
    return settings.ReadBool(kSettingsSection, kSettingsKey, false);
}

void TLangEditorStyle::WriteSetting(TBRKIniFile &settings, bool dark)
{
    if (dark)
        settings.WriteBool(kSettingsSection, kSettingsKey, true);
    else
        settings.DeleteKey(kSettingsSection, kSettingsKey);
}
