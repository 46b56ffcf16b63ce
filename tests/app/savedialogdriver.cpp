#include "savedialogdriver.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTextDocument>

namespace {

// The question as a person reads it: markup in a text that the box takes for
// rich text is rendered, not shown.
QString shownText(const QMessageBox *box)
{
    const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        qFatal("question without its text label: %s", qPrintable(box->text()));
    const Qt::TextFormat format = label->textFormat();
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(label->text())))
        return label->text();
    QTextDocument rendered;
    rendered.setHtml(label->text());
    return rendered.toPlainText();
}

} // namespace

SaveDialogDriver::SaveDialogDriver(const QString &answer, QMessageBox::StandardButton reply)
    : m_answer(answer)
    , m_reply(reply)
{
    // The dialog runs its own event loop, which keeps serving this timer.
    connect(&m_timer, &QTimer::timeout, this, &SaveDialogDriver::poll);
    m_timer.start(10);
}

void SaveDialogDriver::poll()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box || !box->isVisible())
            continue;
        m_questions << shownText(box);
        // In the order of the standard buttons (Yes before No), not of the layout.
        QMap<int, QString> buttons;
        for (QAbstractButton *b : box->buttons())
            buttons.insert(int(box->standardButton(b)), b->text());
        m_buttons << buttons.values();
        QAbstractButton *button = box->button(m_reply);
        if (!button)
            qFatal("question without the button %d: %s", int(m_reply), qPrintable(box->text()));
        m_replied = true;
        button->click();
        return;
    }
    for (QWidget *w : windows) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (!dialog || !dialog->isVisible())
            continue;
        if (m_seen) {
            // An answer that left the dialog open: the user gives up on it.
            if (m_replied) {
                m_replied = false;
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            }
            return;
        }
        m_seen = true;
        m_caption = dialog->windowTitle();
        m_nameFilters = dialog->nameFilters();
        if (!m_answer.isEmpty())
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(m_answer);
        // Queued, so that a question asked inside accept() finds this timer
        // free to answer it.
        QMetaObject::invokeMethod(dialog, m_answer.isEmpty() ? "reject" : "accept", Qt::QueuedConnection);
        return;
    }
}
