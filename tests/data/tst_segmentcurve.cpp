#include "segmentcurve.h"

#include <QtTest>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>

#include <cmath>

namespace {

// Draws points with the given curve on a bare plot and returns the canvas.
QImage render(QwtPlotCurve *curve, const QVector<QPointF> &points, const QRectF &scale)
{
    QwtPlot plot;
    auto *canvas = new QwtPlotCanvas();
    canvas->setPalette(QPalette(Qt::white));
    plot.setCanvas(canvas);
    plot.setAxisScale(QwtPlot::xBottom, scale.left(), scale.right());
    plot.setAxisScale(QwtPlot::yLeft, scale.top(), scale.bottom());
    plot.resize(640, 420);
    curve->setSamples(points);
    curve->setPen(QColor(Qt::blue), 2.0, Qt::SolidLine);
    curve->attach(&plot);
    plot.replot();
    return plot.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool inked(QRgb pixel)
{
    return qBlue(pixel) > 128 && qRed(pixel) < 128;
}

// Draws the lines aliased, as the canvas draws the curve, with the curve's pen.
QImage paint(const QVector<QLineF> &lines, double penWidth)
{
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(Qt::blue), penWidth, Qt::SolidLine));
    painter.drawLines(lines);
    return image;
}

} // namespace

class TestSegmentCurve : public QObject
{
    Q_OBJECT

private slots:
    void looksLikeAPolyline_data();
    void looksLikeAPolyline();
    void columnRunsInkTheSamePixels_data();
    void columnRunsInkTheSamePixels();
};

void TestSegmentCurve::looksLikeAPolyline_data()
{
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<QRectF>("scale");

    QVector<QPointF> trace;
    for (int i = 0; i < 10001; ++i)
        trace << QPointF(i, 1000 + 50 * std::sin(i / 300.0) + (i * 7919) % 5);
    QTest::newRow("full history") << trace << QRectF(QPointF(0, 940), QPointF(10000, 1060));

    QVector<QPointF> jumps;
    for (int i = 0; i < 200; ++i)
        jumps << QPointF(i, (i % 7) * 40 + (i % 2) * 300);
    QTest::newRow("steep jumps") << jumps << QRectF(QPointF(0, -10), QPointF(199, 600));
    QTest::newRow("zoomed into part of it") << jumps << QRectF(QPointF(50, 100), QPointF(80, 400));
    QTest::newRow("two points") << QVector<QPointF> { { 0, 0 }, { 10, 10 } } << QRectF(QPointF(0, 0), QPointF(10, 10));
}

// Not pixel for pixel (the square caps of very short segments add a pixel at
// the edge here and there), but the same line in the same place: a misplaced
// or missing stretch would differ in most of its pixels.
void TestSegmentCurve::looksLikeAPolyline()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(QRectF, scale);

    const QImage polyline = render(new QwtPlotCurve(QStringLiteral(" ")), points, scale);
    const QImage segments = render(new SegmentCurve(QStringLiteral(" ")), points, scale);
    QCOMPARE(segments.size(), polyline.size());

    int inkedEither = 0;
    int inkedOne = 0;
    for (int y = 0; y < polyline.height(); ++y) {
        for (int x = 0; x < polyline.width(); ++x) {
            const bool a = inked(polyline.pixel(x, y));
            const bool b = inked(segments.pixel(x, y));
            inkedEither += (a || b);
            inkedOne += (a != b);
        }
    }
    QVERIFY(inkedEither > 100);
    QVERIFY2(inkedOne * 10 < inkedEither, qPrintable(QStringLiteral("%1 of %2 inked pixels differ").arg(inkedOne).arg(inkedEither)));
}

void TestSegmentCurve::columnRunsInkTheSamePixels_data()
{
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<double>("penWidth");

    // Many samples per pixel column, as a full history shows them.
    QVector<QPointF> dense;
    for (int i = 0; i < 2000; ++i)
        dense << QPointF(10 + i / 20, 60 + std::round(40 * std::sin(i / 37.0)) + (i * 7919) % 9 - 4);
    QTest::newRow("dense, 2 px") << dense << 2.0;
    QTest::newRow("dense, 1 px") << dense << 1.0;

    QVector<QPointF> flatRuns;
    for (int i = 0; i < 60; ++i)
        flatRuns << QPointF(20 + i / 3, 50 + (i / 6) % 2 * 30);
    QTest::newRow("equal points in a column") << flatRuns << 2.0;

    QTest::newRow("one column") << QVector<QPointF>{ { 40, 90 }, { 40, 20 }, { 40, 70 }, { 40, 10 } } << 2.0;
    QTest::newRow("run at either end")
            << QVector<QPointF>{ { 10, 10 }, { 10, 80 }, { 30, 40 }, { 50, 20 }, { 50, 100 }, { 50, 60 } } << 2.0;
    QTest::newRow("no two in a column")
            << QVector<QPointF>{ { 5, 5 }, { 25, 90 }, { 45, 30 }, { 65, 110 } } << 2.0;
    QTest::newRow("x going back") << QVector<QPointF>{ { 60, 10 }, { 60, 50 }, { 20, 50 }, { 20, 100 }, { 60, 30 } }
                                  << 2.0;
}

// Runs in one pixel column collapse to one line, and the picture stays the
// same to the pixel: every segment drawn one by one inks exactly what the
// collapsed set inks.
void TestSegmentCurve::columnRunsInkTheSamePixels()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(double, penWidth);

    QVector<QLineF> everySegment;
    for (int i = 1; i < points.size(); ++i)
        everySegment << QLineF(points.at(i - 1), points.at(i));

    const QVector<QLineF> collapsed = polylineSegments(points);
    QVERIFY(collapsed.size() <= everySegment.size());
    QCOMPARE(paint(collapsed, penWidth), paint(everySegment, penWidth));
}

QTEST_MAIN(TestSegmentCurve)
#include "tst_segmentcurve.moc"
