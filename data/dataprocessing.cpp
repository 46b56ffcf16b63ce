#include "dataprocessing.h"

#include "devicetables.h"
#include "historywindow.h"

#include <QMetaType>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

namespace {
const QString curveKey = QStringLiteral(" ");
// About one frame of a 60 Hz screen: the plot is not redrawn more often than it can be seen.
constexpr int screenFrameMs = 16;
} // namespace

DataProcessing::DataProcessing()
    : QObject(nullptr)
    , workerThread(new QThread)
    , publicationTimer(new QTimer)
{
    qRegisterMetaType<QMap<QString,QVector<QPointF> > >("QMap<QString,QVector<QPointF>>");
    publicationTimer->setSingleShot(true);
    publicationTimer->setTimerType(Qt::PreciseTimer);
    publicationTimer->setInterval(screenFrameMs);
    connect(publicationTimer, &QTimer::timeout, publicationTimer, [this] { publishNewest(); });
    workerThread->setObjectName(QStringLiteral("history"));
    moveToThread(workerThread);
    workerThread->start(QThread::InheritPriority);
}

DataProcessing::~DataProcessing()
{
    workerThread->quit();
    workerThread->wait();
    delete workerThread;
    // The history thread has stopped, so nothing arms the timer any more.
    delete publicationTimer;
}

void DataProcessing::updateDistanceSlot(int distance)
{
    QMutexLocker locker(&dataMutex);
    pending.append(distance);
    if (pending.size() < plotBatchSize.load())
        return;

    appendToHistory(history, pending);
    pending.clear();
    requestPublication();
}

void DataProcessing::clearDataSlot()
{
    QMutexLocker locker(&dataMutex);
    pending.clear();
    history.clear();
    requestPublication();
}

// Called with dataMutex held. Changes made before the publication runs are all
// in it, so one request stands for them all.
void DataProcessing::requestPublication()
{
    if (publicationAsked)
        return;
    publicationAsked = true;
    QMetaObject::invokeMethod(publicationTimer, "start");
}

// Runs on the GUI thread. The plot is redrawn outside the lock, so the history
// thread goes on collecting meanwhile.
void DataProcessing::publishNewest()
{
    QMap<QString,QVector<QPointF> > datas;
    {
        QMutexLocker locker(&dataMutex);
        publicationAsked = false;
        plotDataMap.insert(curveKey, historyPoints(history));
        datas = plotDataMap;
    }
    emit gridPlotSignal(datas);
}
