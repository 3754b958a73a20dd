// libFuzzer target for the response stream reader. The first two input bytes seed the cuts, the rest
// is the stream. The stream is fed once in one piece and once in reads of random sizes; both feeds
// must report the same packets in the same order, end in the same state (failed or not, the same
// held bytes), and never hold more than one bounded packet. Every delivered message lies inside the
// bytes fed, and a failed stream stays failed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/FrameReader.h"

namespace {

constexpr std::int32_t kBound = 4096;

struct Event {
    std::uint8_t flag;
    std::int32_t lens, headCode, status, messageLen;
    std::vector<std::uint8_t> message;
    bool operator==(const Event&) const = default;
};

struct Recorder : canopy::FrameSink {
    std::vector<Event> events;
    std::size_t delivered = 0;
    void OnFrame(const canopy::ResponseFrame& f) {
        if (f.messageLen < 0 || (f.flag == 1 && f.message == nullptr))
            std::abort();
        Event e{f.flag, f.lens, f.headCode, f.status, f.messageLen, {}};
        if (f.flag == 1) {
            // Copying touches every message byte, so ASan sees any read past the data.
            e.message.assign(f.message, f.message + f.messageLen);
            delivered += 17 + static_cast<std::size_t>(f.messageLen);
        } else {
            delivered += 17;
        }
        events.push_back(std::move(e));
    }
};

void Check(bool holds) {
    if (!holds)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    std::uint32_t seed = (std::uint32_t{data[0]} << 8 | data[1]) * 2654435761u + 1;
    const std::uint8_t* stream = data + 2;
    const std::size_t length = size - 2;

    canopy::FrameReader whole(kBound);
    Recorder once;
    const bool wholeOk = whole.Feed(stream, length, once);
    Check(once.delivered <= length);

    canopy::FrameReader reader(kBound);
    Recorder cut;
    bool failed = false;
    for (std::size_t at = 0; at < length;) {
        // Mostly short reads, now and then a long one, so packets are cut everywhere.
        seed = seed * 1103515245u + 12345u;
        const std::size_t span = (seed >> 16) % 8 == 0 ? 256 : 24;
        const std::size_t n = std::min<std::size_t>(1 + (seed >> 8) % span, length - at);
        const bool ok = reader.Feed(stream + at, n, cut);
        Check(!(failed && ok));
        failed = failed || !ok;
        Check(reader.sources().size() <= static_cast<std::size_t>(kBound) + 17);
        at += n;
    }
    Check(cut.events == once.events);
    Check(failed == !wholeOk);
    Check(reader.sources() == whole.sources());
    Check(reader.isWait() == whole.isWait() && reader.waitLen() == whole.waitLen());
    return 0;
}
