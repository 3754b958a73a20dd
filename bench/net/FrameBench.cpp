// Response-stream reassembly against two baselines measured in the same run: memcpy of the same
// bytes (the floor) and joining held bytes by copying into a new array per read (the earlier way).
// Two streams: 64-byte packets arriving in 1,460-byte reads, and one 2 MiB packet in 1,460-byte reads.
// After the run the ratios are printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "net/FrameReader.h"
#include "platform/log/Debug.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kRead = 1460;

void PutInt(Bytes& out, std::int32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> s));
}

Bytes Packet(std::size_t total) {
    const auto m = static_cast<std::int32_t>(total - 17);
    Bytes p{1};
    PutInt(p, 16 + m);
    PutInt(p, 2);
    PutInt(p, 0);
    PutInt(p, m);
    p.resize(total, 'x');
    return p;
}

const Bytes& SmallStream() {
    static const Bytes s = [] {
        Bytes out;
        const Bytes p = Packet(64);
        for (int i = 0; i < 16384; ++i) out.insert(out.end(), p.begin(), p.end());  // 1 MiB
        return out;
    }();
    return s;
}

const Bytes& LargeStream() {
    static const Bytes s = Packet(std::size_t{2} * 1024 * 1024);
    return s;
}

struct CountSink : canopy::FrameSink {
    std::size_t frames = 0;
    void OnFrame(const canopy::ResponseFrame&) { ++frames; }
};

// The earlier reassembly: a held partial packet is joined with each read into a new array, and the
// parse walks the joined copy.
class JoinByCopy {
public:
    std::size_t frames = 0;
    void Feed(const std::uint8_t* data, std::size_t k) {
        Bytes chunk(data, data + k);
        if (waiting_) {
            Bytes joined(held_.size() + chunk.size());
            std::memcpy(joined.data(), held_.data(), held_.size());
            std::memcpy(joined.data() + held_.size(), chunk.data(), chunk.size());
            held_ = std::move(joined);
            const std::size_t needed = waitLen_ < 0 ? 5 : static_cast<std::size_t>(waitLen_);
            if (held_.size() >= needed) {
                Bytes copy = held_;
                held_.clear();
                Parse(copy);
            }
        } else {
            held_.clear();
            Parse(chunk);
        }
    }

private:
    void Parse(const Bytes& b) {
        std::size_t pos = 0;
        while (pos < b.size()) {
            const std::size_t left = b.size() - pos;
            if (left < 5)
                return Hold(b, pos, -1);
            const std::int32_t lens = canopy::FrameReader::ReadInt(&b[pos + 1]);
            const std::int32_t need = std::max(lens, 17);
            if (static_cast<std::size_t>(need) > left)
                return Hold(b, pos, need);
            const std::int32_t m = canopy::FrameReader::ReadInt(&b[pos + 13]);
            if (left < 17 + static_cast<std::size_t>(m))
                return Hold(b, pos, 17 + m);
            Bytes message(b.begin() + static_cast<std::ptrdiff_t>(pos + 17),
                          b.begin() + static_cast<std::ptrdiff_t>(pos + 17 + static_cast<std::size_t>(m)));
            benchmark::DoNotOptimize(message.data());
            ++frames;
            pos += 17 + static_cast<std::size_t>(m);
        }
        waiting_ = false;
    }
    void Hold(const Bytes& b, std::size_t pos, std::int32_t waitLen) {
        waiting_ = true;
        waitLen_ = waitLen;
        if (held_.empty())
            held_.assign(b.begin() + static_cast<std::ptrdiff_t>(pos), b.end());
    }
    Bytes held_;
    bool waiting_ = false;
    std::int32_t waitLen_ = 0;
};

template <class Feed>
void InReads(const Bytes& stream, Feed&& feed) {
    for (std::size_t at = 0; at < stream.size(); at += kRead) {
        feed(stream.data() + at, std::min(kRead, stream.size() - at));
    }
}

void Memcpy(benchmark::State& state, const Bytes& stream) {
    Bytes dst(stream.size());
    for (auto _ : state) {
        InReads(stream, [&](const std::uint8_t* d, std::size_t n) {
            std::memcpy(dst.data() + (d - stream.data()), d, n);
        });
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}

void Reader(benchmark::State& state, const Bytes& stream) {
    // One reader for the run, as a connection keeps one for its whole stream.
    canopy::FrameReader reader;
    for (auto _ : state) {
        CountSink sink;
        InReads(stream, [&](const std::uint8_t* d, std::size_t n) { reader.Feed(d, n, sink); });
        benchmark::DoNotOptimize(sink.frames);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}

void Join(benchmark::State& state, const Bytes& stream) {
    for (auto _ : state) {
        JoinByCopy join;
        InReads(stream, [&](const std::uint8_t* d, std::size_t n) { join.Feed(d, n); });
        benchmark::DoNotOptimize(join.frames);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}

}  // namespace

BENCHMARK_CAPTURE(Memcpy, small_packets, SmallStream());
BENCHMARK_CAPTURE(Reader, small_packets, SmallStream());
BENCHMARK_CAPTURE(Join, small_packets, SmallStream());
BENCHMARK_CAPTURE(Memcpy, one_2MiB_packet, LargeStream());
BENCHMARK_CAPTURE(Reader, one_2MiB_packet, LargeStream());
BENCHMARK_CAPTURE(Join, one_2MiB_packet, LargeStream());

int main(int argc, char** argv) {
    canopy::Debug::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    // Processor time, not wall time: every measure here is one thread's work, and processor time is
    // what stays comparable on a shared machine.
    canopy::bench::RatioReporter reporter(canopy::bench::RatioReporter::Clock::Cpu);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* stream : {"small_packets", "one_2MiB_packet"}) {
        const std::string s(stream);
        const double readerToCopy = reporter.Ratio("Reader/" + s, "Memcpy/" + s);
        if (readerToCopy > 0) {
            std::printf("%s: reader / memcpy = %.2fx, join-by-copy / reader = %.1fx\n", stream, readerToCopy,
                        reporter.Ratio("Join/" + s, "Reader/" + s));
        }
    }
    benchmark::Shutdown();
    return 0;
}
