#ifndef TXTFILESAVER_H
#define TXTFILESAVER_H

#include <QObject>
#include <QString>
#include <QStringList>

class QThread;

// Appends batches of recording lines to the recording file on a thread of its
// own, so that neither the link nor the window waits for the disk.
class TxtFileSaver : public QObject
{
    Q_OBJECT

public:
    TxtFileSaver();
    ~TxtFileSaver() override;

signals:
    void updateInfoLabelSignal(QString str);

public slots:
    void saveFileSlot(QString path, QStringList msgList);

private:
    QThread *workerThread;
};

#endif // TXTFILESAVER_H
