#include "segmentcurve.h"

#include <QLineF>
#include <QPainter>
#include <QVector>

#include <qwt_painter.h>
#include <qwt_scale_map.h>

#include <cmath>

SegmentCurve::SegmentCurve(const QString &title)
    : QwtPlotCurve(title)
{
}

void SegmentCurve::drawLines(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                             const QRectF &canvasRect, int from, int to) const
{
    // Fitted or filled curves need the polyline itself.
    if (to <= from || testCurveAttribute(Fitted) || brush().style() != Qt::NoBrush) {
        QwtPlotCurve::drawLines(painter, xMap, yMap, canvasRect, from, to);
        return;
    }

    // Pixel positions rounded as Qwt rounds them for the same painter.
    const bool align = QwtPainter::roundingAlignment(painter);
    const auto toPixel = [&](const QPointF &sample) {
        double x = xMap.transform(sample.x());
        double y = yMap.transform(sample.y());
        if (align) {
            x = std::round(x);
            y = std::round(y);
        }
        return QPointF(x, y);
    };

    QVector<QLineF> segments;
    segments.reserve(to - from);
    QPointF previous = toPixel(sample(from));
    for (int i = from + 1; i <= to; ++i) {
        const QPointF current = toPixel(sample(i));
        segments.append(QLineF(previous, current));
        previous = current;
    }
    painter->drawLines(segments);
}
