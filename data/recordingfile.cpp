#include "recordingfile.h"

#include <QFile>
#include <QTextStream>

QString recordingFilePath(const QString &path)
{
    if (path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        return path;
    return path + QLatin1String(".txt");
}

bool appendRecordingLines(const QString &path, const QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;

    bool written = true;
    {
        QTextStream stream(&file);
        // Each line is flushed to the file as soon as it is complete, so a
        // full disk shows at the line it hits; the rest would fail the same way.
        for (const QString &line : lines) {
            stream << line << Qt::endl;
            if (stream.status() != QTextStream::Ok) {
                written = false;
                break;
            }
        }
    }
    file.close();
    return written && file.error() == QFileDevice::NoError;
}
