/*
 * Feeds hand-built response packets to FrameReader in chosen pieces and checks what reaches the
 * sink and what stays held. A packet has 17 fixed bytes, with the flag first, lens in bytes 1 to 4
 * and messageLen in bytes 13 to 16, and then the message. Recorder collects the callbacks made
 * during Feed, while waitLen, sources, isWait and failed show the state carried over to the next
 * Feed. Reads must be fed in stream order, because held bytes are joined to the front of the next
 * read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/FrameReader.h"
#include "testing/LocalServer.h"

namespace canopy {
namespace {

using testing::Bytes;
using testing::Concat;
using testing::Response;
using testing::WithLens;

// Turns the callbacks into plain lists, so that a test can compare a whole run with one expected
// value and order counts as well as content.
struct Recorder : FrameSink {
    std::vector<std::string> frames;  // "code:message"
    std::vector<std::int32_t> headers;
    std::vector<std::int32_t> splits;  // the lens of each packet held cut
    void OnHeader(std::int32_t lens) { headers.push_back(lens); }
    void OnSplit(std::int32_t lens, std::size_t, std::size_t, std::size_t) { splits.push_back(lens); }
    void OnFrame(const ResponseFrame& f) {
        // Packets with another flag are left out of frames, yet their lens still shows up in
        // headers.
        if (f.flag != 1)
            return;
        // The message is counted, not terminated, so its length is passed along. A null pointer
        // becomes "-", which keeps it apart from an empty message: code 49 without content must
        // read "49:".
        std::string m = f.message ? std::string(reinterpret_cast<const char*>(f.message),
                                                static_cast<std::size_t>(f.messageLen))
                                  : "-";
        frames.push_back(std::to_string(f.headCode) + ":" + m);
    }
};

// Copies the half-open range from..to, so Slice(p, 0, 4) is the first four bytes. The iterators
// are unchecked: callers must keep from <= to <= b.size().
Bytes Slice(const Bytes& b, std::size_t from, std::size_t to) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(to));
}

TEST(FrameReader, ShortReadsAreHeldWithWaitLenMinusOneUntilFiveBytesThenParsingResumes) {
    const Bytes p = Response(7, "abc");
    FrameReader reader;
    Recorder sink;
    ASSERT_TRUE(reader.Feed(p.data(), 1, sink));
    // -1 means that bytes are held but lens is not known yet, which needs the flag and four more
    // bytes.
    EXPECT_EQ(reader.waitLen(), -1);
    ASSERT_TRUE(reader.Feed(p.data() + 1, 3, sink));
    EXPECT_EQ(reader.waitLen(), -1);
    // Both short reads, 1 and 3 bytes, must have been joined in order.
    EXPECT_EQ(reader.sources(), Slice(p, 0, 4));
    ASSERT_TRUE(reader.Feed(p.data() + 4, 4, sink));  // 8 bytes known: lens read, packet still cut
    // lens counts the bytes after the flag: 16 fixed ones plus 3 for "abc" make 19, while the
    // packet itself takes 20.
    EXPECT_EQ(reader.waitLen(), 19);
    EXPECT_TRUE(sink.frames.empty());
    ASSERT_TRUE(reader.Feed(p.data() + 8, p.size() - 8, sink));
    EXPECT_EQ(sink.frames, (std::vector<std::string>{"7:abc"}));
    EXPECT_FALSE(reader.isWait());
    // With nothing held, waitLen is 0 and not -1, so the two states can be told apart.
    EXPECT_EQ(reader.waitLen(), 0);

    // Five bytes already hold the length, whether they came at once or joined.
    ASSERT_EQ(sink.headers.size(), 1u);
    for (const std::size_t first : {std::size_t{5}, std::size_t{1}}) {
        SCOPED_TRACE(first);
        FrameReader exact;
        Recorder cut;
        ASSERT_TRUE(exact.Feed(p.data(), first, cut));
        // A first read of 1 leaves 4 bytes to feed; after a first read of 5 there is nothing left
        // to add.
        if (first < 5) {
            ASSERT_TRUE(exact.Feed(p.data() + first, 5 - first, cut));
        }
        EXPECT_EQ(exact.waitLen(), 19);
        // Exactly one entry, 19, is expected. The hold after a single byte adds none, since there
        // was no lens to report.
        EXPECT_EQ(cut.splits, sink.headers) << "the lens read from the bytes held";
    }
}

// One read can finish a packet and start another. The first takes 17 + 5 = 22 bytes; the ten after
// it include the second packet's lens but stop short of its messageLen at byte 13.
TEST(FrameReader, PacketPlusTenBytesOfTheNextHoldsExactlyThoseBytes) {
    const Bytes a = Response(1, "first");
    const Bytes b = Response(2, "second packet");
    const Bytes read1 = Concat({a, Slice(b, 0, 10)});
    FrameReader reader;
    Recorder sink;
    ASSERT_TRUE(reader.Feed(read1.data(), read1.size(), sink));
    EXPECT_EQ(sink.frames, (std::vector<std::string>{"1:first"}));
    EXPECT_TRUE(reader.isWait());
    EXPECT_EQ(reader.sources(), Slice(b, 0, 10));
    EXPECT_EQ(reader.waitLen(), 16 + 13) << "the second packet's lens";
    // The second packet is 17 + 13 = 30 bytes long, so 20 are still to come.
    ASSERT_TRUE(reader.Feed(b.data() + 10, b.size() - 10, sink));
    EXPECT_EQ(sink.frames, (std::vector<std::string>{"1:first", "2:second packet"}));
    EXPECT_TRUE(reader.sources().empty());
}

// The end of a packet cannot be taken from lens alone, because 17 + messageLen bytes must be there
// too. With lens 3 on "hello" the message still ends at byte 22, so 21 bytes have to wait.
TEST(FrameReader, CompletenessNeedsTheWholeHeaderAndMessageNotJustLens) {
    struct Case {
        const char* name;
        Bytes packet;
    };
    const std::vector<Case> cases = {
        // The heartbeat reply counts the bytes after the flag: lens 16 for 17 bytes.
        {"heartbeat lens one short", WithLens(Response(49, ""), 16)},
        {"lens equal to the whole packet", WithLens(Response(5, "xy"), 19)},
        {"lens far below the header", WithLens(Response(5, "hello"), 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameReader reader;
        Recorder sink;
        // Holding back one byte tests the exact boundary: for "xy" 18 of 19 bytes arrive, and the
        // single byte fed next must release the packet.
        ASSERT_TRUE(reader.Feed(c.packet.data(), c.packet.size() - 1, sink));
        EXPECT_TRUE(sink.frames.empty()) << "never reads past the bytes it has";
        EXPECT_TRUE(reader.isWait());
        ASSERT_TRUE(reader.Feed(c.packet.data() + c.packet.size() - 1, 1, sink));
        EXPECT_EQ(sink.frames.size(), 1u);
    }
}

TEST(FrameReader, FlagZeroDeliversNothingAndTheNextPacketIsReadFromItsOffset17) {
    const Bytes read = Concat({Response(9, "", 0, 0), Response(10, "ok"), Response(11, "three")});
    FrameReader reader;
    Recorder sink;
    ASSERT_TRUE(reader.Feed(read.data(), read.size(), sink));
    EXPECT_EQ(sink.frames, (std::vector<std::string>{"10:ok", "11:three"}));
    // The flag-0 packet is counted here with its lens of 16, although it adds no frame. The others
    // give 16 + 2 and 16 + 5.
    EXPECT_EQ(sink.headers, (std::vector<std::int32_t>{16, 18, 21}));
    EXPECT_TRUE(reader.sources().empty());
}

TEST(FrameReader, MalformedLengthsFailTheStreamAndHoldNothing) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes negativeMessage = Response(3, "abc");
    // Byte 13 is the most significant byte of messageLen, so 0xFF sets the sign bit.
    negativeMessage[13] = 0xFF;  // messageLen becomes negative
    const std::vector<Case> cases = {
        {"negative lens", WithLens(Response(3, "abc"), -5)},
        {"lens above the bound", WithLens(Response(3, "abc"), FrameReader::kDefaultMaxPacket + 1)},
        {"negative messageLen", negativeMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameReader reader;
        // A bad lens can be judged after 5 bytes, but messageLen ends at byte 16 and needs all 17.
        Recorder sink;
        // Only the first 5 or 17 bytes arrive: the bound is applied before anything is waited for.
        const std::size_t cut = std::string(c.name) == "negative messageLen" ? 17 : 5;
        EXPECT_FALSE(reader.Feed(c.bytes.data(), cut, sink));
        EXPECT_TRUE(reader.failed());
        EXPECT_FALSE(reader.error().empty());
        EXPECT_TRUE(reader.sources().empty());
        // Failure is permanent for a reader: the same bytes, now offered in full, are refused
        // again.
        EXPECT_FALSE(reader.Feed(c.bytes.data(), c.bytes.size(), sink))
            << "a failed stream takes no more input";
        EXPECT_TRUE(sink.frames.empty());
    }
}

// The uncut feed is the reference, and it is itself checked against a written list first, so that
// two equally wrong runs cannot pass.
TEST(FrameReader, EveryWayOfCuttingAStreamDeliversTheSamePackets) {
    // The third packet's lens reaches 19 bytes into the packets after it: it is complete only once
    // those bytes are there, and they still belong to the packets that follow.
    const Bytes stream = Concat({Response(1, "alpha"), Response(2, "", 0, 0),
                                 WithLens(Response(4, "long"), 40), Response(49, ""), Response(3, "gamma!")});
    Recorder whole;
    FrameReader once;
    ASSERT_TRUE(once.Feed(stream.data(), stream.size(), whole));
    ASSERT_EQ(whole.frames, (std::vector<std::string>{"1:alpha", "4:long", "49:", "3:gamma!"}));
    // Each value in cuts is an absolute offset into the stream, in rising order, and the bytes
    // after the last cut go in as a final read. For the 100-byte stream, cuts 40 and 80 give reads
    // of 40, 40 and 20.
    auto feedInCuts = [&](const std::vector<std::size_t>& cuts) {
        FrameReader reader;
        Recorder sink;
        std::size_t at = 0;
        for (std::size_t cut : cuts) {
            // EXPECT is used because gtest's ASSERT macros return without a value, which a lambda
            // returning the frames cannot do.
            EXPECT_TRUE(reader.Feed(stream.data() + at, cut - at, sink));
            at = cut;
        }
        EXPECT_TRUE(reader.Feed(stream.data() + at, stream.size() - at, sink));
        EXPECT_FALSE(reader.isWait());
        EXPECT_TRUE(reader.sources().empty());
        return sink.frames;
    };
    for (std::size_t piece = 1; piece <= stream.size(); ++piece) {
        std::vector<std::size_t> cuts;
        // Stopping below stream.size() leaves at least one byte for the final read. A piece as
        // long as the stream gives no cuts and thus one read.
        for (std::size_t at = piece; at < stream.size(); at += piece) cuts.push_back(at);
        EXPECT_EQ(feedInCuts(cuts), whole.frames) << "pieces of " << piece;
    }
    // One cut anywhere, as when the first bytes of a response arrive and the rest follows a pause.
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        EXPECT_EQ(feedInCuts({cut}), whole.frames) << "cut after byte " << cut;
    }
}

}  // namespace
}  // namespace canopy
