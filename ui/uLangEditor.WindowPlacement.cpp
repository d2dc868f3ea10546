// The main window's place between runs, and how a remembered place is
// brought back onto the screens of this run.

#include "uLangEditor.WindowPlacement.h"

#include "BRK.FileFormats.INI.h"

#include <algorithm>

namespace {

// Stores the window's normal rectangle and maximised flag as five settings, reads them back, and
// fits a rectangle to the screens at hand. Load fills the fields only after its checks pass, so a
// failed load leaves them as they were. FitToScreens works on its arguments alone and does not
// touch the fields.
constexpr char16_t kLeft[] = u"Left";
constexpr char16_t kTop[] = u"Top";
constexpr char16_t kWidth[] = u"Width";
constexpr char16_t kHeight[] = u"Height";
constexpr char16_t kMaximized[] = u"Maximized";

qint64 Area(const QRect &rect)
{
    // Widening before the multiplication keeps a large product from overflowing int.
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

} // namespace

bool TLangEditorWindowPlacement::Load(TBRKIniFile &settings)
{
    // Only the rectangle's keys are required; a missing Maximized reads as false.
    for (const char16_t *key : {kLeft, kTop, kWidth, kHeight}) {
        if (!settings.ExistsKey(Section, key))
            return false;
    }
    const QRect normal(settings.ReadInteger(Section, kLeft, 0), settings.ReadInteger(Section, kTop, 0),
                       settings.ReadInteger(Section, kWidth, 0), settings.ReadInteger(Section, kHeight, 0));
    if (normal.width() <= 0 || normal.height() <= 0)
        return false;
    Normal = normal;
    Maximized = settings.ReadBool(Section, kMaximized, false);
    return true;
}

void TLangEditorWindowPlacement::Save(TBRKIniFile &settings) const
{
    settings.DeleteSection(Section);
    settings.WriteInteger(Section, kLeft, Normal.left());
    settings.WriteInteger(Section, kTop, Normal.top());
    settings.WriteInteger(Section, kWidth, Normal.width());
    settings.WriteInteger(Section, kHeight, Normal.height());
    settings.WriteBool(Section, kMaximized, Maximized);
}

QRect TLangEditorWindowPlacement::FitToScreens(const QRect &remembered, const QList<QRect> &screens,
                                               const QSize &minimum)
{
    if (screens.isEmpty())
        return remembered;
    QRect screen = screens.constFirst();
    qint64 shown = 0;
    for (const QRect &candidate : screens) {
        const qint64 area = Area(candidate.intersected(remembered));
        // The strict comparison keeps the earlier screen on a tie.
        if (area > shown) {
            shown = area;
            screen = candidate;
        }
    }
    QRect fitted = remembered;
    // The minimum is applied last and wins: a screen 800 wide with a minimum of 1000 gives 1000.
    fitted.setWidth(std::max(std::min(remembered.width(), screen.width()), minimum.width()));
    fitted.setHeight(std::max(std::min(remembered.height(), screen.height()), minimum.height()));
    // Onto the screen; a window larger than it keeps its top left corner
    // on it.
    fitted.moveLeft(std::max(std::min(fitted.left(), screen.right() + 1 - fitted.width()), screen.left()));
    // QRect::bottom() is top + height - 1, hence the + 1. On a screen from 0 with height 1080, a
    // window 600 high at 900 moves to 480.
    fitted.moveTop(std::max(std::min(fitted.top(), screen.bottom() + 1 - fitted.height()), screen.top()));
    return fitted;
}
