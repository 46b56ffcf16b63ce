#include "savedialogdriver.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

SaveDialogDriver::SaveDialogDriver(const QString &answer)
    : m_answer(answer)
{
    // The dialog runs its own event loop, which keeps serving this timer.
    connect(&m_timer, &QTimer::timeout, this, &SaveDialogDriver::poll);
    m_timer.start(10);
}

void SaveDialogDriver::poll()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (!w->isVisible())
            continue;
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            box->button(QMessageBox::Yes)->click();
            return;
        }
    }
    for (QWidget *w : windows) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (!dialog || !dialog->isVisible() || m_seen)
            continue;
        m_seen = true;
        m_caption = dialog->windowTitle();
        m_nameFilters = dialog->nameFilters();
        if (!m_answer.isEmpty())
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(m_answer);
        // Queued, so that an overwrite question asked inside accept() finds
        // this timer free to answer it.
        QMetaObject::invokeMethod(dialog, m_answer.isEmpty() ? "reject" : "accept", Qt::QueuedConnection);
        return;
    }
}
