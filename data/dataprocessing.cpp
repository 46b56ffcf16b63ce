#include "dataprocessing.h"

#include "devicetables.h"
#include "historywindow.h"

#include <QMetaType>
#include <QMutexLocker>
#include <QThread>

namespace {
const QString curveKey = QStringLiteral(" ");
} // namespace

DataProcessing::DataProcessing()
    : QObject(nullptr)
    , workerThread(new QThread)
    , guiRelay(new QObject)
{
    // The plot data crosses from this thread to the GUI thread in a queued call.
    qRegisterMetaType<QMap<QString,QVector<QPointF> > >("QMap<QString,QVector<QPointF>>");
    connect(this, &DataProcessing::gridPlotSignal, guiRelay, [this] { publicationReached(); }, Qt::QueuedConnection);
    workerThread->setObjectName(QStringLiteral("history"));
    moveToThread(workerThread);
    workerThread->start(QThread::InheritPriority);
}

DataProcessing::~DataProcessing()
{
    workerThread->quit();
    workerThread->wait();
    delete workerThread;
    delete guiRelay;
}

void DataProcessing::updateDistanceSlot(int distance)
{
    QMutexLocker locker(&dataMutex);
    pending.append(distance);
    if (pending.size() < plotBatchSize.load())
        return;

    appendToHistory(history, pending);
    pending.clear();
    publish();
}

void DataProcessing::clearDataSlot()
{
    QMutexLocker locker(&dataMutex);
    pending.clear();
    history.clear();
    publish();
}

// Called with dataMutex held, on the history thread. Every sample is already in
// the history; only the picture of it waits while the last one is still queued.
void DataProcessing::publish()
{
    if (inFlight) {
        unsent = true;
        return;
    }
    plotDataMap.insert(curveKey, historyPoints(history));
    unsent = false;
    inFlight = true;
    emit gridPlotSignal(plotDataMap);
}

// Runs on the GUI thread, queued right before the plot's own slot for the same
// publication.
void DataProcessing::publicationReached()
{
    QMutexLocker locker(&dataMutex);
    inFlight = false;
    if (unsent)
        QMetaObject::invokeMethod(this, &DataProcessing::publishNewest, Qt::QueuedConnection);
}

void DataProcessing::publishNewest()
{
    QMutexLocker locker(&dataMutex);
    if (unsent)
        publish();
}
