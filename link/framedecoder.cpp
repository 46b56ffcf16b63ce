/*
 * Turns received bytes into hexadecimal text and scans that text for frames, reporting each one to
 * a FrameSink. decode walks byte positions from the front. It jumps to the next header and stops
 * if the frame there is incomplete. Otherwise it reports a checked frame and steps past it, or
 * reports a failed check and moves one byte on. Only the bytes before the final position are
 * removed, so an incomplete frame stays for the next read.
 */
#include "framedecoder.h"

#include "protocol.h"

namespace FrameDecoder {

namespace {

constexpr int AckHeader = 0x5A;
constexpr int MeasureHeader = 0x5C;
constexpr int WideHeader0 = 0x55;
constexpr int WideHeader1 = 0xAA;
constexpr int WideTrailer = 0xFA;
constexpr int BaudRateAck = 0x86;
constexpr int OutputRateAck = 0x8B;
constexpr int AckLength = 6;
constexpr int ShortLength = 4;
constexpr int LongLength = 5;
constexpr int WideLength = 8;

constexpr char upperDigits[] = "0123456789ABCDEF";

// Any character but a digit would read as -1 and make the shift undefined;
// decode's contract rules it out, and debug builds check it.
inline int byteAt(const char *hex, int index)
{
    const int high = Protocol::hexDigit(hex[2 * index]);
    const int low = Protocol::hexDigit(hex[2 * index + 1]);
    Q_ASSERT_X(high >= 0 && low >= 0, "FrameDecoder::decode", "the receive text holds a character that is no hex digit");
    return (high << 4) | low;
}

inline bool isHeaderAt(const char *hex, int index, int byteCount)
{
    const int b = byteAt(hex, index);
    if (b == AckHeader || b == MeasureHeader)
        return true;
    return b == WideHeader0 && index + 1 < byteCount && byteAt(hex, index + 1) == WideHeader1;
}

} // namespace

void appendHex(QByteArray &rxHex, const char *bytes, int count)
{
    const int start = rxHex.size();
    rxHex.resize(start + 2 * count);
    char *out = rxHex.data() + start;
    for (int i = 0; i < count; ++i) {
        const uchar b = uchar(bytes[i]);
        out[2 * i] = upperDigits[b >> 4];
        out[2 * i + 1] = upperDigits[b & 0x0F];
    }
}

bool decode(QByteArray &rxHex, bool longFrames, FrameSink &sink)
{
    const char *hex = rxHex.constData();
    const int byteCount = rxHex.size() / 2;
    const int measureLength = longFrames ? LongLength : ShortLength;
    int pos = 0;
    bool batchSizeDue = false;

    for (;;) {
        // Fewer than three bytes cannot hold a frame, so the pass stops here and reports that it
        // ended nearly empty.
        if (byteCount - pos < 3) {
            batchSizeDue = true;
            break;
        }
        int header = pos;
        while (header < byteCount && !isHeaderAt(hex, header, byteCount))
            ++header;
        if (header == byteCount) {
            // A lone 0x55 at the end may be the first half of a header still on the line.
            pos = byteAt(hex, byteCount - 1) == WideHeader0 ? byteCount - 1 : byteCount;
            break;
        }
        pos = header;
        const int available = byteCount - pos;
        // No frame is shorter than four bytes, so a header with fewer bytes from it on is kept for
        // the next read.
        if (available < 4)
            break;

        const char *frame = hex + 2 * pos;
        const int kind = byteAt(hex, pos);
        if (kind == AckHeader) {
            const int command = byteAt(hex, pos + 1);
            // A 0x5A that is not followed by one of the two known reply commands is treated as
            // noise and skipped without a report.
            if (command != BaudRateAck && command != OutputRateAck) {
                ++pos;
                continue;
            }
            if (available < AckLength)
                break;
            if (Protocol::frameCheckValid(frame, 2 * AckLength)) {
                // The command byte (digits 2 and 3) and bytes three and four, counting from zero
                // (digits 6 to 9), go to the sink as text.
                sink.acknowledgement(QString::fromLatin1(frame + 2, 2), QString::fromLatin1(frame + 6, 4));
                pos += AckLength;
            } else {
                // A corrupted reply must not report a setting as done.
                sink.checkFailed(QByteArray(frame, 2 * AckLength));
                ++pos;
            }
        } else if (kind == MeasureHeader) {
            if (available < measureLength)
                break;
            if (!Protocol::frameCheckValid(frame, 2 * measureLength)) {
                sink.checkFailed(QByteArray(frame, 2 * measureLength));
                ++pos;
                continue;
            }
            // The distance is little-endian: for the short frame 5C D2 04 29 it is 0xD2 | 0x04 <<
            // 8 = 1234, and the long frame 5C 45 23 01 96 gives 0x012345 = 74565.
            int distance = byteAt(hex, pos + 1) | (byteAt(hex, pos + 2) << 8);
            if (longFrames)
                distance |= byteAt(hex, pos + 3) << 16;
            sink.measurement(distance, longFrames ? FrameSink::Kind::Long : FrameSink::Kind::Short);
            pos += measureLength;
        } else {
            if (available < WideLength)
                break;
            // Wide frames carry no checksum, so only the 0xFA trailer in the eighth byte is
            // checked.
            if (byteAt(hex, pos + 7) != WideTrailer) {
                sink.checkFailed(QByteArray(frame, 2 * WideLength));
                ++pos;
                continue;
            }
            // The distance is big-endian, taken from the fifth and sixth bytes.
            sink.measurement((byteAt(hex, pos + 4) << 8) | byteAt(hex, pos + 5), FrameSink::Kind::Wide);
            pos += WideLength;
        }
    }

    // Two digits are removed per consumed byte, so the text keeps its even length.
    rxHex.remove(0, 2 * pos);
    return batchSizeDue;
}

} // namespace FrameDecoder
