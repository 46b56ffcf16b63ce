#ifndef DIAGNOSTICTHROTTLE_H
#define DIAGNOSTICTHROTTLE_H

#include <QtGlobal>

// Lets at most a few diagnostics of one kind through per window of time and
// counts the rest, so that a noisy line or a wrong baud rate cannot flood the
// debug output (a session's log file) for as long as the tool runs.
class DiagnosticThrottle
{
public:
    DiagnosticThrottle(int perWindow, qint64 windowMs);

    // Whether a diagnostic at nowMs may be written; counts it as left out if
    // not. A window begins with the first diagnostic after the last one ended.
    bool admit(qint64 nowMs);
    // The count of diagnostics left out in windows that have ended by nowMs,
    // which is then forgotten; those of a window still running wait for its end.
    qint64 takeLeftOut(qint64 nowMs);
    bool hasLeftOut() const { return m_leftOut + m_endedLeftOut > 0; }

private:
    const int m_perWindow;
    const qint64 m_windowMs;
    bool m_started = false;
    qint64 m_windowStart = 0;
    int m_admitted = 0;
    qint64 m_leftOut = 0;
    qint64 m_endedLeftOut = 0;
};

#endif // DIAGNOSTICTHROTTLE_H
