#include "linebatcher.h"

#include "decimaldigits.h"

#include <QDateTime>
#include <QLocale>
#include <QStringBuilder>

QString LineBatcher::makeLine(int distance, qint64 msecsSinceEpoch)
{
    // Formatting a local date costs far more than a frame; the text only changes
    // once a second (offset changes fall on whole seconds too).
    const qint64 second = msecsSinceEpoch / 1000;
    if (second != m_stampSecond) {
        m_stampSecond = second;
        // The C locale: the system's may write other digits, which no reader of the file expects.
        m_stamp = QLocale::c().toString(QDateTime::fromSecsSinceEpoch(second),
                                        QStringLiteral("[yyyy-MM-dd hh:mm:ss]    "));
    }
    return m_stamp % DecimalDigits(distance).text();
}

void LineBatcher::add(const QString &line, const QString &currentPath, QVector<Batch> &out)
{
    if (!m_lines.isEmpty() && !m_path.isEmpty() && m_path != currentPath) {
        out.append({ m_path, m_lines });
        m_lines.clear();
    }
    if (m_lines.isEmpty() || m_path.isEmpty())
        m_path = currentPath;
    m_lines.append(line);
    if (m_lines.size() >= BatchSize) {
        // A batch completed while no file is chosen is dropped, as before any recording starts.
        if (!m_path.isEmpty())
            out.append({ m_path, m_lines });
        m_lines.clear();
    }
}

bool LineBatcher::takePending(const QString &currentPath, Batch &out)
{
    if (m_lines.isEmpty())
        return false;
    const QString target = m_path.isEmpty() ? currentPath : m_path;
    if (target.isEmpty())
        return false;
    out = { target, m_lines };
    m_lines.clear();
    m_path.clear();
    return true;
}
