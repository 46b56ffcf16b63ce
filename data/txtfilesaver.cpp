#include "txtfilesaver.h"

#include "recordingfile.h"

#include <QDebug>
#include <QMetaObject>
#include <QThread>

TxtFileSaver::TxtFileSaver()
    : QObject(nullptr)
    , workerThread(new QThread)
{
    workerThread->setObjectName(QStringLiteral("recorder"));
    moveToThread(workerThread);
    workerThread->start(QThread::InheritPriority);
}

TxtFileSaver::~TxtFileSaver()
{
    // Queued calls run in order, so once this empty call has run every batch
    // sent before it is on disk; quitting first would drop them.
    QMetaObject::invokeMethod(this, [] {}, Qt::BlockingQueuedConnection);
    workerThread->quit();
    workerThread->wait();
    delete workerThread;
}

void TxtFileSaver::saveFileSlot(QString path, QStringList msgList)
{
    path = recordingFilePath(path);
    if (appendRecordingLines(path, msgList))
        return;

    const QString message = QStringLiteral("保存路径存在问题，请检查路径！") + path;
    qDebug() << "[SaveFile]: " << message;
    emit updateInfoLabelSignal(message);
}
