#ifndef RATEMETER_H
#define RATEMETER_H

#include <QString>
#include <QtGlobal>

// Measured frame rate: recomputed at the first measurement that comes a full
// second or more after the interval began, over all measurements of the interval.
class RateMeter
{
public:
    // The interval begins with the first bytes received, not the first frame.
    void start(qint64 nowMs);
    // A new connection: the next start() begins a fresh interval, so a pause
    // does not count. The rate shown so far stands until it is recomputed.
    void restart();
    void countFrame(qint64 nowMs);
    int rateHz() const { return m_rateHz; }
    // rateHz followed by "Hz"; built only when the rate changes, so every frame
    // of the same second shares it.
    const QString &rateText() const { return m_rateText; }

private:
    bool m_started = false;
    qint64 m_intervalStart = 0;
    int m_frameCount = 0;
    int m_rateHz = 0;
    QString m_rateText = QStringLiteral("0Hz");
};

#endif // RATEMETER_H
