#ifndef SAVEDIALOGDRIVER_H
#define SAVEDIALOGDRIVER_H

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Plays the user in front of the next save dialog: types `answer` into its
// file-name field and accepts (confirming an overwrite), or cancels when the
// answer is empty. Qt's own widget dialog is the one that appears under the
// offscreen platform.
class SaveDialogDriver : public QObject
{
    Q_OBJECT

public:
    explicit SaveDialogDriver(const QString &answer);

    bool dialogSeen() const { return m_seen; }
    QString caption() const { return m_caption; }
    QStringList nameFilters() const { return m_nameFilters; }

private:
    void poll();

    QString m_answer;
    QTimer m_timer;
    bool m_seen = false;
    QString m_caption;
    QStringList m_nameFilters;
};

#endif // SAVEDIALOGDRIVER_H
