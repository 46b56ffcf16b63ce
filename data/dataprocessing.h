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
    QThread *workerThread;
    QMap<QString,QVector<QPointF> > plotDataMap;
    QVector<int> history;
    QVector<int> pending;
    QMutex dataMutex;
};

#endif // DATAPROCESSING_H
