#ifndef LINEBATCHER_H
#define LINEBATCHER_H

#include <QString>
#include <QStringList>
#include <QVector>

// Gathers time-stamped recording lines into batches for the recorder. A line
// belongs to the recording path that was set when it was decoded; lines decoded
// while no path is set go to the path chosen later.
class LineBatcher
{
public:
    static constexpr int BatchSize = 1000;

    struct Batch
    {
        QString path;
        QStringList lines;
    };

    // "[yyyy-MM-dd hh:mm:ss]    " in local time followed by the distance.
    QString makeLine(int distance, qint64 msecsSinceEpoch);

    // Adds a line decoded while currentPath was set; appends to `out` the
    // batches that must now go to the recorder (pending lines of a path that
    // has since changed, and a full batch).
    void add(const QString &line, const QString &currentPath, QVector<Batch> &out);

    // Hands over the pending lines (fewer than a batch) to the path they belong
    // to. Lines without a path stay pending until a path is set.
    bool takePending(const QString &currentPath, Batch &out);

    int pendingCount() const { return m_lines.size(); }

private:
    QStringList m_lines;
    QString m_path;
    qint64 m_stampSecond = -1;
    QString m_stamp;
};

#endif // LINEBATCHER_H
