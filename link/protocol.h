#ifndef PROTOCOL_H
#define PROTOCOL_H

#include <QByteArray>
#include <QString>

// The checksum and command-text rules that the sensor and the tool share. A
// checksum is the 8-bit complement of the sum of every byte after the header.
namespace Protocol {

namespace detail {
struct HexDigitTable
{
    signed char value[256];
    constexpr HexDigitTable() : value()
    {
        for (int i = 0; i < 256; ++i)
            value[i] = -1;
        for (int i = 0; i < 10; ++i)
            value['0' + i] = char(i);
        for (int i = 0; i < 6; ++i) {
            value['A' + i] = char(10 + i);
            value['a' + i] = char(10 + i);
        }
    }
};
inline constexpr HexDigitTable hexDigitTable;
} // namespace detail

// The value of one hexadecimal digit of either case, or -1 for any other
// character. A table lookup: the frame decoder reads two digits per byte.
inline int hexDigit(char c)
{
    return detail::hexDigitTable.value[uchar(c)];
}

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
