#include "recordingfile.h"

#include <QFile>
#include <QTextCodec>

QString recordingFilePath(const QString &path)
{
    if (path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        return path;
    return path + QLatin1String(".txt");
}

bool appendRecordingLines(const QString &path, const QStringList &lines)
{
    // Unbuffered: the batch goes to the file in one write, and a short write
    // is seen here rather than at a later flush.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered))
        return false;

    QString text;
    for (const QString &line : lines)
        text += line + QLatin1Char('\n');
    // The encoding a QTextStream without a codec writes in.
    const QByteArray bytes = QTextCodec::codecForLocale()->fromUnicode(text);

    const qint64 start = file.size();
    if (file.write(bytes) == bytes.size())
        return true;

    // A full disk (or a file size limit) stopped the write part-way. Whatever
    // reached the file is a prefix of the batch: keep its whole lines only, so
    // that no reader meets a torn line and the next batch starts on a line of its own.
    const int reached = int(qBound<qint64>(0, file.size() - start, bytes.size()));
    const int kept = reached > 0 ? bytes.lastIndexOf('\n', reached - 1) + 1 : 0;
    file.resize(start + kept);
    return false;
}
