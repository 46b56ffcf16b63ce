#include "segmentcurve.h"

#include <QPainter>

#include <qwt_painter.h>
#include <qwt_scale_map.h>

#include <algorithm>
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
    QVector<QPointF> pixels;
    pixels.reserve(to - from + 1);
    for (int i = from; i <= to; ++i) {
        const QPointF s = sample(i);
        double x = xMap.transform(s.x());
        double y = yMap.transform(s.y());
        if (align) {
            x = std::round(x);
            y = std::round(y);
        }
        pixels.append(QPointF(x, y));
    }
    painter->drawLines(polylineSegments(pixels));
}

QVector<QLineF> polylineSegments(const QVector<QPointF> &points)
{
    QVector<QLineF> segments;
    if (points.size() < 2)
        return segments;
    segments.reserve(points.size() - 1);

    // The segments between the points of one run are vertical and chained end
    // to end, so together they cover exactly the run's span, caps included.
    QPointF previous = points.first();
    double low = previous.y();
    double high = low;
    int runLength = 1;
    const auto closeRun = [&] {
        if (runLength > 1)
            segments.append(QLineF(previous.x(), low, previous.x(), high));
    };
    for (int i = 1; i < points.size(); ++i) {
        const QPointF current = points.at(i);
        if (current.x() == previous.x()) {
            low = std::min(low, current.y());
            high = std::max(high, current.y());
            ++runLength;
        } else {
            closeRun();
            segments.append(QLineF(previous, current));
            low = high = current.y();
            runLength = 1;
        }
        previous = current;
    }
    closeRun();
    return segments;
}
