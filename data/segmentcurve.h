#ifndef SEGMENTCURVE_H
#define SEGMENTCURVE_H

#include <QLineF>
#include <QPointF>
#include <QVector>

#include <qwt_plot_curve.h>

// A curve whose lines are drawn as separate segments. Qt's raster engine fills
// a wide pen's segments directly, while a wide polyline goes through its
// general stroker, several times slower for the 10001 points of a full history.
// With the default square caps the segments overlap where they meet, so the
// line looks as a polyline would.
class SegmentCurve : public QwtPlotCurve
{
public:
    explicit SegmentCurve(const QString &title);

protected:
    void drawLines(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap, const QRectF &canvasRect,
                   int from, int to) const override;
};

// The segments of the polyline through `points`, with every run of consecutive
// points at the same x drawn as one vertical line from its lowest to its highest
// point: the same pixels, but a full history on a plot some hundreds of pixels
// wide needs a few lines per pixel column instead of one per sample.
QVector<QLineF> polylineSegments(const QVector<QPointF> &points);

#endif // SEGMENTCURVE_H
