// The main window's place between runs, and how a remembered place is
// brought back onto the screens of this run.

#include "uLangEditor.WindowPlacement.h"

#include "BRK.FileFormats.INI.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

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
                                               const QSize &minimum, const QMargins &frame)
{
    if (screens.isEmpty())
        return remembered;
    const QRect framed = remembered.marginsAdded(frame);
    QRect screen = screens.constFirst();
    qint64 shown = 0;
    for (const QRect &candidate : screens) {
        const qint64 area = Area(candidate.intersected(framed));
        if (area > shown) {
            shown = area;
            screen = candidate;
        }
    }
    // The room the client area has once the frame is on the screen too; the
    // minimum yields to a screen smaller than it.
    const int roomWidth = std::max(screen.width() - frame.left() - frame.right(), 1);
    const int roomHeight = std::max(screen.height() - frame.top() - frame.bottom(), 1);
    QRect fitted = remembered;
    fitted.setWidth(std::min(std::max(remembered.width(), minimum.width()), roomWidth));
    fitted.setHeight(std::min(std::max(remembered.height(), minimum.height()), roomHeight));
    // The frame onto the screen, title bar and all.
    const int frameWidth = fitted.width() + frame.left() + frame.right();
    const int frameHeight = fitted.height() + frame.top() + frame.bottom();
    const int left = std::max(std::min(framed.left(), screen.right() + 1 - frameWidth), screen.left());
    const int top = std::max(std::min(framed.top(), screen.bottom() + 1 - frameHeight), screen.top());
    fitted.moveTopLeft(QPoint(left + frame.left(), top + frame.top()));
    return fitted;
}

namespace {

// Where a window was put and from what remembered place; a child of the
// window.
class TPlacementRecord : public QObject {
public:
    using QObject::QObject;
    QRect Remembered;
    QRect Placed;

    // No meta object of its own, so not through findChild (which would take
    // any child for it).
    static TPlacementRecord *Of(const QWidget &window)
    {
        for (QObject *child : window.children()) {
            if (auto *record = dynamic_cast<TPlacementRecord *>(child))
                return record;
        }
        return nullptr;
    }
};

QList<QRect> AvailableScreens()
{
    QList<QRect> screens;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        screens.append(primary->availableGeometry());
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            screens.append(screen->availableGeometry());
    }
    return screens;
}

} // namespace

QMargins LangEditorWindowPlace::FrameMargins(const QWidget &window)
{
    const QRect client = window.geometry();
    const QRect frame = window.frameGeometry();
    if (window.isVisible() && frame != client)
        return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                frame.bottom() - client.bottom()};
    const int border = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return {border, title + border, border, border};
}

void LangEditorWindowPlace::PlaceOnScreens(QWidget &window, const QRect &client, bool remembered)
{
    const QRect placed = TLangEditorWindowPlacement::FitToScreens(client, AvailableScreens(),
                                                                  window.minimumSize(), FrameMargins(window));
    window.setMinimumSize(window.minimumSize().boundedTo(placed.size()));
    window.setGeometry(placed);
    auto *record = TPlacementRecord::Of(window);
    if (!record)
        record = new TPlacementRecord(&window);
    record->Remembered = remembered ? client : QRect();
    record->Placed = window.geometry();
}

void LangEditorWindowPlace::RefitFrame(QWidget &window)
{
    // Only a frame the window system drew is news (the estimate was used),
    // and only for the place it was put at: a size set since is not undone.
    TPlacementRecord *record = TPlacementRecord::Of(window);
    const QRect frame = window.frameGeometry();
    if (!record || window.geometry() != record->Placed || window.isMaximized() || window.isFullScreen() ||
        frame == window.geometry())
        return;
    for (const QRect &screen : AvailableScreens()) {
        if (screen.contains(frame))
            return;
    }
    const QRect remembered = record->Remembered;
    PlaceOnScreens(window, window.geometry(), false);
    record->Remembered = remembered;
}

QRect LangEditorWindowPlace::SavedNormal(const QWidget &window)
{
    // The window system may still move a window as it frames it, and the
    // user may move it: only a size of the user's own replaces the one that
    // was remembered.
    const auto *record = TPlacementRecord::Of(window);
    const QRect normal = window.normalGeometry();
    if (record && !record->Remembered.isEmpty() && normal.size() == record->Placed.size())
        return QRect(normal.topLeft(), record->Remembered.size());
    return normal;
}
