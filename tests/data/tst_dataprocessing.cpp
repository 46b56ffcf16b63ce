#include "dataprocessing.h"
#include "devicetables.h"
#include "gridplot.h"
#include "historywindow.h"

#include <QSignalSpy>
#include <QTest>

#include <qwt_plot_curve.h>

using PlotData = QMap<QString,QVector<QPointF> >;

// One step of a scenario: either a clear, or `count` distances counting up
// from `first` while plotBatchSize holds `batchSize`.
struct Step
{
    bool clear;
    int batchSize;
    int first;
    int count;
};

// What one publication must hold: `size` points whose y counts up from firstY.
struct Publication
{
    int firstY;
    int size;
};

Q_DECLARE_METATYPE(QVector<Step>)
Q_DECLARE_METATYPE(QVector<Publication>)

namespace {
Step distances(int batchSize, int first, int count) { return { false, batchSize, first, count }; }
Step clearStep() { return { true, 0, 0, 0 }; }
} // namespace

// Sends distances and clears from this thread, as the link and the window do,
// so that every call reaches the worker through a queued connection.
class Feeder : public QObject
{
    Q_OBJECT
signals:
    void distanceSignal(int distance);
    void clearSignal();
};

class TestDataProcessing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();
    void historyKeepsNewestSamples_data();
    void historyKeepsNewestSamples();
    void publications_data();
    void publications();
    void publicationReachesPlotOnGuiThread();
    void busyGuiThreadGetsOnlyTheNewestPublication();
};

void TestDataProcessing::init()
{
    plotBatchSize.store(50);
}

void TestDataProcessing::cleanupTestCase()
{
    plotBatchSize.store(50);
}

void TestDataProcessing::historyKeepsNewestSamples_data()
{
    QTest::addColumn<int>("already");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("expectedFirst");
    QTest::addColumn<int>("expectedSize");

    QTest::newRow("below capacity") << 3 << 2 << 0 << 5;
    QTest::newRow("exactly full") << 10000 << 1 << 0 << 10001;
    QTest::newRow("10000 plus 50 drops 49") << 10000 << 50 << 49 << 10001;
    QTest::newRow("full plus one drops oldest") << 10001 << 1 << 1 << 10001;
    QTest::newRow("batch larger than window") << 0 << 10050 << 49 << 10001;
}

void TestDataProcessing::historyKeepsNewestSamples()
{
    QFETCH(int, already);
    QFETCH(int, added);
    QFETCH(int, expectedFirst);
    QFETCH(int, expectedSize);

    QVector<int> history;
    for (int i = 0; i < already; ++i)
        history.append(i);
    QVector<int> samples;
    for (int i = already; i < already + added; ++i)
        samples.append(i);

    appendToHistory(history, samples);

    QCOMPARE(history.size(), expectedSize);
    const QVector<QPointF> points = historyPoints(history);
    QCOMPARE(points.size(), expectedSize);
    for (int k = 0; k < points.size(); ++k) {
        QCOMPARE(history.at(k), expectedFirst + k);
        QCOMPARE(points.at(k), QPointF(k, expectedFirst + k));
    }
}

void TestDataProcessing::publications_data()
{
    QTest::addColumn<QVector<Step> >("steps");
    QTest::addColumn<int>("count");
    QTest::addColumn<QVector<Publication> >("last");

    QTest::newRow("nothing before the 50th distance")
        << QVector<Step> { distances(50, 1000, 49) } << 0 << QVector<Publication> {};
    QTest::newRow("first publication at the 50th distance")
        << QVector<Step> { distances(50, 1000, 50) } << 1 << QVector<Publication> { { 1000, 50 } };
    QTest::newRow("batch size 1 publishes every distance")
        << QVector<Step> { distances(1, 7, 3) } << 3
        << QVector<Publication> { { 7, 1 }, { 7, 2 }, { 7, 3 } };
    QTest::newRow("batch size 0 publishes every distance")
        << QVector<Step> { distances(0, 7, 2) } << 2
        << QVector<Publication> { { 7, 1 }, { 7, 2 } };
    QTest::newRow("drop from 50 to 1 with 10 pending publishes all 11")
        << QVector<Step> { distances(50, 0, 10), distances(1, 10, 1) } << 1
        << QVector<Publication> { { 0, 11 } };
    QTest::newRow("rise from 1 to 50 waits for 50 more")
        << QVector<Step> { distances(1, 0, 2), distances(50, 2, 49), distances(50, 51, 1) } << 3
        << QVector<Publication> { { 0, 1 }, { 0, 2 }, { 0, 52 } };
    QTest::newRow("10000 plus a batch of 50 gives x 0 to 10000")
        << QVector<Step> { distances(50, 0, 10050) } << 201
        << QVector<Publication> { { 0, 10000 }, { 49, 10001 } };
    QTest::newRow("full window with batch size 1 drops the oldest")
        << QVector<Step> { distances(50, 0, 10000), distances(1, 10000, 3) } << 203
        << QVector<Publication> { { 0, 10001 }, { 1, 10001 }, { 2, 10001 } };
    QTest::newRow("clear before any publication")
        << QVector<Step> { clearStep() } << 1 << QVector<Publication> { { 0, 0 } };
    QTest::newRow("two clears publish twice")
        << QVector<Step> { clearStep(), clearStep() } << 2
        << QVector<Publication> { { 0, 0 }, { 0, 0 } };
    QTest::newRow("clear drops pending and restarts the count")
        << QVector<Step> { distances(50, 0, 10), clearStep(), distances(50, 100, 49) } << 1
        << QVector<Publication> { { 0, 0 } };
    QTest::newRow("after a clear x starts at 0 with new distances only")
        << QVector<Step> { distances(50, 0, 60), clearStep(), distances(50, 100, 50) } << 3
        << QVector<Publication> { { 0, 50 }, { 0, 0 }, { 100, 50 } };
    QTest::newRow("negative and zero distances are kept")
        << QVector<Step> { distances(1, -1, 2) } << 2
        << QVector<Publication> { { -1, 1 }, { -1, 2 } };
}

void TestDataProcessing::publications()
{
    QFETCH(QVector<Step>, steps);
    QFETCH(int, count);
    QFETCH(QVector<Publication>, last);

    DataProcessing worker;
    Feeder feeder;
    connect(&feeder, &Feeder::distanceSignal, &worker, &DataProcessing::updateDistanceSlot);
    connect(&feeder, &Feeder::clearSignal, &worker, &DataProcessing::clearDataSlot);
    QSignalSpy spy(&worker, &DataProcessing::gridPlotSignal);

    // Each call is served before the next is made, and this thread takes every
    // publication before the next distance, as an idle GUI thread would: then
    // no publication is superseded and each one counts.
    auto served = [&worker] {
        QMetaObject::invokeMethod(&worker, [] {}, Qt::BlockingQueuedConnection);
        QCoreApplication::processEvents();
    };
    for (const Step &step : steps) {
        if (step.clear) {
            emit feeder.clearSignal();
            served();
        } else {
            plotBatchSize.store(step.batchSize);
            for (int i = 0; i < step.count; ++i) {
                emit feeder.distanceSignal(step.first + i);
                served();
            }
        }
    }

    QCOMPARE(spy.count(), count);
    const int offset = spy.count() - last.size();
    for (int p = 0; p < last.size(); ++p) {
        const PlotData data = spy.at(offset + p).at(0).value<PlotData>();
        QCOMPARE(data.keys(), QStringList { QStringLiteral(" ") });
        const QVector<QPointF> points = data.value(QStringLiteral(" "));
        QCOMPARE(points.size(), last.at(p).size);
        for (int k = 0; k < points.size(); ++k)
            QCOMPARE(points.at(k), QPointF(k, last.at(p).firstY + k));
    }
}

void TestDataProcessing::publicationReachesPlotOnGuiThread()
{
    GridPlot plot(QString(), QStringLiteral("距离(mm)"));
    DataProcessing worker;
    Feeder feeder;
    connect(&feeder, &Feeder::distanceSignal, &worker, &DataProcessing::updateDistanceSlot);
    connect(&worker, &DataProcessing::gridPlotSignal, &plot, &GridPlot::updateDataAndChangeRangeSlot);

    plotBatchSize.store(50);
    for (int i = 0; i < 50; ++i)
        emit feeder.distanceSignal(200 + i);

    QTRY_COMPARE(plot.itemList(QwtPlotItem::Rtti_PlotCurve).size(), 1);
    const auto *curve = static_cast<const QwtPlotCurve *>(plot.itemList(QwtPlotItem::Rtti_PlotCurve).first());
    QCOMPARE(curve->title().text(), QStringLiteral(" "));
    QCOMPARE(curve->dataSize(), size_t(50));
    QCOMPARE(curve->sample(49), QPointF(49, 249));
    QCOMPARE(plot.axisScaleDiv(QwtPlot::xBottom).upperBound(), 49.0);
}

// While the GUI thread is busy, publications that a newer one replaces are not
// queued: it is handed the first and then the newest, which holds every sample.
void TestDataProcessing::busyGuiThreadGetsOnlyTheNewestPublication()
{
    GridPlot plot(QString(), QStringLiteral("距离(mm)"));
    DataProcessing worker;
    Feeder feeder;
    connect(&feeder, &Feeder::distanceSignal, &worker, &DataProcessing::updateDistanceSlot);
    connect(&worker, &DataProcessing::gridPlotSignal, &plot, &GridPlot::updateDataAndChangeRangeSlot);
    QSignalSpy spy(&worker, &DataProcessing::gridPlotSignal);

    plotBatchSize.store(1);
    for (int i = 0; i < 3000; ++i)
        emit feeder.distanceSignal(i);
    QMetaObject::invokeMethod(&worker, [] {}, Qt::BlockingQueuedConnection);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<PlotData>().value(QStringLiteral(" ")).size(), 1);

    QTRY_COMPARE(spy.count(), 2);
    QTest::qWait(50);
    QCOMPARE(spy.count(), 2);
    const QVector<QPointF> newest = spy.at(1).at(0).value<PlotData>().value(QStringLiteral(" "));
    QCOMPARE(newest.size(), 3000);
    QCOMPARE(newest.last(), QPointF(2999, 2999));
    // Each publication replaces the plot's curve object.
    const auto shownPoints = [&plot] {
        const QwtPlotItemList curves = plot.itemList(QwtPlotItem::Rtti_PlotCurve);
        return curves.size() == 1 ? int(static_cast<const QwtPlotCurve *>(curves.first())->dataSize()) : -1;
    };
    QTRY_COMPARE(shownPoints(), 3000);

    // Once the GUI thread keeps up again, every batch is published.
    emit feeder.distanceSignal(3000);
    QTRY_COMPARE(spy.count(), 3);
    QCOMPARE(spy.at(2).at(0).value<PlotData>().value(QStringLiteral(" ")).size(), 3001);

    // A publication made on the plot's own thread is taken later, not inside
    // the call that made it (which holds the worker's lock).
    QTest::qWait(20);
    worker.clearDataSlot();
    QCOMPARE(spy.count(), 4);
    QTRY_COMPARE(shownPoints(), 0);
}

QTEST_MAIN(TestDataProcessing)
#include "tst_dataprocessing.moc"
