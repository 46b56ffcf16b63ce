#ifndef RECORDINGFILE_H
#define RECORDINGFILE_H

#include <QString>
#include <QStringList>

// The recording file's name: the chosen path, with ".txt" appended unless it
// already ends in .txt in any letter case.
QString recordingFilePath(const QString &path);

// Appends each line and a line end to the file at path, creating it when it is
// missing. Returns false when the file cannot be opened or a write fails; after
// a failed write the file ends with the last line that was written whole.
bool appendRecordingLines(const QString &path, const QStringList &lines);

#endif // RECORDINGFILE_H
