#ifndef SAVEDIALOGDRIVER_H
#define SAVEDIALOGDRIVER_H

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Plays the user in front of the next save dialog: types `answer` into its
// file-name field and accepts, or cancels when the answer is empty. Every
// question asked on the way (an overwrite question, say) is recorded and
// answered with `reply`; a save dialog still open after a question was
// declined is cancelled. Qt's own widget dialog is the one that appears under
// the offscreen platform.
class SaveDialogDriver : public QObject
{
    Q_OBJECT

public:
    explicit SaveDialogDriver(const QString &answer, QMessageBox::StandardButton reply = QMessageBox::Yes);

    bool dialogSeen() const { return m_seen; }
    QString caption() const { return m_caption; }
    QStringList nameFilters() const { return m_nameFilters; }
    // The texts of the questions as shown, in the order they were asked, and
    // the texts of each question's buttons, Yes before No.
    QStringList questions() const { return m_questions; }
    QList<QStringList> questionButtons() const { return m_buttons; }

private:
    void poll();

    QString m_answer;
    QMessageBox::StandardButton m_reply;
    QTimer m_timer;
    bool m_seen = false;
    bool m_replied = false;
    QString m_caption;
    QStringList m_nameFilters;
    QStringList m_questions;
    QList<QStringList> m_buttons;
};

#endif // SAVEDIALOGDRIVER_H
