/*
 * Records Qt debug and warning text in lists that all threads share under one mutex; the
 * constructor empties them and installs the handler, and the destructor restores the handler it
 * replaced.
 */
#include "messagecapture.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex mutex;
QStringList debugLines;
QStringList warningLines;
QtMessageHandler previous = nullptr;

// Other message types are dropped, and nothing is passed on to the previous handler while a
// capture lives.
void capture(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    QMutexLocker locker(&mutex);
    if (type == QtDebugMsg)
        debugLines.append(msg);
    else if (type == QtWarningMsg)
        warningLines.append(msg);
}
} // namespace

MessageCapture::MessageCapture()
{
    clear();
    previous = qInstallMessageHandler(capture);
}

MessageCapture::~MessageCapture()
{
    qInstallMessageHandler(previous);
}

QStringList MessageCapture::debugs() const
{
    QMutexLocker locker(&mutex);
    return debugLines;
}

QStringList MessageCapture::warnings() const
{
    QMutexLocker locker(&mutex);
    return warningLines;
}

void MessageCapture::clear()
{
    QMutexLocker locker(&mutex);
    debugLines.clear();
    warningLines.clear();
}
