// Runs the whole window under the offscreen platform while a sensor emulator
// streams 0x5C frames into a pty at a fixed rate, with a recording file chosen.
// Reports frames sent, lines recorded, resident-memory growth and the GUI
// thread's lag (how late a 10 ms timer fires).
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
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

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

// Serves the event loop until `done` holds or the time runs out.
template<typename Pred>
bool waitFor(Pred done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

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

    QElapsedTimer wall;
    wall.start();
    sinceTick.start();
    tick.start(10);
    sensor.startStream(framesPerSecond, seconds * 1000);
    waitFor([&] { return wall.elapsed() >= seconds * 1000 && sensor.framesSent() >= qint64(framesPerSecond) * seconds; },
            seconds * 1000 + 60000);
    sensor.waitForStream();
    const qint64 streamMs = wall.elapsed();
    tick.stop();

    // A distance outside the streamed range marks the end: once the label
    // shows it, the window has caught up with every frame before it.
    QElapsedTimer catchUp;
    catchUp.start();
    sensor.send(SensorEmulator::measurementFrame(999));
    auto *distance = static_cast<QLabel *>(child("distanceValueLabel"));
    const bool caughtUp = waitFor([distance] { return distance->text() == QLatin1String("999cm"); }, 120000);
    const qint64 catchUpMs = catchUp.elapsed();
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
    std::fflush(stdout);
    return caughtUp && recorded == sent;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
