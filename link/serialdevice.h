#ifndef SERIALDEVICE_H
#define SERIALDEVICE_H

#include "diagnosticthrottle.h"
#include "linebatcher.h"
#include "ratemeter.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>

#include <functional>

class QThread;
class QTimer;

// Owns the serial port and the link thread: opens and closes the port on
// request, writes commands with their checksum, and decodes what the sensor
// sends into distances, a frame rate, acknowledgements and recording batches.
class SerialDevice : public QObject
{
    Q_OBJECT

public:
    SerialDevice();
    ~SerialDevice() override;

    bool msgCheck(QString frameText) const;
    QByteArray cmdStrToByte(const QString &sendCmdStr) const;
    QString appendCheckSum(QString sendCmdStr) const;

    // Monotonic milliseconds for the rate measurement and the age of pending
    // recording lines; tests replace it to step time without sleeping. Set it
    // before the first bytes arrive.
    void setClock(std::function<qint64()> clock);

signals:
    void sendLinkRetSignal(bool flag);
    void debugStrSignal(QString str);
    void sendOutlineSignal();
    void updateInfoLabelSignal(QString str);
    void updateDatasSignal(QString distanceStr, QString DPSStr);
    void updateDistanceSignal(int distance);
    void saveFileSignal(QString path, QStringList msgList);
    void ackMainMsgSignal(QString cmdStr, QString data);

public slots:
    void readDataSlot();
    void connectToDeviceSlot(QString port, int baudrate, int status);
    void sendSerialDataSlot(const QString &sendCmdStr);
    void directSendSerialDataSlot(const QString &sendCmdStr);

private:
    class ReadPass;

    void publishDistance(int distance, const QString &unit, const QString &savePath);
    void flushPendingLines();
    void flushAgedLines();
    void reportCheckFailure(const QByteArray &frameText);
    void reportLeftOutCheckFailures();
    void writeBytes(const QByteArray &bytes);
    void handlePortError(QSerialPort::SerialPortError error);
    void shutDownOnLinkThread();

    QSerialPort *port = nullptr;
    QThread *workerThread = nullptr;
    QByteArray rxHex;
    RateMeter rate;
    LineBatcher lineList;
    std::function<qint64()> clock;
    // Runs while recording lines wait for a batch, so that a line reaches the
    // recorder about a second after it was decoded even if no frame follows.
    QTimer *flushTimer = nullptr;
    qint64 pendingSince = 0;
    QVector<LineBatcher::Batch> readyBatches;
    // Garbage on the line fails a check every few bytes: only the first few
    // failures of a second are written, then how many more there were.
    DiagnosticThrottle checkFailureLog;
    QTimer *leftOutTimer = nullptr;
};

#endif // SERIALDEVICE_H
