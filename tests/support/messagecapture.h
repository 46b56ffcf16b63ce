#ifndef MESSAGECAPTURE_H
#define MESSAGECAPTURE_H

#include <QString>
#include <QStringList>

// Collects Qt debug and warning output for as long as it lives, from any thread,
// so a test can check the exact diagnostics (and their absence).
class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    QStringList debugs() const;
    QStringList warnings() const;
    void clear();
};

#endif // MESSAGECAPTURE_H
