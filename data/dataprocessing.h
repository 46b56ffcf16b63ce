#ifndef DATAPROCESSING_H
#define DATAPROCESSING_H

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVector>

class QThread;

// Collects decoded distances on a thread of its own and publishes the newest
// ones as plot data: one curve, key " ", x = position in the window.
class DataProcessing : public QObject
{
    Q_OBJECT

public:
    DataProcessing();
    ~DataProcessing() override;

signals:
    void gridPlotSignal(QMap<QString,QVector<QPointF> > datas);

public slots:
    void updateDistanceSlot(int distance);
    void clearDataSlot();

private:
    void publish();
    void publicationReached();
    void publishNewest();

    QThread *workerThread;
    QMap<QString,QVector<QPointF> > plotDataMap;
    QVector<int> history;
    QVector<int> pending;
    QMutex dataMutex;
    // Lives on the thread that created the worker, where the plot lives: it
    // learns there when a publication has been taken, so that publications
    // superseded before the plot got to them are never queued at all.
    QObject *guiRelay;
    bool inFlight = false;
    bool unsent = false;
};

#endif // DATAPROCESSING_H
