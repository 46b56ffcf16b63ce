// Feeds arbitrary bytes, split into arbitrary reads, through the frame decoder.
// Besides what the sanitizers catch, it checks that the receive text never
// holds more than one incomplete frame and that the decoder always finds its
// way back: after a quiet line, a good frame is decoded.

#include "framedecoder.h"

#include <cstdint>
#include <cstdlib>

namespace {

class CountingSink : public FrameSink
{
public:
    int lastDistance = -1;
    void acknowledgement(const QString &, const QString &) override {}
    void measurement(int distance, Kind) override { lastDistance = distance; }
    void checkFailed(const QByteArray &) override {}
};

void checkInvariant(const QByteArray &rxHex)
{
    // Longest frame is 8 bytes; anything of 3 bytes or more must start with a header.
    if (rxHex.size() >= 16 || rxHex.size() % 2 != 0)
        std::abort();
    if (rxHex.size() >= 6 && !rxHex.startsWith("5A") && !rxHex.startsWith("5C") && !rxHex.startsWith("55AA"))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool longFrames = data[0] & 1;
    const int splitSeed = data[0] >> 1;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const int total = int(size - 1);

    QByteArray rxHex;
    CountingSink sink;
    int pos = 0;
    int step = 0;
    while (pos < total) {
        const int n = qMin(total - pos, 1 + (splitSeed * 7 + step * 13) % 23);
        FrameDecoder::appendHex(rxHex, bytes + pos, n);
        FrameDecoder::decode(rxHex, longFrames, sink);
        checkInvariant(rxHex);
        pos += n;
        ++step;
    }

    // Seven quiet bytes complete or break whatever frame was pending.
    static const char quiet[7] = {};
    FrameDecoder::appendHex(rxHex, quiet, sizeof quiet);
    FrameDecoder::decode(rxHex, longFrames, sink);
    checkInvariant(rxHex);

    static const char shortFrame[] = { '\x5C', '\xD2', '\x04', '\x29' };
    static const char longFrame[] = { '\x5C', '\x45', '\x23', '\x01', '\x96' };
    sink.lastDistance = -1;
    if (longFrames)
        FrameDecoder::appendHex(rxHex, longFrame, sizeof longFrame);
    else
        FrameDecoder::appendHex(rxHex, shortFrame, sizeof shortFrame);
    FrameDecoder::decode(rxHex, longFrames, sink);
    if (sink.lastDistance != (longFrames ? 74565 : 1234) || !rxHex.isEmpty())
        std::abort();
    return 0;
}
