/*
 * Builds the space-separated hex texts of the sensor's two setting commands and maps
 * acknowledgement codes to log messages. Each function depends only on its arguments.
 */
#include "sensorcommands.h"

namespace SensorCommands {

QString baudRateCommand(int baudRate)
{
    QString command = QStringLiteral("5A 06 02 ");
    // The sensor accepts only these rates; the value bytes are fixed per rate.
    switch (baudRate) {
    case 9600:
        command += QStringLiteral("60 00 ");
        break;
    case 19200:
        command += QStringLiteral("C0 00 ");
        break;
    case 38400:
        command += QStringLiteral("80 01 ");
        break;
    case 115200:
        command += QStringLiteral("80 04 ");
        break;
    case 230400:
        command += QStringLiteral("00 09 ");
        break;
    case 256000:
        command += QStringLiteral("00 0A ");
        break;
    case 460800:
        command += QStringLiteral("00 12 ");
        break;
    case 921600:
        command += QStringLiteral("00 24 ");
        break;
    default:
        break;
    }
    return command;
}

QString rateCommand(int valueSent)
{
    // Pads to four lower-case hex digits and swaps the halves; for example, 999 becomes "03e7", so
    // the text ends in "e7 03".
    const QString digits = QStringLiteral("%1").arg(valueSent, 4, 16, QLatin1Char('0'));
    return QStringLiteral("5A 0B 02 ") + digits.mid(2, 2) + QLatin1Char(' ') + digits.left(2);
}

QString acknowledgementMessage(const QString &cmdStr, bool chinese)
{
    // Only 8B and 86 produce a message, and the language flag picks its text.
    if (cmdStr == QLatin1String("8B"))
        return chinese ? QStringLiteral("频率设置成功") : QStringLiteral("The frequency has been set successfully");
    if (cmdStr == QLatin1String("86"))
        return chinese ? QStringLiteral("波特率设置成功") : QStringLiteral("The baud rate has been set successfully");
    return QString();
}

} // namespace SensorCommands
