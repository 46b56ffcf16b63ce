// Runs the whole window under the offscreen platform while a sensor emulator
// streams 0x5C frames into a pty at a fixed rate, with a recording file chosen.
// Reports frames sent, lines recorded, resident-memory growth, the GUI
// thread's lag (how late a 10 ms timer fires), how often the plot and the
// distance label are painted, and the CPU time of each thread.
//
//   app_load_bench [--seconds N] [framesPerSecond ...]   (default: 30 s at 10000 and 23040)

#include "mainwindow.h"

#include "devicetables.h"
#include "ptypair.h"
#include "savedialogdriver.h"
#include "sensoremulator.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

#include <qwt_plot.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Serves the event loop until `done` holds or the time runs out. It sleeps
// while nothing is pending, so that the GUI thread's CPU time is the tool's.
template<typename Pred>
bool waitFor(Pred done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(timeoutMs);
    while (!done()) {
        if (timer.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

struct ThreadTime
{
    QByteArray name;
    qint64 ticks = 0;
};

// CPU time (user + system, in clock ticks) of every thread of this process, by
// thread id; the main thread is the GUI thread.
std::map<qint64, ThreadTime> threadTimes()
{
    std::map<qint64, ThreadTime> times;
    QDirIterator tasks(QStringLiteral("/proc/self/task"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (tasks.hasNext()) {
        const QString dir = tasks.next();
        QFile stat(dir + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "tid (comm) state ppid ...": the name may hold spaces, the fields after it do not.
        const QByteArray line = stat.readAll();
        const int open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() < 13)
            continue;
        const qint64 tid = line.left(open).trimmed().toLongLong();
        times[tid] = { line.mid(open + 1, close - open - 1), fields.at(11).toLongLong() + fields.at(12).toLongLong() };
    }
    return times;
}

// Share of one core used by each thread between two snapshots, grouped as the
// GUI thread, the named worker threads and the rest. The emulator's thread has
// ended before the second snapshot, so it is not counted.
void printThreadShares(const std::map<qint64, ThreadTime> &before, const std::map<qint64, ThreadTime> &after,
                       double seconds)
{
    const double ticksPerSecond = double(sysconf(_SC_CLK_TCK));
    const qint64 pid = getpid();
    const QByteArray names[] = { "link", "history", "recorder" };
    double gui = 0, named[3] = {}, other = 0;
    for (const auto &entry : after) {
        const auto old = before.find(entry.first);
        const qint64 ticks = entry.second.ticks - (old == before.end() ? 0 : old->second.ticks);
        const double share = 100.0 * ticks / ticksPerSecond / seconds;
        if (entry.first == pid) {
            gui += share;
            continue;
        }
        const auto *found = std::find(std::begin(names), std::end(names), entry.second.name);
        if (found != std::end(names))
            named[found - std::begin(names)] += share;
        else
            other += share;
    }
    std::printf("  CPU (%% of a core) process %.1f: GUI %.1f, link %.1f, history %.1f, recorder %.1f, other %.1f\n",
                gui + named[0] + named[1] + named[2] + other, gui, named[0], named[1], named[2], other);
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    qint64 paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

qint64 countLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    qint64 lines = 0;
    char buf[1 << 16];
    qint64 n;
    while ((n = file.read(buf, sizeof buf)) > 0)
        lines += std::count(buf, buf + n, '\n');
    return lines;
}

bool run(int framesPerSecond, int seconds)
{
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    setSaveFilePath(QString());

    PtyPair pty;
    SensorEmulator sensor(pty);
    auto window = std::make_unique<MainWindow>();
    window->show();

    const auto child = [&window](const char *name) { return window->findChild<QWidget *>(QLatin1String(name)); };
    auto *model = static_cast<QComboBox *>(child("moduleTypeBox"));
    model->setCurrentIndex(model->findText(QStringLiteral("KLVR50")));
    auto *baud = static_cast<QComboBox *>(child("baudRateBox"));
    baud->setCurrentIndex(baud->findText(QStringLiteral("921600")));
    auto *ports = static_cast<QComboBox *>(child("portListBox"));
    ports->addItem(pty.slavePath());
    ports->setCurrentIndex(ports->count() - 1);
    static_cast<QPushButton *>(child("linkBtn"))->click();
    auto *log = static_cast<QTextBrowser *>(child("infoLabel"));
    if (!waitFor([log] { return log->toPlainText().contains(QStringLiteral("连接成功")); }, 5000)) {
        std::fprintf(stderr, "could not connect to %s\n", qPrintable(pty.slavePath()));
        return false;
    }

    const QString recording = dir.filePath(QStringLiteral("load.txt"));
    {
        SaveDialogDriver driver(recording);
        static_cast<QPushButton *>(child("saveFileBtn"))->click();
    }

    // The GUI thread's lag: how late each tick of a 10 ms timer comes.
    std::vector<double> lagMs;
    QElapsedTimer sinceTick;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        lagMs.push_back(qMax(0.0, sinceTick.nsecsElapsed() / 1e6 - 10.0));
        sinceTick.restart();
    });

    QCoreApplication::processEvents();
    const qint64 rssBefore = residentKiB();
    qint64 rssPeak = rssBefore;
    QTimer memory;
    QObject::connect(&memory, &QTimer::timeout, [&] { rssPeak = qMax(rssPeak, residentKiB()); });
    memory.start(100);

    auto *distance = static_cast<QLabel *>(child("distanceValueLabel"));
    PaintCounter plotPaints(window->findChild<QwtPlot *>()->canvas());
    PaintCounter labelPaints(distance);
    const std::map<qint64, ThreadTime> cpuBefore = threadTimes();
    QElapsedTimer wall;
    wall.start();
    sinceTick.start();
    tick.start(10);
    sensor.startStream(framesPerSecond, seconds * 1000);
    waitFor([&] { return wall.elapsed() >= seconds * 1000 && sensor.framesSent() >= qint64(framesPerSecond) * seconds; },
            seconds * 1000 + 60000);
    sensor.waitForStream();
    const qint64 streamMs = wall.elapsed();
    const qint64 plotPaintsInStream = plotPaints.paints;
    const qint64 labelPaintsInStream = labelPaints.paints;
    tick.stop();

    // A distance outside the streamed range marks the end: once the label
    // shows it, the window has caught up with every frame before it.
    QElapsedTimer catchUp;
    catchUp.start();
    sensor.send(SensorEmulator::measurementFrame(999));
    const bool caughtUp = waitFor([distance] { return distance->text() == QLatin1String("999cm"); }, 120000);
    const qint64 catchUpMs = catchUp.elapsed();
    const double cpuSeconds = wall.nsecsElapsed() / 1e9;
    const std::map<qint64, ThreadTime> cpuAfter = threadTimes();
    memory.stop();
    const qint64 rssEnd = residentKiB();

    window.reset();
    const qint64 sent = sensor.framesSent() + 1;
    const qint64 recorded = countLines(recording);

    std::sort(lagMs.begin(), lagMs.end());
    const double worst = lagMs.empty() ? 0.0 : lagMs.back();
    const double p99 = lagMs.empty() ? 0.0 : lagMs[std::min(lagMs.size() - 1, size_t(lagMs.size() * 0.99))];

    std::printf("rate %d frames/s for %d s (stream took %lld ms)\n", framesPerSecond, seconds,
                static_cast<long long>(streamMs));
    std::printf("  frames sent      %lld (planned %lld, plus 1 end mark)\n", static_cast<long long>(sent),
                static_cast<long long>(qint64(framesPerSecond) * seconds));
    std::printf("  lines recorded   %lld%s\n", static_cast<long long>(recorded), recorded == sent ? "" : "  <-- LOST");
    std::printf("  catch-up         %lld ms after the stream%s\n", static_cast<long long>(catchUpMs),
                caughtUp ? "" : " (gave up)");
    std::printf("  RSS growth       %.1f MB during the stream (peak %.1f MB above start)\n",
                (rssEnd - rssBefore) / 1024.0, (rssPeak - rssBefore) / 1024.0);
    std::printf("  GUI lag          worst %.1f ms, p99 %.1f ms over %zu ticks\n", worst, p99, lagMs.size());
    std::printf("  paints           plot %.0f/s, distance label %.0f/s during the stream\n",
                plotPaintsInStream * 1000.0 / streamMs, labelPaintsInStream * 1000.0 / streamMs);
    printThreadShares(cpuBefore, cpuAfter, cpuSeconds);
    std::fflush(stdout);
    return caughtUp && recorded == sent;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The worker threads' event loops as the tool's main chooses them.
    qputenv("QT_NO_THREADED_GLIB", "1");
    QApplication app(argc, argv);
    // The link's and the window's diagnostics would swamp the report.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});

    int seconds = 30;
    QVector<int> rates;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--seconds") && i + 1 < args.size())
            seconds = args.at(++i).toInt();
        else
            rates << args.at(i).toInt();
    }
    if (rates.isEmpty())
        rates = { 10000, 23040 };

    bool ok = true;
    for (int rate : qAsConst(rates))
        ok = run(rate, seconds) && ok;
    return ok ? 0 : 1;
}
