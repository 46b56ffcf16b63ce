#ifndef SCRATCHWORKDIR_H
#define SCRATCHWORKDIR_H

#include <QString>
#include <QTemporaryDir>

// A fresh temporary directory made the working directory for as long as it
// lives: the window keeps "setting.ini" there, so each case starts without one.
class ScratchWorkDir
{
public:
    ScratchWorkDir();
    ~ScratchWorkDir();
    ScratchWorkDir(const ScratchWorkDir &) = delete;
    ScratchWorkDir &operator=(const ScratchWorkDir &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

#endif // SCRATCHWORKDIR_H
