#ifndef DECIMALDIGITS_H
#define DECIMALDIGITS_H

#include <QLatin1String>

#include <charconv>

// The decimal digits of a number, written without an allocation, so that a
// text built around them with QStringBuilder costs a single one.
class DecimalDigits
{
public:
    explicit DecimalDigits(int value)
        : m_size(int(std::to_chars(m_digits, m_digits + sizeof m_digits, value).ptr - m_digits))
    {
    }
    QLatin1String text() const { return QLatin1String(m_digits, m_size); }

private:
    char m_digits[12];
    int m_size;
};

#endif // DECIMALDIGITS_H
