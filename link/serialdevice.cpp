#include "serialdevice.h"

#include "decimaldigits.h"
#include "devicetables.h"
#include "framedecoder.h"
#include "protocol.h"

#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QStringBuilder>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

// How long a recording line may wait for its batch, and how often that is checked.
constexpr qint64 MaxLineAgeMs = 1000;
constexpr int FlushCheckMs = 200;

// Failed frame checks written to the debug output per second; the rest are counted.
constexpr int CheckFailuresPerWindow = 10;
constexpr qint64 CheckFailureWindowMs = 1000;

} // namespace

// One read of the port: the settings it is decoded with, taken once when the
// read begins (they do not change meaningfully between two frames of a read),
// and the outputs of the frames the decoder finds in it. Nothing of it outlives
// the read.
class SerialDevice::ReadPass : public FrameSink
{
public:
    ReadPass(SerialDevice &device, const QString &model)
        : device(device)
        , savePath(saveFilePath())
        , modelIsKlr(klrModelList.contains(model))
        , modelDivides(unitDivideList.contains(model))
    {
    }

    void acknowledgement(const QString &cmdStr, const QString &data) override
    {
        emit device.ackMainMsgSignal(cmdStr, data);
    }

    void measurement(int distance, Kind kind) override
    {
        device.rate.countFrame(device.clock());
        if (kind == Kind::Wide || modelIsKlr)
            device.publishDistance(distance, QStringLiteral("mm"), savePath);
        else
            device.publishDistance(modelDivides ? distance / 10 : distance, QStringLiteral("cm"), savePath);
    }

    void checkFailed(const QByteArray &frameText) override { device.reportCheckFailure(frameText); }

private:
    SerialDevice &device;
    const QString savePath;
    const bool modelIsKlr;
    const bool modelDivides;
};

SerialDevice::SerialDevice()
    : QObject(nullptr)
    , checkFailureLog(CheckFailuresPerWindow, CheckFailureWindowMs)
{
    auto monotonic = std::make_shared<QElapsedTimer>();
    monotonic->start();
    clock = [monotonic] { return monotonic->elapsed(); };

    flushTimer = new QTimer(this);
    flushTimer->setInterval(FlushCheckMs);
    connect(flushTimer, &QTimer::timeout, this, &SerialDevice::flushAgedLines);

    leftOutTimer = new QTimer(this);
    leftOutTimer->setSingleShot(true);
    leftOutTimer->setTimerType(Qt::PreciseTimer);
    leftOutTimer->setInterval(int(CheckFailureWindowMs));
    connect(leftOutTimer, &QTimer::timeout, this, &SerialDevice::reportLeftOutCheckFailures);

    workerThread = new QThread;
    workerThread->setObjectName(QStringLiteral("link"));
    moveToThread(workerThread);
    port = new QSerialPort;
    port->moveToThread(workerThread);
    workerThread->start(QThread::InheritPriority);

    connect(port, &QIODevice::readyRead, this, &SerialDevice::readDataSlot);
    connect(port, &QSerialPort::errorOccurred, this, &SerialDevice::handlePortError);
}

SerialDevice::~SerialDevice()
{
    // The port lives on the link thread: close it there, and hand the pending
    // recording lines on before that thread stops.
    QMetaObject::invokeMethod(this, [this] { shutDownOnLinkThread(); }, Qt::BlockingQueuedConnection);
    workerThread->quit();
    workerThread->wait();
    delete workerThread;
}

void SerialDevice::shutDownOnLinkThread()
{
    flushTimer->stop();
    port->close();
    flushPendingLines();
    delete port;
    port = nullptr;
}

bool SerialDevice::msgCheck(QString frameText) const
{
    return Protocol::frameCheckValid(frameText);
}

QByteArray SerialDevice::cmdStrToByte(const QString &sendCmdStr) const
{
    return Protocol::cmdStrToByte(sendCmdStr);
}

QString SerialDevice::appendCheckSum(QString sendCmdStr) const
{
    return Protocol::appendCheckSum(sendCmdStr);
}

void SerialDevice::setClock(std::function<qint64()> newClock)
{
    clock = std::move(newClock);
}

void SerialDevice::connectToDeviceSlot(QString portName, int baudrate, int status)
{
    flushPendingLines();
    if (port->isOpen())
        port->close();

    QString suffix;
    const bool chinese = isChinese.load();
    if (status == 1) {
        port->setPortName(portName);
        port->setBaudRate(baudrate, QSerialPort::AllDirections);
        port->setDataBits(QSerialPort::Data8);
        port->setParity(QSerialPort::NoParity);
        port->setStopBits(QSerialPort::OneStop);
        port->setFlowControl(QSerialPort::NoFlowControl);
        if (port->open(QIODevice::ReadWrite)) {
            emit sendLinkRetSignal(true);
            qDebug() << QStringLiteral("[*] 通过COM连接 %1").arg(portName);
            suffix = chinese ? QStringLiteral(" 连接成功") : QStringLiteral(" connection successful");
        } else {
            emit sendLinkRetSignal(false);
            qDebug() << QStringLiteral("[*] 通过COM连接 %1").arg(portName);
            qDebug() << "Failed to open serial port:" << port->errorString();
            suffix = chinese ? QStringLiteral(" 连接失败") : QStringLiteral(" connection failed");
        }
    } else {
        emit sendLinkRetSignal(false);
        suffix = chinese ? QStringLiteral(" 断开连接") : QStringLiteral(" disconnected");
    }
    emit updateInfoLabelSignal(currentModel() + suffix);
    rxHex.clear();
    rate.restart();
}

void SerialDevice::sendSerialDataSlot(const QString &sendCmdStr)
{
    if (!port->isWritable()) {
        qDebug() << (QStringLiteral("发送数据失败 ") + sendCmdStr.toUpper());
        return;
    }
    writeBytes(cmdStrToByte(appendCheckSum(sendCmdStr)));
}

void SerialDevice::directSendSerialDataSlot(const QString &sendCmdStr)
{
    if (!port->isWritable()) {
        qDebug() << (QStringLiteral("发送数据失败 ") + sendCmdStr.toUpper());
        return;
    }
    writeBytes(cmdStrToByte(sendCmdStr));
}

void SerialDevice::writeBytes(const QByteArray &bytes)
{
    const QString sent = QStringLiteral("[%1]:%2").arg(bytes.size()).arg(QString::fromLatin1(bytes.toHex().toUpper()));
    if (port->write(bytes) == -1) {
        qDebug() << (QStringLiteral("发送数据失败") + sent);
        return;
    }
    qDebug() << (QStringLiteral("发送数据成功") + sent);
    port->flush();
}

void SerialDevice::handlePortError(QSerialPort::SerialPortError error)
{
    // An unplugged adapter shows as a failing read that the port reports again
    // and again on the dead descriptor. It ends the link just as the user's
    // disconnect does, so the window and the recording learn of it.
    if ((error == QSerialPort::ResourceError || error == QSerialPort::ReadError) && port->isOpen()) {
        qWarning() << "Serial port lost:" << port->errorString();
        connectToDeviceSlot(port->portName(), int(port->baudRate()), 0);
    }
}

void SerialDevice::readDataSlot()
{
    const QByteArray bytes = port->readAll();
    if (bytes.isEmpty())
        return;
    FrameDecoder::appendHex(rxHex, bytes.constData(), bytes.size());
    rate.start(clock());

    // The models whose 0x5C frame carries a 24-bit distance.
    static const QStringList longFrameModels{ QStringLiteral("KLVR1500") };
    const QString model = currentModel();
    ReadPass pass(*this, model);
    if (FrameDecoder::decode(rxHex, longFrameModels.contains(model), pass))
        plotBatchSize.store(rate.rateHz() >= 50 ? 50 : 1);
}

void SerialDevice::publishDistance(int distance, const QString &unit, const QString &savePath)
{
    emit updateDatasSignal(DecimalDigits(distance).text() % unit, rate.rateText());

    readyBatches.clear();
    lineList.add(lineList.makeLine(distance, QDateTime::currentMSecsSinceEpoch()), savePath, readyBatches);
    for (const LineBatcher::Batch &batch : qAsConst(readyBatches))
        emit saveFileSignal(batch.path, batch.lines);
    if (lineList.pendingCount() == 0) {
        flushTimer->stop();
    } else if (!flushTimer->isActive()) {
        pendingSince = clock();
        flushTimer->start();
    }

    emit updateDistanceSignal(distance);
}

void SerialDevice::reportCheckFailure(const QByteArray &frameText)
{
    reportLeftOutCheckFailures();
    if (checkFailureLog.admit(clock()))
        qDebug() << "Msg Check failed[" << frameText.size() << "]:" << QString::fromLatin1(frameText);
    else if (!leftOutTimer->isActive())
        leftOutTimer->start();
}

// Runs at the next failed check, or from the timer once the line has gone
// quiet, so that the count of a window is told even when no failure follows.
void SerialDevice::reportLeftOutCheckFailures()
{
    if (const qint64 leftOut = checkFailureLog.takeLeftOut(clock()))
        qDebug() << "Msg Check failed:" << leftOut << "more left out";
    if (checkFailureLog.hasLeftOut() && !leftOutTimer->isActive())
        leftOutTimer->start();
}

void SerialDevice::flushPendingLines()
{
    LineBatcher::Batch batch;
    if (lineList.takePending(saveFilePath(), batch))
        emit saveFileSignal(batch.path, batch.lines);
}

void SerialDevice::flushAgedLines()
{
    if (lineList.pendingCount() > 0 && clock() - pendingSince < MaxLineAgeMs)
        return;
    // Lines without a recording path stay pending; the next line restarts the wait.
    flushTimer->stop();
    flushPendingLines();
}
