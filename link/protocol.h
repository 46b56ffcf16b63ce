#ifndef PROTOCOL_H
#define PROTOCOL_H

#include <QByteArray>
#include <QString>

// The checksum and command-text rules that the sensor and the tool share. A
// checksum is the 8-bit complement of the sum of every byte after the header.
namespace Protocol {

// True when the last byte of a frame given as hexadecimal text (two digits per
// byte, either case, no separators) is the checksum of the bytes between the
// header byte and itself.
bool frameCheckValid(const char *hex, int length);
bool frameCheckValid(const QString &frameText);

// The command text followed directly by its checksum in two lower-case digits.
QString appendCheckSum(QString cmdStr);

// The bytes that a command text spells; spaces are ignored.
QByteArray cmdStrToByte(const QString &cmdStr);

} // namespace Protocol

#endif // PROTOCOL_H
