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
{
    moveToThread(workerThread);
    workerThread->start(QThread::InheritPriority);
    // The plot data crosses from this thread to the GUI thread in a queued call.
    qRegisterMetaType<QMap<QString,QVector<QPointF> > >("QMap<QString, QVector<QPointF>>");
}

DataProcessing::~DataProcessing()
{
    workerThread->quit();
    workerThread->wait();
    delete workerThread;
}

void DataProcessing::updateDistanceSlot(int distance)
{
    QMutexLocker locker(&dataMutex);
    pending.append(distance);
    if (pending.size() < plotBatchSize.load())
        return;

    appendToHistory(history, pending);
    pending.clear();
    plotDataMap.insert(curveKey, historyPoints(history));
    emit gridPlotSignal(plotDataMap);
}

void DataProcessing::clearDataSlot()
{
    QMutexLocker locker(&dataMutex);
    pending.clear();
    history.clear();
    plotDataMap.insert(curveKey, QVector<QPointF>());
    emit gridPlotSignal(plotDataMap);
}
