#ifndef GRIDPLOT_H
#define GRIDPLOT_H

#include <QMap>
#include <QPointF>
#include <QString>
#include <QVector>

#include <qwt_plot.h>

class QwtPlotCanvas;
class QwtPlotCurve;
class QwtPlotMarker;
class QwtPlotPanner;
class QwtPlotZoomer;

// The distance chart: one curve per entry of the plot data on a white canvas
// with a dotted grid, middle-button panning and rectangle zooming.
class GridPlot : public QwtPlot
{
    Q_OBJECT

public:
    GridPlot(const QString &xTitle, const QString &yTitle);
    ~GridPlot() override;

    void updateAxisRange(const QVector<QPointF> &points);

public slots:
    void updateDataSlot(QMap<QString,QVector<QPointF> > datas);
    void updateDataAndChangeRangeSlot(QMap<QString,QVector<QPointF> > datas);
    void updateGridLineSlot(QMap<QString,double> lines);
    void exportPlotSlot(QString pdfName);

private:
    void replaceCurves(const QMap<QString,QVector<QPointF> > &datas, const Qt::GlobalColor *colours);

    QwtPlotCanvas *plotCanvas;
    QwtPlotZoomer *zoomer;
    QwtPlotPanner *panner;
    QVector<QwtPlotCurve *> curves;
    QVector<QwtPlotMarker *> markers;
};

#endif // GRIDPLOT_H
