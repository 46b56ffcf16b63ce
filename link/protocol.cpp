/*
 * Checks and builds the sensor's checksums over frames written as hexadecimal text, and turns
 * command text into the bytes that are sent. frameCheckValid sums each byte between the header and
 * the last byte. It then compares the last byte with 0xFF minus that sum's low byte.
 * appendCheckSum computes the same value, ~sum & 0xFF, for a command.
 */
#include "protocol.h"

#include <QDebug>

namespace Protocol {

namespace {

// Up to two characters read as one hexadecimal number; anything else reads as 0.
int hexValue(const char *hex, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const int d = hexDigit(hex[i]);
        if (d < 0)
            return 0;
        value = value * 16 + d;
    }
    return count > 0 ? value : 0;
}

} // namespace

bool frameCheckValid(const char *hex, int length)
{
    if (length < 4)
        return false;
    int sum = 0;
    int p = 2;
    // With exactly four digits only the header and the checksum are present, so the sum stays 0
    // and the checksum must read FF.
    if (length > 4) {
        do {
            sum += hexValue(hex + p, qMin(2, length - p));
            p += 2;
        } while (p < length - 2);
    }
    const int received = hexValue(hex + p, qMin(2, length - p));
    // For 5CD20429 the sum is D2 + 04 = D6, and FF - D6 = 29, so the frame holds.
    return received == 0xFF - (sum & 0xFF);
}

bool frameCheckValid(const QString &frameText)
{
    const QByteArray latin = frameText.toLatin1();
    return frameCheckValid(latin.constData(), latin.size());
}

QString appendCheckSum(QString cmdStr)
{
    const QString digits = QString(cmdStr).remove(QLatin1Char(' '));
    int sum = 0;
    for (int p = 2; p < digits.size(); p += 2)
        sum += digits.mid(p, 2).toInt(nullptr, 16);
    const int checkSum = ~sum & 0xFF;
    return cmdStr + QStringLiteral("%1").arg(checkSum, 2, 16, QLatin1Char('0'));
}

QByteArray cmdStrToByte(const QString &cmdStr)
{
    const QString digits = QString(cmdStr).remove(QLatin1Char(' '));
    QByteArray bytes;
    if (digits.isEmpty())
        return bytes;
    bytes.reserve(digits.size() / 2);
    // An odd trailing digit is never read here; it only draws the warning below.
    for (int p = 0; p + 1 < digits.size(); p += 2) {
        const QString pair = digits.mid(p, 2);
        bool ok = false;
        const ushort value = pair.toUShort(&ok, 16);
        if (!ok) {
            qWarning() << "CmdStrToByte Failed: Invalid hex value" << pair;
            return bytes;
        }
        bytes.append(char(value & 0xFF));
    }
    if (digits.size() % 2 != 0)
        qWarning() << "CmdStrToByte Error: Incomplete byte sequence!";
    return bytes;
}

} // namespace Protocol
