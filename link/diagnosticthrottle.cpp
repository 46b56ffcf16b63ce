/*
 * Counts diagnostics in fixed windows. admit opens a new window once the last one has run out, and
 * moves that window's left-out count into the ended total, which takeLeftOut hands over.
 */
#include "diagnosticthrottle.h"

DiagnosticThrottle::DiagnosticThrottle(int perWindow, qint64 windowMs)
    : m_perWindow(perWindow)
    , m_windowMs(windowMs)
{
}

bool DiagnosticThrottle::admit(qint64 nowMs)
{
    if (!m_started || nowMs - m_windowStart >= m_windowMs) {
        m_started = true;
        m_windowStart = nowMs;
        m_admitted = 0;
        m_endedLeftOut += m_leftOut;
        m_leftOut = 0;
    }
    if (m_admitted < m_perWindow) {
        ++m_admitted;
        return true;
    }
    ++m_leftOut;
    return false;
}

qint64 DiagnosticThrottle::takeLeftOut(qint64 nowMs)
{
    qint64 leftOut = m_endedLeftOut;
    m_endedLeftOut = 0;
    // A window past its end that admit has not yet replaced counts as ended too.
    if (nowMs - m_windowStart >= m_windowMs) {
        leftOut += m_leftOut;
        m_leftOut = 0;
    }
    return leftOut;
}
