#ifndef FRAMEDECODER_H
#define FRAMEDECODER_H

#include <QByteArray>
#include <QString>

// What the decoder finds in the byte stream; SerialDevice turns it into signals.
class FrameSink
{
public:
    enum class Kind {
        Short,  // 0x5C, 16-bit distance
        Long,   // 0x5C, 24-bit distance (model KLVR1500)
        Wide,   // 0x55 0xAA, 16-bit big-endian distance, always millimetres
    };

    virtual ~FrameSink() = default;
    virtual void acknowledgement(const QString &cmdStr, const QString &data) = 0;
    virtual void measurement(int distance, Kind kind) = 0;
    // A frame whose checksum or trailer does not hold, as hexadecimal text.
    virtual void checkFailed(const QByteArray &frameText) = 0;
};

namespace FrameDecoder {

// Appends received bytes to the receive text as upper-case hexadecimal.
void appendHex(QByteArray &rxHex, const char *bytes, int count);

// Decodes every complete frame at the front of rxHex and consumes it, together
// with the noise before it. Headers count only at byte boundaries, a bad frame
// loses its first byte only, and what is left is at most one incomplete frame.
// Cost is linear in the text handled. Returns true when the pass ended with
// fewer than three bytes left: the moment the plot batch size is re-decided.
// rxHex must hold hexadecimal digits only, two per byte, as appendHex writes
// them: for speed nothing else is checked, and any other character is undefined
// behaviour (debug builds assert it).
bool decode(QByteArray &rxHex, bool longFrames, FrameSink &sink);

} // namespace FrameDecoder

#endif // FRAMEDECODER_H
