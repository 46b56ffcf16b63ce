#include "gridplot.h"
#include "historywindow.h"

#include <QApplication>

#include <qwt_plot_canvas.h>

#include <benchmark/benchmark.h>

#include <cmath>

using PlotData = QMap<QString,QVector<QPointF> >;

// One publication with a full window: the distance appended, the oldest
// sample dropped and all 10001 points rebuilt, as the worker does.
static void BM_HistoryPublicationFullWindow(benchmark::State &state)
{
    QVector<int> history;
    for (int i = 0; i < historyCapacity; ++i)
        history.append(i % 1000);

    int distance = 0;
    for (auto _ : state) {
        appendToHistory(history, { ++distance % 1000 });
        benchmark::DoNotOptimize(historyPoints(history));
    }
}
BENCHMARK(BM_HistoryPublicationFullWindow)->Unit(benchmark::kMillisecond);

// One update of the shown plot with a full window, painted for real: the
// canvas repaints at once instead of scheduling an update.
static void BM_PlotRedrawFullWindow(benchmark::State &state)
{
    GridPlot plot(QString(), QStringLiteral("距离(mm)"));
    plot.resize(1200, 700);
    static_cast<QwtPlotCanvas *>(plot.canvas())->setPaintAttribute(QwtPlotCanvas::ImmediatePaint, true);
    plot.show();
    QApplication::processEvents();

    // A sensor's trace: a slow drift of a few centimetres with millimetre noise.
    QVector<int> history;
    for (int i = 0; i < historyCapacity; ++i)
        history.append(1000 + int(50.0 * std::sin(i / 300.0)) + (i * 7919) % 5);
    const PlotData data { { QStringLiteral(" "), historyPoints(history) } };

    for (auto _ : state)
        plot.updateDataAndChangeRangeSlot(data);
}
BENCHMARK(BM_PlotRedrawFullWindow)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
