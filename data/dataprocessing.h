#ifndef DATAPROCESSING_H
#define DATAPROCESSING_H

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVector>

class QThread;
class QTimer;

// Collects decoded distances and publishes the newest history as plot data:
// one curve, key " ", x = position in the window.
//
// Threads: both slots run on the history thread; they only collect and ask for
// a publication. The publication itself runs on the GUI thread, at most once a
// screen frame: it takes the newest history there and emits gridPlotSignal, so
// the plot gets every sample and nothing it would throw away waits in its
// queue. Construct and destroy the worker on the GUI thread; nothing is
// published while that thread's event loop does not run.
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
    void requestPublication();
    void publishNewest();

    QThread *workerThread;
    QMap<QString,QVector<QPointF> > plotDataMap;
    QVector<int> history;
    QVector<int> pending;
    QMutex dataMutex;
    // Lives on the GUI thread; armed once per publication however many
    // changes ask for it.
    QTimer *publicationTimer;
    bool publicationAsked = false;
};

#endif // DATAPROCESSING_H
