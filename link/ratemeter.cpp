#include "ratemeter.h"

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
        m_rateHz = int(double(m_frameCount) / (double(elapsed) / 1000.0));
        m_intervalStart = nowMs;
        m_frameCount = 0;
    }
}
