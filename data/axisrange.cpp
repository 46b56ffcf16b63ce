/*
 * Fits plot scales to a set of points. One pass finds both extremes. x spans them exactly, with a
 * step of a fifth of the span but at least 1, while y is widened by two units on each side.
 */
#include "axisrange.h"

#include <cmath>

bool fitAxisRange(const QVector<QPointF> &points, AxisRange &range)
{
    if (points.isEmpty())
        return false;

    double minX = points.first().x();
    double maxX = minX;
    double minY = points.first().y();
    double maxY = minY;
    for (const QPointF &p : points) {
        if (p.x() < minX)
            minX = p.x();
        if (p.x() > maxX)
            maxX = p.x();
        if (p.y() < minY)
            minY = p.y();
        if (p.y() > maxY)
            maxY = p.y();
    }

    const double quotient = (maxX - minX) / 5.0;
    range.minX = minX;
    range.maxX = maxX;
    range.stepX = quotient >= 1.0 ? quotient : 1.0;

    // Whole-number steps: a third of an odd span, a quarter of an even one.
    const double span = (maxY - minY) + 4.0;
    const bool oddSpan = std::fmod(std::trunc(span), 2.0) != 0.0;
    range.minY = minY - 2.0;
    range.maxY = maxY + 2.0;
    // Example: y from 10 to 15 gives a span of 9, which is odd, so the step is 3. From 10 to 14
    // the span is 8 and the step is 2.
    range.stepY = std::trunc(oddSpan ? span / 3.0 : span * 0.25);
    return true;
}
