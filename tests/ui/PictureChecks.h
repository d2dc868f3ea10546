#pragma once
// What the pictures of the windows must show beyond being written: the part
// where a widget stands drawn with something (rows, text, an icon) rather
// than one flat colour, and how light it is, to tell the styles apart.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QWidget>

namespace PictureChecks {

// Where `child` is drawn in the picture of `window` (a picture taken at a
// device pixel ratio above 1 is larger by it).
inline QRect AreaOf(const QImage &picture, const QWidget &window, const QWidget &child)
{
    const qreal ratio = picture.devicePixelRatio();
    const QPoint at = child.mapTo(&window, QPoint(0, 0));
    const QRect area(QPoint(qRound(at.x() * ratio), qRound(at.y() * ratio)),
                     QSize(qRound(child.width() * ratio), qRound(child.height() * ratio)));
    return area & picture.rect();
}

// The number of colours in the area, counted up to `enough`.
inline int DistinctColours(const QImage &picture, const QRect &area, int enough = 64)
{
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            colours.insert(picture.pixel(x, y));
            if (colours.size() >= enough)
                return enough;
        }
    }
    return int(colours.size());
}

// The mean grey level of the area, 0 (black) to 255 (white).
inline double MeanLightness(const QImage &picture, const QRect &area)
{
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            sum += qGray(picture.pixel(x, y));
    }
    return area.isEmpty() ? 0 : sum / (double(area.width()) * area.height());
}

} // namespace PictureChecks
