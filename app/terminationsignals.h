#ifndef TERMINATIONSIGNALS_H
#define TERMINATIONSIGNALS_H

#include <QObject>

#include <csignal>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into closing every window, as the user's own
// close would, so that a logout or Ctrl+C ends the tool in order and the link
// hands its last lines to the recorder. Qt must not be called from a signal
// handler: the handler only writes a byte to a socket that the event loop
// watches. A signal ignored when the tool starts (nohup) stays ignored. Create
// one, after the application object.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

private:
    static constexpr int SignalCount = 3; // SIGTERM, SIGINT, SIGHUP

    void closeWindows();

    QSocketNotifier *notifier = nullptr;
    struct sigaction previous[SignalCount] = {};
    bool installed[SignalCount] = {};
};

#endif // TERMINATIONSIGNALS_H
