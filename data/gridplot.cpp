/*
 * Draws the distance chart on a Qwt plot. The constructor sets up titles, a white rounded canvas,
 * fixed starting scales, a dotted grid, middle-button panning and zooming. Both data slots delete
 * every curve they made before and build one SegmentCurve per map entry; one of them also fits the
 * axes to all the points. The grid-line slot replaces its dashed vertical markers the same way.
 * Curves and markers are tracked in their lists and deleted by the slots when replaced.
 */
#include "gridplot.h"

#include "axisrange.h"
#include "segmentcurve.h"

#include <QFont>
#include <QMetaType>
#include <QPalette>
#include <QPen>
#include <QSizeF>

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_panner.h>
#include <qwt_plot_renderer.h>
#include <qwt_plot_zoomer.h>
#include <qwt_text.h>

namespace {
// Entry i of the plot data gets colour i % 6. The two tables differ only in the first colour.
constexpr int colourCount = 6;
const Qt::GlobalColor rangeCurveColours[colourCount] = {
    Qt::blue, Qt::darkBlue, Qt::darkYellow, Qt::black, Qt::magenta, Qt::darkGreen,
};
const Qt::GlobalColor plainCurveColours[colourCount] = {
    Qt::darkRed, Qt::darkBlue, Qt::darkYellow, Qt::black, Qt::magenta, Qt::darkGreen,
};
} // namespace

GridPlot::GridPlot(const QString &xTitle, const QString &yTitle)
    : QwtPlot(nullptr)
{
    // The history worker hands its plot data over through a queued connection.
    qRegisterMetaType<QMap<QString,QVector<QPointF> > >("QMap<QString,QVector<QPointF>>");

    setAxisTitle(QwtPlot::xBottom, xTitle);
    setAxisTitle(QwtPlot::yLeft, yTitle);

    plotCanvas = new QwtPlotCanvas();
    plotCanvas->setPalette(QPalette(Qt::white));
    plotCanvas->setBorderRadius(5.0);
    setCanvas(plotCanvas);

    plotLayout()->setAlignCanvasToScales(true);
    setFrameStyle(QFrame::NoFrame);
    setLineWidth(0);

    // Used until the first range update replaces them.
    setAxisScale(QwtPlot::xBottom, 0.0, 2000.0, 200.0);
    setAxisScale(QwtPlot::yLeft, 0.0, 100.0, 10.0);

    QwtPlotGrid *grid = new QwtPlotGrid();
    grid->setPen(QColor(Qt::gray), 1.0, Qt::DotLine);
    grid->attach(this);

    panner = new QwtPlotPanner(plotCanvas);
    panner->setMouseButton(Qt::MiddleButton, Qt::NoModifier);

    // Created after the initial scales so that they become the zoom base.
    zoomer = new QwtPlotZoomer(plotCanvas, true);
    zoomer->setRubberBandPen(QPen(QColor(Qt::black)));
    zoomer->setTrackerPen(QPen(QColor(Qt::black)));
    // Moves MouseSelect3 from its default middle button to the right one, leaving the middle
    // button to the panner; MouseSelect2 needs Control with the right button.
    zoomer->setMousePattern(QwtEventPattern::MouseSelect2, Qt::RightButton, Qt::ControlModifier);
    zoomer->setMousePattern(QwtEventPattern::MouseSelect3, Qt::RightButton, Qt::NoModifier);

    replot();
}

GridPlot::~GridPlot() = default;

void GridPlot::updateAxisRange(const QVector<QPointF> &points)
{
    AxisRange range;
    // An empty point set, as after the history is cleared, keeps the previous scales.
    if (!fitAxisRange(points, range))
        return;
    setAxisScale(QwtPlot::xBottom, range.minX, range.maxX, range.stepX);
    setAxisScale(QwtPlot::yLeft, range.minY, range.maxY, range.stepY);
}

void GridPlot::replaceCurves(const QMap<QString,QVector<QPointF> > &datas, const Qt::GlobalColor *colours)
{
    // Detached before deletion so the plot no longer lists the item.
    for (QwtPlotCurve *curve : qAsConst(curves)) {
        curve->detach();
        delete curve;
    }
    curves.clear();

    int i = 0;
    for (auto it = datas.cbegin(); it != datas.cend(); ++it, ++i) {
        // Built in the map's key order, which fixes which colour each entry gets.
        QwtPlotCurve *curve = new SegmentCurve(it.key());
        curve->setSamples(it.value());
        curve->setPen(QColor(colours[i % colourCount]), 2.0, Qt::SolidLine);
        curve->attach(this);
        curves.append(curve);
    }
}

void GridPlot::updateDataSlot(QMap<QString,QVector<QPointF> > datas)
{
    // An empty map keeps the shown curves. Clearing them takes an entry with no points.
    if (datas.isEmpty())
        return;
    replaceCurves(datas, plainCurveColours);
    replot();
}

void GridPlot::updateDataAndChangeRangeSlot(QMap<QString,QVector<QPointF> > datas)
{
    if (datas.isEmpty())
        return;
    replaceCurves(datas, rangeCurveColours);

    // The history worker always sends one entry; it needs no joined copy.
    if (datas.size() == 1) {
        updateAxisRange(datas.first());
    } else {
        // With several entries all points are joined, so one range covers every curve.
        QVector<QPointF> joined;
        for (const QVector<QPointF> &points : qAsConst(datas))
            joined += points;
        updateAxisRange(joined);
    }
    replot();
}

void GridPlot::updateGridLineSlot(QMap<QString,double> lines)
{
    if (lines.isEmpty())
        return;

    // Replaced wholesale; an empty map above leaves the old markers.
    for (QwtPlotMarker *marker : qAsConst(markers)) {
        marker->detach();
        delete marker;
    }
    markers.clear();

    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        // Label is the key followed by the x value, e.g. key "L" at 12.5 gives "L12.5".
        QwtText label(it.key() + QString::number(it.value()), QwtText::AutoText);
        QFont font = label.font();
        font.setPointSize(5);
        label.setFont(font);

        QwtPlotMarker *marker = new QwtPlotMarker(QString());
        marker->setXValue(it.value());
        marker->setLabel(label);
        marker->setLabelAlignment(Qt::AlignLeft | Qt::AlignTop);
        marker->setLineStyle(QwtPlotMarker::VLine);
        marker->setLinePen(QColor(Qt::darkRed), 1.0, Qt::DashLine);
        marker->attach(this);
        markers.append(marker);
    }
    replot();
}

void GridPlot::exportPlotSlot(QString pdfName)
{
    if (!pdfName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        pdfName += QLatin1String(".pdf");

    // Autoscaling shows all data in the export and stays on until the next setAxisScale.
    setAxisAutoScale(QwtPlot::xBottom, true);
    setAxisAutoScale(QwtPlot::yLeft, true);
    replot();

    // Written straight to the name given; QwtPlotRenderer::exportTo would ask
    // the user for a file name in a dialog first.
    QwtPlotRenderer renderer;
    // Page of 300 by 200 millimetres at 85 dots per inch.
    renderer.renderDocument(this, pdfName, QSizeF(300, 200), 85);
}
