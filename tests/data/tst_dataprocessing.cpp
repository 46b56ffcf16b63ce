#include "boundedwait.h"
#include "dataprocessing.h"
#include "devicetables.h"
#include "gridplot.h"
#include "historywindow.h"

#include <QSignalSpy>
#include <QTest>

#include <qwt_plot_curve.h>

using PlotData = QMap<QString,QVector<QPointF> >;

// What one publication must hold: `size` points whose y counts up from firstY.
// A size of -1 stands for no publication.
struct Publication
{
    int firstY;
    int size;
};

// One step of a scenario: either a clear, or `count` distances counting up
// from `first` while plotBatchSize holds `batchSize`; then what the plot is
// handed once the step has been served.
struct Step
{
    bool clear;
    int batchSize;
    int first;
    int count;
    Publication published;
};

Q_DECLARE_METATYPE(QVector<Step>)

namespace {
const Publication nothing { 0, -1 };
Step distances(int batchSize, int first, int count, Publication published)
{
    return { false, batchSize, first, count, published };
}
Step clearStep(Publication published) { return { true, 0, 0, 0, published }; }
// Long enough for a publication that was asked for to have been made.
constexpr int fewFramesMs = 60;

void comparePoints(const QVector<QPointF> &points, Publication expected)
{
    QCOMPARE(points.size(), expected.size);
    for (int k = 0; k < points.size(); ++k)
        QCOMPARE(points.at(k), QPointF(k, expected.firstY + k));
}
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
    void burstWhileGuiThreadIsBlocked();
};

void TestDataProcessing::init()
{
    SKIP_IF_WAITS_SPENT();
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

    QTest::newRow("nothing before the 50th distance") << QVector<Step> { distances(50, 1000, 49, nothing) };
    QTest::newRow("first publication at the 50th distance")
        << QVector<Step> { distances(50, 1000, 49, nothing), distances(50, 1049, 1, { 1000, 50 }) };
    QTest::newRow("batch size 1 publishes every distance")
        << QVector<Step> { distances(1, 7, 1, { 7, 1 }), distances(1, 8, 1, { 7, 2 }), distances(1, 9, 1, { 7, 3 }) };
    QTest::newRow("batch size 0 publishes every distance")
        << QVector<Step> { distances(0, 7, 1, { 7, 1 }), distances(0, 8, 1, { 7, 2 }) };
    QTest::newRow("drop from 50 to 1 with 10 pending publishes all 11")
        << QVector<Step> { distances(50, 0, 10, nothing), distances(1, 10, 1, { 0, 11 }) };
    QTest::newRow("rise from 1 to 50 waits for 50 more")
        << QVector<Step> { distances(1, 0, 2, { 0, 2 }), distances(50, 2, 49, nothing),
                           distances(50, 51, 1, { 0, 52 }) };
    QTest::newRow("10000 plus a batch of 50 gives x 0 to 10000")
        << QVector<Step> { distances(50, 0, 10000, { 0, 10000 }), distances(50, 10000, 50, { 49, 10001 }) };
    QTest::newRow("full window with batch size 1 drops the oldest")
        << QVector<Step> { distances(50, 0, 10000, { 0, 10000 }), distances(1, 10000, 1, { 0, 10001 }),
                           distances(1, 10001, 1, { 1, 10001 }), distances(1, 10002, 1, { 2, 10001 }) };
    QTest::newRow("clear before any publication") << QVector<Step> { clearStep({ 0, 0 }) };
    QTest::newRow("two clears publish twice") << QVector<Step> { clearStep({ 0, 0 }), clearStep({ 0, 0 }) };
    QTest::newRow("clear drops pending and restarts the count")
        << QVector<Step> { distances(50, 0, 10, nothing), clearStep({ 0, 0 }), distances(50, 100, 49, nothing) };
    QTest::newRow("after a clear x starts at 0 with new distances only")
        << QVector<Step> { distances(50, 0, 60, { 0, 50 }), clearStep({ 0, 0 }), distances(50, 100, 50, { 100, 50 }) };
    QTest::newRow("negative and zero distances are kept")
        << QVector<Step> { distances(1, -1, 1, { -1, 1 }), distances(1, 0, 1, { -1, 2 }) };
    QTest::newRow("changes before a publication are published once, newest")
        << QVector<Step> { distances(1, 0, 500, { 0, 500 }), clearStep({ 0, 0 }) };
}

void TestDataProcessing::publications()
{
    QFETCH(QVector<Step>, steps);

    DataProcessing worker;
    Feeder feeder;
    connect(&feeder, &Feeder::distanceSignal, &worker, &DataProcessing::updateDistanceSlot);
    connect(&feeder, &Feeder::clearSignal, &worker, &DataProcessing::clearDataSlot);
    QSignalSpy spy(&worker, &DataProcessing::gridPlotSignal);

    // Each step is sent from this thread, as the link and the window do, and
    // served by the worker before this thread runs its event loop again, where
    // the publication is made.
    for (const Step &step : steps) {
        if (step.clear) {
            emit feeder.clearSignal();
        } else {
            plotBatchSize.store(step.batchSize);
            for (int i = 0; i < step.count; ++i)
                emit feeder.distanceSignal(step.first + i);
        }
        QMetaObject::invokeMethod(&worker, [] {}, Qt::BlockingQueuedConnection);

        const int before = spy.count();
        if (step.published.size < 0) {
            QTest::qWait(fewFramesMs);
            QCOMPARE(spy.count(), before);
            continue;
        }
        TRY_COMPARE(spy.count(), before + 1);
        const PlotData data = spy.last().at(0).value<PlotData>();
        QCOMPARE(data.keys(), QStringList { QStringLiteral(" ") });
        comparePoints(data.value(QStringLiteral(" ")), step.published);
        QTest::qWait(fewFramesMs);
        QCOMPARE(spy.count(), before + 1);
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

    TRY_COMPARE(plot.itemList(QwtPlotItem::Rtti_PlotCurve).size(), 1);
    const auto *curve = static_cast<const QwtPlotCurve *>(plot.itemList(QwtPlotItem::Rtti_PlotCurve).first());
    QCOMPARE(curve->title().text(), QStringLiteral(" "));
    QCOMPARE(curve->dataSize(), size_t(50));
    QCOMPARE(curve->sample(49), QPointF(49, 249));
    QCOMPARE(plot.axisScaleDiv(QwtPlot::xBottom).upperBound(), 49.0);
}

// A burst while the GUI thread is blocked leaves nothing queued for it: once
// it runs again it is handed one publication, the newest, holding every sample.
void TestDataProcessing::burstWhileGuiThreadIsBlocked()
{
    GridPlot plot(QString(), QStringLiteral("距离(mm)"));
    DataProcessing worker;
    Feeder feeder;
    connect(&feeder, &Feeder::distanceSignal, &worker, &DataProcessing::updateDistanceSlot);
    connect(&worker, &DataProcessing::gridPlotSignal, &plot, &GridPlot::updateDataAndChangeRangeSlot);
    QSignalSpy spy(&worker, &DataProcessing::gridPlotSignal);
    const auto shownPoints = [&plot] {
        const QwtPlotItemList curves = plot.itemList(QwtPlotItem::Rtti_PlotCurve);
        return curves.size() == 1 ? int(static_cast<const QwtPlotCurve *>(curves.first())->dataSize()) : -1;
    };

    plotBatchSize.store(1);
    for (int i = 0; i < 3000; ++i)
        emit feeder.distanceSignal(i);
    QMetaObject::invokeMethod(&worker, [] {}, Qt::BlockingQueuedConnection);
    QCOMPARE(spy.count(), 0);

    TRY_COMPARE(spy.count(), 1);
    comparePoints(spy.at(0).at(0).value<PlotData>().value(QStringLiteral(" ")), { 0, 3000 });
    QCOMPARE(shownPoints(), 3000);
    QTest::qWait(fewFramesMs);
    QCOMPARE(spy.count(), 1);

    // Once the GUI thread keeps up again, the next change follows.
    emit feeder.distanceSignal(3000);
    TRY_COMPARE(spy.count(), 2);
    comparePoints(spy.at(1).at(0).value<PlotData>().value(QStringLiteral(" ")), { 0, 3001 });

    // A clear made on the plot's own thread is published later, not inside
    // the call that made it (which holds the worker's lock).
    worker.clearDataSlot();
    QCOMPARE(spy.count(), 2);
    TRY_COMPARE(shownPoints(), 0);
    QCOMPARE(spy.count(), 3);
}

QTEST_MAIN(TestDataProcessing)
#include "tst_dataprocessing.moc"
