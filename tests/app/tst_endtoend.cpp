#include "mainwindow.h"

#include "boundedwait.h"
#include "devicetables.h"
#include "formwidget.h"
#include "gridplot.h"
#include "ptypair.h"
#include "savedialogdriver.h"
#include "scratchworkdir.h"
#include "sensoremulator.h"

#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTextCursor>
#include <qwt_plot_curve.h>

#include <memory>
#include <signal.h>

// The tool as a process of its own (recordingchild), recording from `port` into
// `recording`. It starts with the given disposition of `signalNumber`, whatever
// the test was started with, since an ignored signal stays ignored across exec.
class RecordingChild
{
public:
    RecordingChild(const QString &port, const QString &recording, int signalNumber, void (*disposition)(int))
    {
        struct sigaction wanted = {};
        wanted.sa_handler = disposition;
        sigemptyset(&wanted.sa_mask);
        struct sigaction saved = {};
        ::sigaction(signalNumber, &wanted, &saved);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(TERVO_RECORDING_CHILD), { port, recording });
        m_started = process.waitForStarted();
        ::sigaction(signalNumber, &saved, nullptr);
    }
    ~RecordingChild()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    bool started() const { return m_started; }
    pid_t pid() const { return pid_t(process.processId()); }
    // True once the child has written `line` as a line of its own, or the start of one.
    bool said(const QByteArray &line)
    {
        m_output += process.readAllStandardOutput();
        return m_output.startsWith(line) || m_output.contains('\n' + line);
    }

    QProcess process;

private:
    QByteArray m_output;
    bool m_started = false;
};

// The assembled tool driven through its buttons, with a pty standing in for the
// sensor's serial port.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void measurementsAreShownPlottedAndRecorded();
    void commandsReachTheWireAndAcknowledgementsTheLog();
    void settingsSurviveARestart();
    void terminationSignalsLoseNoLine_data();
    void terminationSignalsLoseNoLine();
    void ignoredSignalStaysIgnored();
    void burstWhileGuiThreadIsBlocked();
    void windowFollowsAStream();

private:
    template<typename T>
    T *child(const char *name) const
    {
        return formWidget<T>(window.get(), name);
    }
    void select(const char *box, const QString &text);
    void connectToPty();
    bool logEndsWith(const QString &message) const;
    QStringList recordedLines(const QString &path) const;

    std::unique_ptr<ScratchWorkDir> workDir;
    std::unique_ptr<PtyPair> pty;
    std::unique_ptr<SensorEmulator> sensor;
    std::unique_ptr<MainWindow> window;
};

void TestEndToEnd::init()
{
    SKIP_IF_WAITS_SPENT();
    workDir = std::make_unique<ScratchWorkDir>();
    QVERIFY(workDir->isValid());
    setSaveFilePath(QString());
    pty = std::make_unique<PtyPair>();
    QVERIFY(pty->isValid());
    sensor = std::make_unique<SensorEmulator>(*pty);
    window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestEndToEnd::cleanup()
{
    window.reset();
    sensor.reset();
    pty.reset();
    setSaveFilePath(QString());
    workDir.reset();
}

void TestEndToEnd::select(const char *box, const QString &text)
{
    auto *combo = child<QComboBox>(box);
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
}

// The pty is no port that the system lists, so it is put into the box by hand
// before each connect.
void TestEndToEnd::connectToPty()
{
    auto *ports = child<QComboBox>("portListBox");
    ports->addItem(pty->slavePath());
    ports->setCurrentIndex(ports->count() - 1);
    child<QPushButton>("linkBtn")->click();
    TRY_VERIFY(logEndsWith(currentModel() + (isChinese ? QStringLiteral(" 连接成功") : QStringLiteral(" connection successful"))));
}

bool TestEndToEnd::logEndsWith(const QString &message) const
{
    const QStringList lines = child<QTextBrowser>("infoLabel")->toPlainText().split(QLatin1Char('\n'));
    return lines.last().endsWith(QLatin1Char(']') + message);
}

QStringList TestEndToEnd::recordedLines(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void TestEndToEnd::measurementsAreShownPlottedAndRecorded()
{
    select("moduleTypeBox", QStringLiteral("KLR20"));
    select("baudRateBox", QStringLiteral("115200"));
    STEP(connectToPty());

    const QString recording = workDir->filePath(QStringLiteral("run.txt"));
    {
        SaveDialogDriver driver(recording);
        child<QPushButton>("saveFileBtn")->click();
        QVERIFY(driver.dialogSeen());
    }
    QVERIFY(logEndsWith(QStringLiteral("保存文档创建成功")));

    // Two full batches and a part of a third, then a distance the labels can
    // be waited for.
    QVector<int> sent;
    for (int i = 0; i < 2500; ++i)
        sent << 1500 + i % 400;
    sent << 1234;
    QByteArray stream;
    for (int d : qAsConst(sent))
        stream += SensorEmulator::measurementFrame(d);
    QVERIFY(!stream.toHex().toUpper().contains("55AA"));
    // Every line is stamped in local time between these two moments; away from
    // UTC a stamp in UTC falls outside.
    const QDateTime firstSent = QDateTime::currentDateTime();
    QVERIFY2(firstSent.offsetFromUtc() != 0, "run under a time zone away from UTC, as ctest does (TZ)");
    QVERIFY(sensor->send(stream));

    TRY_COMPARE_WITHIN(child<QLabel>("distanceValueLabel")->text(), QStringLiteral("1234mm"), BoundedWait::heavyMs);
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+Hz$")).match(child<QLabel>("DpsValueLabel")->text()).hasMatch());

    // The curve shows the history, oldest first; up to a batch of the newest
    // samples may still wait in the history worker.
    auto *plot = window->findChild<GridPlot *>();
    QwtPlotCurve *curve = nullptr;
    TRY_VERIFY_WITHIN((curve = plot->itemList(QwtPlotItem::Rtti_PlotCurve).isEmpty()
                                 ? nullptr
                                 : static_cast<QwtPlotCurve *>(plot->itemList(QwtPlotItem::Rtti_PlotCurve).first()))
                && int(curve->dataSize()) >= sent.size() - 49, BoundedWait::heavyMs);
    for (int i = 0; i < int(curve->dataSize()); ++i) {
        QCOMPARE(curve->sample(size_t(i)).x(), double(i));
        QCOMPARE(curve->sample(size_t(i)).y(), double(sent.at(i)));
    }

    // The model sets the unit of the labels and of the axis.
    select("moduleTypeBox", QStringLiteral("KLVR50"));
    QCOMPARE(plot->axisTitle(QwtPlot::yLeft).text(), QStringLiteral("距离(cm)"));
    QVERIFY(sensor->sendMeasurements({ 777 }));
    sent << 777;
    TRY_COMPARE(child<QLabel>("distanceValueLabel")->text(), QStringLiteral("777cm"));
    select("moduleTypeBox", QStringLiteral("KLR20"));

    // A disconnect hands the lines gathered so far to the recorder.
    child<QPushButton>("unlinkBtn")->click();
    TRY_VERIFY(logEndsWith(QStringLiteral("KLR20 断开连接")));
    TRY_COMPARE_WITHIN(recordedLines(recording).size(), sent.size(), BoundedWait::heavyMs);

    STEP(connectToPty());
    QVector<int> more;
    for (int i = 0; i < 600; ++i)
        more << 1100 + i;
    more << 4321;
    QVERIFY(sensor->sendMeasurements(more));
    sent += more;
    TRY_COMPARE_WITHIN(child<QLabel>("distanceValueLabel")->text(), QStringLiteral("4321mm"), BoundedWait::heavyMs);

    // Closing the window while connected loses nothing either.
    window->close();
    window.reset();
    const QDateTime lastWritten = QDateTime::currentDateTime();

    const QStringList lines = recordedLines(recording);
    QCOMPARE(lines.size(), sent.size());
    const QRegularExpression format(
            QStringLiteral("^\\[(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)\\]    (\\d+)$"));
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = format.match(lines.at(i));
        QVERIFY2(m.hasMatch(), qPrintable(lines.at(i)));
        const QDateTime stamp = QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QVERIFY2(stamp.toSecsSinceEpoch() >= firstSent.toSecsSinceEpoch()
                         && stamp.toSecsSinceEpoch() <= lastWritten.toSecsSinceEpoch(),
                 qPrintable(lines.at(i)));
        QCOMPARE(m.captured(2).toInt(), sent.at(i));
    }
}

void TestEndToEnd::commandsReachTheWireAndAcknowledgementsTheLog()
{
    select("moduleTypeBox", QStringLiteral("KLR20"));
    STEP(connectToPty());

    select("setBaudRateBox", QStringLiteral("921600"));
    child<QPushButton>("setBaudRateBtn")->click();
    QCOMPARE(pty->read(6), QByteArray::fromHex("5A06020024D3"));

    select("setFrequencyComBox", QStringLiteral("50"));
    child<QPushButton>("setFrequencyBtn")->click();
    QCOMPARE(pty->read(6), QByteArray::fromHex("5A0B02C7002B"));

    select("moduleTypeBox", QStringLiteral("KLVR300"));
    QCOMPARE(child<QSpinBox>("setFrequencyBox")->value(), 1000);
    child<QPushButton>("setFrequencyBtn")->click();
    QCOMPARE(pty->read(6), QByteArray::fromHex("5A0B02E70308"));

    QVERIFY(sensor->send(SensorEmulator::acknowledgementFrame(0x86)));
    TRY_VERIFY(logEndsWith(QStringLiteral("波特率设置成功")));

    child<QPushButton>("setEnBtn")->click();
    QVERIFY(sensor->send(SensorEmulator::acknowledgementFrame(0x8B)));
    TRY_VERIFY(logEndsWith(QStringLiteral("The frequency has been set successfully")));

    // Nothing else goes out: no poll, no repeated command.
    QVERIFY(pty->drain(200).isEmpty());
}

void TestEndToEnd::settingsSurviveARestart()
{
    QVERIFY(!QFile::exists(QStringLiteral("setting.ini")));
    select("moduleTypeBox", QStringLiteral("KLVR600"));
    select("baudRateBox", QStringLiteral("460800"));
    STEP(connectToPty());
    QVERIFY(QFile::exists(QStringLiteral("setting.ini")));

    window.reset();
    window = std::make_unique<MainWindow>();
    QCOMPARE(child<QComboBox>("baudRateBox")->currentText(), QStringLiteral("460800"));
    QCOMPARE(child<QComboBox>("moduleTypeBox")->currentText(), QStringLiteral("KLVR600"));
    QCOMPARE(currentModel(), QStringLiteral("KLVR600"));
    QCOMPARE(window->findChild<GridPlot *>()->axisTitle(QwtPlot::yLeft).text(), QStringLiteral("距离(cm)"));
}

void TestEndToEnd::terminationSignalsLoseNoLine_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// A logout, a kill or Ctrl+C closes the window as the user would: every line
// decoded up to then is in the file, the last part of a batch included.
void TestEndToEnd::terminationSignalsLoseNoLine()
{
    QFETCH(int, signalNumber);
    const QString recording = workDir->filePath(QStringLiteral("run.txt"));
    RecordingChild child(pty->slavePath(), recording, signalNumber, SIG_DFL);
    QVERIFY(child.started());
    TRY_VERIFY_WITHIN(child.said("connected"), BoundedWait::heavyMs);

    QVector<int> sent;
    for (int i = 0; i < 1500; ++i)
        sent << 1000 + i;
    sent << 4321;
    QVERIFY(sensor->sendMeasurements(sent));
    TRY_VERIFY_WITHIN(child.said("shown 4321"), BoundedWait::heavyMs);

    QCOMPARE(::kill(child.pid(), signalNumber), 0);
    TRY_COMPARE_WITHIN(child.process.state(), QProcess::NotRunning, BoundedWait::heavyMs);
    QCOMPARE(child.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.process.exitCode(), 0);

    const QStringList lines = recordedLines(recording);
    QCOMPARE(lines.size(), sent.size());
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(lines.at(i).endsWith(QStringLiteral("]    ") + QString::number(sent.at(i))), qPrintable(lines.at(i)));
}

// Started under nohup, the tool keeps running when the terminal goes away.
void TestEndToEnd::ignoredSignalStaysIgnored()
{
    RecordingChild child(pty->slavePath(), workDir->filePath(QStringLiteral("run.txt")), SIGHUP, SIG_IGN);
    QVERIFY(child.started());
    TRY_VERIFY_WITHIN(child.said("connected"), BoundedWait::heavyMs);

    // A frame shown after the signal proves the window went on living.
    QCOMPARE(::kill(child.pid(), SIGHUP), 0);
    QVERIFY(sensor->sendMeasurements({ 4321 }));
    TRY_VERIFY_WITHIN(child.said("shown 4321") || child.process.state() == QProcess::NotRunning, BoundedWait::heavyMs);
    QCOMPARE(child.process.state(), QProcess::Running);
    QCOMPARE(::kill(child.pid(), SIGTERM), 0);
    TRY_COMPARE_WITHIN(child.process.state(), QProcess::NotRunning, BoundedWait::heavyMs);
    QCOMPARE(child.process.exitStatus(), QProcess::NormalExit);
}

// The link, the history and the recorder go on while the GUI thread is busy;
// once it runs again the window shows the newest readout and every sample.
void TestEndToEnd::burstWhileGuiThreadIsBlocked()
{
    select("moduleTypeBox", QStringLiteral("KLR20"));
    STEP(connectToPty());
    const QString recording = workDir->filePath(QStringLiteral("burst.txt"));
    {
        SaveDialogDriver driver(recording);
        child<QPushButton>("saveFileBtn")->click();
    }

    QVector<int> sent;
    for (int i = 0; i < 3000; ++i)
        sent << 1000 + i;
    QVERIFY(sensor->sendMeasurements(sent));
    // Three full batches reach the recorder without the GUI thread, which
    // stays blocked until the link has decoded the whole burst.
    BoundedWait::untilBlocked([&] { return recordedLines(recording).size() == sent.size(); }, BoundedWait::heavyMs);
    QCOMPARE(recordedLines(recording).size(), sent.size());

    TRY_COMPARE_WITHIN(child<QLabel>("distanceValueLabel")->text(), QStringLiteral("3999mm"), BoundedWait::heavyMs);
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+Hz$")).match(child<QLabel>("DpsValueLabel")->text()).hasMatch());
    auto *plot = window->findChild<GridPlot *>();
    const auto shownPoints = [plot] {
        const QwtPlotItemList curves = plot->itemList(QwtPlotItem::Rtti_PlotCurve);
        return curves.size() == 1 ? int(static_cast<const QwtPlotCurve *>(curves.first())->dataSize()) : -1;
    };
    TRY_COMPARE_WITHIN(shownPoints(), sent.size(), BoundedWait::heavyMs);
    const auto *curve = static_cast<const QwtPlotCurve *>(plot->itemList(QwtPlotItem::Rtti_PlotCurve).first());
    for (int i = 0; i < sent.size(); ++i)
        QCOMPARE(curve->sample(size_t(i)), QPointF(i, sent.at(i)));
}

// What a person sees while frames keep coming faster than the screen shows
// them: the curve is redrawn again and again, both readouts change, and the
// log keeps its newest line in view. Everything is looked at while the sensor
// still sends, not after it has stopped.
void TestEndToEnd::windowFollowsAStream()
{
    select("moduleTypeBox", QStringLiteral("KLR20"));
    STEP(connectToPty());
    auto *plot = window->findChild<GridPlot *>();
    auto *distance = child<QLabel>("distanceValueLabel");
    auto *rate = child<QLabel>("DpsValueLabel");
    auto *log = child<QTextBrowser>("infoLabel");
    // A full history keeps its size, so a picture is told by its newest sample too.
    const auto shownPicture = [plot] {
        const QwtPlotItemList curves = plot->itemList(QwtPlotItem::Rtti_PlotCurve);
        if (curves.size() != 1)
            return QPointF(-1, -1);
        const auto *curve = static_cast<const QwtPlotCurve *>(curves.first());
        return curve->dataSize() == 0 ? QPointF() : curve->sample(curve->dataSize() - 1);
    };
    const auto newestLineInView = [log] {
        QTextCursor end(log->document());
        end.movePosition(QTextCursor::End);
        return log->viewport()->rect().contains(log->cursorRect(end));
    };

    // A batch of 50 samples every 10 ms and a readout every 0.2 ms: each asks
    // for a new picture well within a screen frame of the last. An
    // acknowledgement every 100 frames writes 50 log lines a second.
    sensor->startStream(5000, 3000, 100);
    QVector<QPointF> pictures;
    QSet<QString> distances;
    QStringList rates;
    int overflowedLooks = 0;
    int hiddenLooks = 0;
    while (sensor->streaming()) {
        QTest::qWait(20);
        if (pictures.isEmpty() || pictures.last() != shownPicture())
            pictures << shownPicture();
        distances << distance->text();
        if (rates.isEmpty() || rates.last() != rate->text())
            rates << rate->text();
        // The log holds more lines than it shows.
        if (log->verticalScrollBar()->maximum() > 0) {
            ++overflowedLooks;
            if (!newestLineInView())
                ++hiddenLooks;
        }
    }
    sensor->waitForStream();

    QVERIFY2(pictures.size() >= 20, qPrintable(QStringLiteral("%1 pictures while streaming").arg(pictures.size())));
    QVERIFY2(distances.size() >= 20, qPrintable(QStringLiteral("%1 distances while streaming").arg(distances.size())));
    // While streaming, the rate label moves on to a rate it measured.
    QVERIFY2(rates.indexOf(QRegularExpression(QStringLiteral("^[1-9]\\d*Hz$"))) > 0,
             qPrintable(rates.join(QLatin1Char(' '))));
    QVERIFY2(overflowedLooks >= 10, qPrintable(QStringLiteral("the log overflowed at %1 looks").arg(overflowedLooks)));
    QCOMPARE(hiddenLooks, 0);
}

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
