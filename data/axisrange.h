#ifndef AXISRANGE_H
#define AXISRANGE_H

#include <QPointF>
#include <QVector>

// Scales that fit a set of points: the x axis spans the points exactly, the y
// axis gets two units of room above and below, and both steps are at least 1.
struct AxisRange
{
    double minX = 0.0;
    double maxX = 0.0;
    double stepX = 1.0;
    double minY = 0.0;
    double maxY = 0.0;
    double stepY = 1.0;
};

// Returns false, leaving range alone, when there are no points to fit.
bool fitAxisRange(const QVector<QPointF> &points, AxisRange &range);

#endif // AXISRANGE_H
