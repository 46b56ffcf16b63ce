#ifndef SENSORCOMMANDS_H
#define SENSORCOMMANDS_H

#include <QString>

// Command texts for the sensor's setting commands and the log messages of its
// acknowledgements. The link appends the checksum and turns the text into bytes.
namespace SensorCommands {

// "5A 06 02 " followed by baudRate / 100 as two little-endian bytes, each in
// upper-case digits with a trailing space; a baud rate outside the sensor's
// table appends nothing.
QString baudRateCommand(int baudRate);

// "5A 0B 02 " followed by the low and the high byte of valueSent in lower-case
// digits, separated by one space, with no trailing space.
QString rateCommand(int valueSent);

// The information-log message for an acknowledgement code, or an empty text
// for a code that acknowledges no command of ours.
QString acknowledgementMessage(const QString &cmdStr, bool chinese);

} // namespace SensorCommands

#endif // SENSORCOMMANDS_H
