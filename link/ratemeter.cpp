/*
 * Counts frames over an interval of at least a second and turns the count into a whole rate in Hz,
 * rebuilding the text only when that rate changes.
 */
#include "ratemeter.h"

#include "decimaldigits.h"

#include <QStringBuilder>

void RateMeter::start(qint64 nowMs)
{
    if (m_started)
        return;
    m_started = true;
    m_intervalStart = nowMs;
}

void RateMeter::restart()
{
    m_started = false;
    m_frameCount = 0;
}

void RateMeter::countFrame(qint64 nowMs)
{
    ++m_frameCount;
    const qint64 elapsed = nowMs - m_intervalStart;
    if (elapsed > 999) {
        // For example, 1234 frames over 1500 ms give 822 Hz, truncated.
        const int rateHz = int(double(m_frameCount) / (double(elapsed) / 1000.0));
        if (rateHz != m_rateHz) {
            m_rateHz = rateHz;
            m_rateText = DecimalDigits(rateHz).text() % QLatin1String("Hz");
        }
        m_intervalStart = nowMs;
        m_frameCount = 0;
    }
}
