/*
 * Tests GridPlot, a Qwt plot that draws one curve per entry of a map of named point lists and one
 * labelled vertical marker per entry of a map of named positions. Each test builds a plot, drives
 * it through its slots or updateAxisRange, then reads back axis scales, plot items, pens and
 * redraw counts. The helpers gather curves and markers by their run-time type, refresh the axes
 * before reading a scale division, and build lines whose last point alone differs. CountingPlot
 * counts redraws so the tests can require one redraw per non-empty update and none for an empty
 * map. The export tests write into a temporary directory and check the file name and the PDF
 * header.
 */
#include "gridplot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_panner.h>
#include <qwt_plot_zoomer.h>
#include <qwt_scale_div.h>

using PlotData = QMap<QString,QVector<QPointF> >;
using LineData = QMap<QString,double>;

// Counts the redraws that the slots ask for.
class CountingPlot : public GridPlot
{
public:
    // Every CountingPlot gets an empty x title and a fixed y title; no test that uses it reads the
    // titles.
    CountingPlot() : GridPlot(QString(), QStringLiteral("距离(mm)")) {}
    // The tests read replots before and after the call under test, so only the difference matters,
    // whatever earlier calls added.
    void replot() override
    {
        ++replots;
        // Calls through so the plot still redraws and later scale reads see the change.
        GridPlot::replot();
    }
    int replots = 0;
};

namespace {
// The static_cast holds because itemList is filtered by the curve run-time type. The tests compare
// the order this returns with the map's key order.
QList<QwtPlotCurve *> curvesOf(const QwtPlot &plot)
{
    QList<QwtPlotCurve *> curves;
    for (QwtPlotItem *item : plot.itemList(QwtPlotItem::Rtti_PlotCurve))
        curves.append(static_cast<QwtPlotCurve *>(item));
    return curves;
}

QList<QwtPlotMarker *> markersOf(const QwtPlot &plot)
{
    QList<QwtPlotMarker *> markers;
    for (QwtPlotItem *item : plot.itemList(QwtPlotItem::Rtti_PlotMarker))
        markers.append(static_cast<QwtPlotMarker *>(item));
    return markers;
}

// The x values run from 0 to count - 1, and only the last point takes lastY. For example,
// linePoints(3, 10, 20) gives (0,10), (1,10), (2,20). A count of 0 gives an empty vector.
QVector<QPointF> linePoints(int count, double firstY, double lastY)
{
    QVector<QPointF> points;
    for (int k = 0; k < count; ++k)
        points.append(QPointF(k, k + 1 == count ? lastY : firstY));
    return points;
}

// Lower bound, upper bound and step of an axis after the scales are applied.
struct Scale
{
    double min;
    double max;
    double step;
};

// updateAxes runs first so that the scale division reflects the axis settings the last slot made,
// not the ones from before it.
Scale scaleOf(QwtPlot &plot, int axis)
{
    plot.updateAxes();
    const QwtScaleDiv &div = plot.axisScaleDiv(axis);
    return { div.lowerBound(), div.upperBound(), plot.axisStepSize(axis) };
}

// An unopenable file yields an empty array, so the later comparison with "%PDF" fails instead of
// reading nothing silently.
QByteArray fileStart(const QString &path, int bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(bytes);
}
} // namespace

class TestGridPlot : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void axisRange_data();
    void axisRange();
    void emptyMapChangesNothing_data();
    void emptyMapChangesNothing();
    void curvesTakeColoursTitlesAndPoints_data();
    void curvesTakeColoursTitlesAndPoints();
    void rangeFitsAllEntries();
    void emptyEntryReplacesCurveAndKeepsAxes();
    void updateDataSlotLeavesAxes();
    void gridLinesAreLabelledMarkers();
    void markersAndCurvesAreIndependent();
    void exportWritesPdf_data();
    void exportWritesPdf();
};

// The defaults checked here are x 0 to 2000 in steps of 200 and y 0 to 100 in steps of 10. The
// slot tests below rely on these as the untouched state.
void TestGridPlot::construction()
{
    GridPlot plot(QStringLiteral("x"), QStringLiteral("距离(mm)"));

    QCOMPARE(plot.axisTitle(QwtPlot::xBottom).text(), QStringLiteral("x"));
    QCOMPARE(plot.axisTitle(QwtPlot::yLeft).text(), QStringLiteral("距离(mm)"));
    const Scale x = scaleOf(plot, QwtPlot::xBottom);
    QCOMPARE(x.min, 0.0);
    QCOMPARE(x.max, 2000.0);
    QCOMPARE(x.step, 200.0);
    const Scale y = scaleOf(plot, QwtPlot::yLeft);
    QCOMPARE(y.min, 0.0);
    QCOMPARE(y.max, 100.0);
    QCOMPARE(y.step, 10.0);

    auto *canvas = qobject_cast<QwtPlotCanvas *>(plot.canvas());
    QVERIFY(canvas);
    QCOMPARE(canvas->borderRadius(), 5.0);
    QCOMPARE(canvas->palette().color(QPalette::Window), QColor(Qt::white));

    const QwtPlotItemList grids = plot.itemList(QwtPlotItem::Rtti_PlotGrid);
    QCOMPARE(grids.size(), 1);
    const QPen gridPen = static_cast<QwtPlotGrid *>(grids.first())->majorPen();
    QCOMPARE(gridPen.color(), QColor(Qt::gray));
    QCOMPARE(gridPen.style(), Qt::DotLine);
    QCOMPARE(gridPen.widthF(), 1.0);
    QVERIFY(curvesOf(plot).isEmpty());
    QVERIFY(markersOf(plot).isEmpty());

    const auto *panner = canvas->findChild<QwtPlotPanner *>();
    QVERIFY(panner);
    Qt::MouseButton button = Qt::NoButton;
    Qt::KeyboardModifiers modifiers = Qt::ShiftModifier;
    // Both outputs are seeded with other values, Shift and NoButton, so the comparisons prove the
    // panner overwrote them.
    panner->getMouseButton(button, modifiers);
    QCOMPARE(button, Qt::MiddleButton);
    QCOMPARE(modifiers, Qt::KeyboardModifiers(Qt::NoModifier));

    const auto *zoomer = canvas->findChild<QwtPlotZoomer *>();
    QVERIFY(zoomer);
    // The zoom base matches the default axes rectangle, x 0 to 2000 and y 0 to 100.
    QCOMPARE(zoomer->zoomBase(), QRectF(0.0, 0.0, 2000.0, 100.0));
    const QVector<QwtEventPattern::MousePattern> patterns = zoomer->mousePattern();
    QCOMPARE(patterns.at(QwtEventPattern::MouseSelect2).button, Qt::RightButton);
    QCOMPARE(patterns.at(QwtEventPattern::MouseSelect2).modifiers, Qt::KeyboardModifiers(Qt::ControlModifier));
    QCOMPARE(patterns.at(QwtEventPattern::MouseSelect3).button, Qt::RightButton);
    QCOMPARE(patterns.at(QwtEventPattern::MouseSelect3).modifiers, Qt::KeyboardModifiers(Qt::NoModifier));
}

// The rows show x spanning exactly the minimum to the maximum x, with a step of one fifth of the
// span but never below 1. So 49 gives 9.8, 6 gives 1.2, and 5, 2 or 0 give 1. y spans two below
// the smallest y to two above the largest, so 10..13 becomes 8..15.
void TestGridPlot::axisRange_data()
{
    QTest::addColumn<QVector<QPointF> >("points");
    QTest::addColumn<double>("minX");
    QTest::addColumn<double>("maxX");
    QTest::addColumn<double>("stepX");
    QTest::addColumn<double>("minY");
    QTest::addColumn<double>("maxY");
    QTest::addColumn<double>("stepY");

    QTest::newRow("one point") << QVector<QPointF> { { 0, 500 } } << 0.0 << 0.0 << 1.0 << 498.0 << 502.0 << 1.0;
    QTest::newRow("three points, odd span")
        << QVector<QPointF> { { 0, 10 }, { 1, 11 }, { 2, 13 } } << 0.0 << 2.0 << 1.0 << 8.0 << 15.0 << 2.0;
    QTest::newRow("50 points, even span")
        << linePoints(50, 100, 110) << 0.0 << 49.0 << 9.8 << 98.0 << 112.0 << 3.0;
    QTest::newRow("51 points, odd span")
        << linePoints(51, 100, 111) << 0.0 << 50.0 << 10.0 << 98.0 << 113.0 << 5.0;
    QTest::newRow("full window")
        << linePoints(10001, 0, 1000) << 0.0 << 10000.0 << 2000.0 << -2.0 << 1002.0 << 251.0;
    QTest::newRow("flat curve") << linePoints(3, 7, 7) << 0.0 << 2.0 << 1.0 << 5.0 << 9.0 << 1.0;
    QTest::newRow("six points") << linePoints(6, 1, 2) << 0.0 << 5.0 << 1.0 << -1.0 << 4.0 << 1.0;
    QTest::newRow("seven points") << linePoints(7, 1, 2) << 0.0 << 6.0 << 1.2 << -1.0 << 4.0 << 1.0;
    QTest::newRow("unordered points")
        << QVector<QPointF> { { 4, 20 }, { -1, 30 }, { 2, 15 } } << -1.0 << 4.0 << 1.0 << 13.0 << 32.0 << 6.0;
}

void TestGridPlot::axisRange()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(double, minX);
    QFETCH(double, maxX);
    QFETCH(double, stepX);
    QFETCH(double, minY);
    QFETCH(double, maxY);
    QFETCH(double, stepY);

    GridPlot plot { QString(), QString() };
    // updateAxisRange is public, so the range rules are tested here without going through a slot.
    plot.updateAxisRange(points);

    const Scale x = scaleOf(plot, QwtPlot::xBottom);
    QCOMPARE(x.min, minX);
    QCOMPARE(x.max, maxX);
    QCOMPARE(x.step, stepX);
    const Scale y = scaleOf(plot, QwtPlot::yLeft);
    QCOMPARE(y.min, minY);
    QCOMPARE(y.max, maxY);
    QCOMPARE(y.step, stepY);

    // An empty vector must leave the scales from the row's points in place, so the same expected
    // values are compared again.
    plot.updateAxisRange(QVector<QPointF>());
    const Scale xAfterEmpty = scaleOf(plot, QwtPlot::xBottom);
    QCOMPARE(xAfterEmpty.max, maxX);
    QCOMPARE(xAfterEmpty.step, stepX);
    const Scale yAfterEmpty = scaleOf(plot, QwtPlot::yLeft);
    QCOMPARE(yAfterEmpty.min, minY);
    QCOMPARE(yAfterEmpty.step, stepY);
}

void TestGridPlot::emptyMapChangesNothing_data()
{
    // An index picks which of the three slots gets the empty map, keeping the data rows to a
    // single column.
    QTest::addColumn<int>("slot");
    QTest::newRow("updateDataAndChangeRangeSlot") << 0;
    QTest::newRow("updateDataSlot") << 1;
    QTest::newRow("updateGridLineSlot") << 2;
}

void TestGridPlot::emptyMapChangesNothing()
{
    QFETCH(int, slot);

    CountingPlot plot;
    // One curve and one marker are set up first, so the test can show that an empty map leaves
    // both the very same objects.
    plot.updateDataAndChangeRangeSlot(PlotData { { QStringLiteral("a"), linePoints(3, 10, 20) } });
    plot.updateGridLineSlot(LineData { { QStringLiteral("L"), 1.0 } });
    QwtPlotCurve *curve = curvesOf(plot).first();
    QwtPlotMarker *marker = markersOf(plot).first();
    const int replots = plot.replots;

    switch (slot) {
    case 0:
        plot.updateDataAndChangeRangeSlot(PlotData());
        break;
    case 1:
        plot.updateDataSlot(PlotData());
        break;
    default:
        plot.updateGridLineSlot(LineData());
        break;
    }

    QCOMPARE(plot.replots, replots);
    QCOMPARE(curvesOf(plot), QList<QwtPlotCurve *> { curve });
    QCOMPARE(markersOf(plot), QList<QwtPlotMarker *> { marker });
    // 22 is the largest y of linePoints(3, 10, 20), which is 20, plus the margin of 2. This shows
    // that the range was not recomputed.
    QCOMPARE(scaleOf(plot, QwtPlot::yLeft).max, 22.0);
}

void TestGridPlot::curvesTakeColoursTitlesAndPoints_data()
{
    QTest::addColumn<bool>("changeRange");
    QTest::addColumn<QVector<QColor> >("colours");

    // In both rows the seventh curve takes the first curve's colour again, and only that first
    // colour differs between the two slots.
    QTest::newRow("updateDataAndChangeRangeSlot") << true
        << QVector<QColor> { Qt::blue, Qt::darkBlue, Qt::darkYellow, Qt::black, Qt::magenta, Qt::darkGreen, Qt::blue };
    QTest::newRow("updateDataSlot") << false
        << QVector<QColor> { Qt::darkRed, Qt::darkBlue, Qt::darkYellow, Qt::black, Qt::magenta, Qt::darkGreen, Qt::darkRed };
}

void TestGridPlot::curvesTakeColoursTitlesAndPoints()
{
    QFETCH(bool, changeRange);
    QFETCH(QVector<QColor>, colours);

    // Keys inserted out of order: the curves follow the map's key order.
    PlotData data;
    const QStringList keys { QStringLiteral("g"), QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("e"),
                             QStringLiteral("b"), QStringLiteral("f"), QStringLiteral("d") };
    for (const QString &key : keys)
        data.insert(key, QVector<QPointF> { { 0, double(key.at(0).unicode()) }, { 1, 1 } });

    CountingPlot plot;
    // A curve named "old" is drawn first so the count of 7 shows that the new map replaces earlier
    // curves rather than adding to them.
    plot.updateDataSlot(PlotData { { QStringLiteral("old"), linePoints(2, 1, 2) } });
    const int replots = plot.replots;
    if (changeRange)
        plot.updateDataAndChangeRangeSlot(data);
    else
        plot.updateDataSlot(data);
    // A non-empty update redraws exactly once, whichever slot is used.
    QCOMPARE(plot.replots, replots + 1);

    const QList<QwtPlotCurve *> curves = curvesOf(plot);
    QCOMPARE(curves.size(), 7);
    // QMap::keys returns the keys in ascending order, a to g, which is the order the curves must
    // follow.
    const QStringList sorted = data.keys();
    for (int i = 0; i < curves.size(); ++i) {
        const QwtPlotCurve *curve = curves.at(i);
        QCOMPARE(curve->title().text(), sorted.at(i));
        QCOMPARE(curve->pen().color(), colours.at(i));
        QCOMPARE(curve->pen().widthF(), 2.0);
        QCOMPARE(curve->pen().style(), Qt::SolidLine);
        QCOMPARE(curve->dataSize(), size_t(2));
        QCOMPARE(curve->sample(0), QPointF(0, sorted.at(i).at(0).unicode()));
    }
}

// An entry with no points is skipped. The range covers the other two: x 3 to 8, a span of 5 with
// step 1, and y 30 to 45, widened by 2 on each side to 28 to 47.
void TestGridPlot::rangeFitsAllEntries()
{
    GridPlot plot { QString(), QString() };
    plot.updateDataAndChangeRangeSlot(PlotData {
        { QStringLiteral("a"), QVector<QPointF>() },
        { QStringLiteral("b"), QVector<QPointF> { { 3, 40 }, { 8, 45 } } },
        { QStringLiteral("c"), QVector<QPointF> { { 5, 30 } } },
    });

    const Scale x = scaleOf(plot, QwtPlot::xBottom);
    QCOMPARE(x.min, 3.0);
    QCOMPARE(x.max, 8.0);
    QCOMPARE(x.step, 1.0);
    const Scale y = scaleOf(plot, QwtPlot::yLeft);
    QCOMPARE(y.min, 28.0);
    QCOMPARE(y.max, 47.0);
    QCOMPARE(y.step, 6.0);
}

void TestGridPlot::emptyEntryReplacesCurveAndKeepsAxes()
{
    CountingPlot plot;
    // With 51 points the axes become x 0 to 50 in steps of 10 and y 98 to 113 in steps of 5, and
    // the next call must keep these.
    plot.updateDataAndChangeRangeSlot(PlotData { { QStringLiteral(" "), linePoints(51, 100, 111) } });
    const int replots = plot.replots;

    // An empty point list under the same key still replaces the curve and redraws, but leaves the
    // axes as they were.
    plot.updateDataAndChangeRangeSlot(PlotData { { QStringLiteral(" "), QVector<QPointF>() } });

    QCOMPARE(plot.replots, replots + 1);
    const QList<QwtPlotCurve *> curves = curvesOf(plot);
    QCOMPARE(curves.size(), 1);
    QCOMPARE(curves.first()->dataSize(), size_t(0));
    const Scale x = scaleOf(plot, QwtPlot::xBottom);
    QCOMPARE(x.max, 50.0);
    QCOMPARE(x.step, 10.0);
    const Scale y = scaleOf(plot, QwtPlot::yLeft);
    QCOMPARE(y.min, 98.0);
    QCOMPARE(y.max, 113.0);
    QCOMPARE(y.step, 5.0);
}

void TestGridPlot::updateDataSlotLeavesAxes()
{
    GridPlot plot { QString(), QString() };
    // updateDataSlot draws the curve but leaves the default axes, where
    // updateDataAndChangeRangeSlot would have fitted them to the points.
    plot.updateDataSlot(PlotData { { QStringLiteral("a"), linePoints(51, 100, 111) } });

    const Scale x = scaleOf(plot, QwtPlot::xBottom);
    QCOMPARE(x.max, 2000.0);
    QCOMPARE(x.step, 200.0);
    const Scale y = scaleOf(plot, QwtPlot::yLeft);
    QCOMPARE(y.max, 100.0);
    QCOMPARE(y.step, 10.0);
}

void TestGridPlot::gridLinesAreLabelledMarkers()
{
    CountingPlot plot;
    plot.updateGridLineSlot(LineData { { QStringLiteral("old"), 9.0 } });
    const int replots = plot.replots;

    // This replaces the earlier "old" marker. Each label is the key followed by the value with six
    // significant digits, so 1234567 reads 1.23457e+06.
    plot.updateGridLineSlot(LineData { { QStringLiteral("Lx"), 2.5 }, { QStringLiteral("A"), 1234567.0 } });

    QCOMPARE(plot.replots, replots + 1);
    const QList<QwtPlotMarker *> markers = markersOf(plot);
    QCOMPARE(markers.size(), 2);
    // A comes before Lx because the markers follow the map's key order.
    const QStringList labels { QStringLiteral("A1.23457e+06"), QStringLiteral("Lx2.5") };
    const QList<double> positions { 1234567.0, 2.5 };
    for (int i = 0; i < markers.size(); ++i) {
        const QwtPlotMarker *marker = markers.at(i);
        QCOMPARE(marker->title().text(), QString());
        QCOMPARE(marker->xValue(), positions.at(i));
        QCOMPARE(marker->label().text(), labels.at(i));
        QCOMPARE(marker->label().font().pointSize(), 5);
        QCOMPARE(marker->labelAlignment(), Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
        QCOMPARE(marker->lineStyle(), QwtPlotMarker::VLine);
        QCOMPARE(marker->linePen().color(), QColor(Qt::darkRed));
        QCOMPARE(marker->linePen().widthF(), 1.0);
        QCOMPARE(marker->linePen().style(), Qt::DashLine);
    }
}

// Each slot replaces only its own kind of item: a grid-line update keeps the curve objects, and
// data updates keep the marker objects.
void TestGridPlot::markersAndCurvesAreIndependent()
{
    GridPlot plot { QString(), QString() };
    plot.updateDataAndChangeRangeSlot(PlotData { { QStringLiteral("a"), linePoints(3, 1, 2) } });
    plot.updateGridLineSlot(LineData { { QStringLiteral("L"), 1.0 } });
    const QList<QwtPlotCurve *> curves = curvesOf(plot);
    QCOMPARE(curves.size(), 1);

    plot.updateGridLineSlot(LineData { { QStringLiteral("M"), 2.0 } });
    QCOMPARE(curvesOf(plot), curves);

    const QList<QwtPlotMarker *> markers = markersOf(plot);
    plot.updateDataAndChangeRangeSlot(PlotData { { QStringLiteral("b"), linePoints(3, 1, 2) } });
    plot.updateDataSlot(PlotData { { QStringLiteral("c"), linePoints(3, 1, 2) } });
    QCOMPARE(markersOf(plot), markers);
    // updateDataSlot replaced the curve that updateDataAndChangeRangeSlot drew, so exactly one
    // curve is left.
    QCOMPARE(curvesOf(plot).size(), 1);
}

void TestGridPlot::exportWritesPdf_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");

    // The rows show that .pdf is appended unless the name already ends in .pdf in any letter case,
    // so plot.png becomes plot.png.pdf.
    QTest::newRow("suffix appended") << QStringLiteral("plot") << QStringLiteral("plot.pdf");
    QTest::newRow("other suffix kept") << QStringLiteral("plot.png") << QStringLiteral("plot.png.pdf");
    QTest::newRow("lower case kept") << QStringLiteral("plot.pdf") << QStringLiteral("plot.pdf");
    QTest::newRow("upper case kept") << QStringLiteral("plot.PDF") << QStringLiteral("plot.PDF");
    QTest::newRow("mixed case kept") << QStringLiteral("plot.Pdf") << QStringLiteral("plot.Pdf");
}

void TestGridPlot::exportWritesPdf()
{
    QFETCH(QString, name);
    QFETCH(QString, written);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    GridPlot plot(QString(), QStringLiteral("距离(mm)"));
    plot.updateDataAndChangeRangeSlot(PlotData { { QStringLiteral(" "), linePoints(50, 100, 110) } });

    plot.exportPlotSlot(dir.filePath(name));

    // Exactly one file is written, under the expected name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { written });
    // A PDF file begins with the bytes "%PDF".
    QCOMPARE(fileStart(dir.filePath(written), 4), QByteArray("%PDF"));
    // After the export both axes are left autoscaling, unlike their fixed state after a range
    // update.
    QVERIFY(plot.axisAutoScale(QwtPlot::xBottom));
    QVERIFY(plot.axisAutoScale(QwtPlot::yLeft));

    // The next plot data fixes the axes again.
    plot.updateDataAndChangeRangeSlot(PlotData { { QStringLiteral(" "), linePoints(3, 1, 2) } });
    QVERIFY(!plot.axisAutoScale(QwtPlot::xBottom));
    QVERIFY(!plot.axisAutoScale(QwtPlot::yLeft));
}

QTEST_MAIN(TestGridPlot)
#include "tst_gridplot.moc"
