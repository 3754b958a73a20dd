// libFuzzer target for the response stream reader. The first input byte picks the read size, the rest
// is the stream, fed in reads of that size. Checks that hold for any stream: every delivered packet
// lies inside the bytes fed, the held bytes never exceed one bounded packet plus one read, and a
// failed stream stays failed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "net/FrameReader.h"

namespace {

struct Checker : canopy::FrameSink {
    std::size_t delivered = 0;
    void OnFrame(const canopy::ResponseFrame& f) override {
        if (f.messageLen < 0 || (f.flag == 1 && f.message == nullptr))
            std::abort();
        if (f.flag == 1) {
            // Touch every message byte so ASan sees any read past the data.
            volatile std::uint8_t sum = 0;
            for (std::int32_t i = 0; i < f.messageLen; ++i)
                sum = static_cast<std::uint8_t>(sum + f.message[i]);
            (void)sum;
            delivered += 17 + static_cast<std::size_t>(f.messageLen);
        } else {
            delivered += 17;
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::size_t piece = 1 + data[0] % 64;
    const std::uint8_t* stream = data + 1;
    const std::size_t length = size - 1;
    // A small bound keeps the fuzzer able to finish packets it declares.
    canopy::FrameReader reader(4096);
    Checker sink;
    bool failed = false;
    for (std::size_t at = 0; at < length; at += piece) {
        const std::size_t n = piece < length - at ? piece : length - at;
        const bool ok = reader.Feed(stream + at, n, sink);
        if (failed && ok)
            std::abort();
        failed = failed || !ok;
        if (reader.sources().size() > 4096 + 17 + 64)
            std::abort();
    }
    if (sink.delivered > length)
        std::abort();
    return 0;
}
