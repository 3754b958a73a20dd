// libFuzzer target for the chat connection's packet path: the response stream reader in the chat
// connection's bound, each flag-1 packet made into a response (its data the packet's message, its
// message the status in decimal) and handed to a dispatcher with small queue bounds, drained a
// fixed step at a time (one route has a handler). The queue never passes its bounds, a refused
// response stops the read (as the connection closes on one), each step takes at least one response
// from a queue that has some and at most its share, the queue drains to nothing, and an end of the
// stream is a cut packet exactly when bytes of one are held.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/ClientResponse.h"
#include "net/CustomSocket.h"
#include "net/FrameReader.h"
#include "net/SocketEventHandle.h"

namespace {

constexpr std::int32_t kBound = 2048;
constexpr canopy::ResponseLimits kLimits{6, 600, 2, 100};

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

struct ChatSink : canopy::FrameSink {
    canopy::SocketEventHandle* handle = nullptr;
    bool full = false;
    std::size_t handed = 0;
    void OnFrame(const canopy::ResponseFrame& f) {
        if (f.flag != 1 || full) {
            return;
        }
        canopy::ClientResponse response;
        response.headCode = f.headCode;
        response.message = std::to_string(f.status);
        response.bytes.assign(f.message, f.message + f.messageLen);
        if (handle->addResponse(std::move(response))) {
            ++handed;
        } else {
            full = true;
        }
        Check(handle->queuedResponses() <= kLimits.maxQueued);
        Check(handle->queuedBytes() <= kLimits.maxQueuedBytes);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A close response closes this connection, which never connects.
    static canopy::CustomSocket closed;
    canopy::SocketEventHandle handle;
    handle.limits = kLimits;
    handle.connection = &closed;
    std::size_t heard = 0;
    handle.otherUserJointRoomCallBack += canopy::Callback<const canopy::ClientResponse&>::FromLambda(
        [&](const canopy::ClientResponse& r) { heard += r.bytes.size(); });

    canopy::FrameReader reader(kBound);
    ChatSink sink;
    sink.handle = &handle;
    // Reads of 1 to 64 bytes, their sizes from the data itself; a step after each read.
    for (std::size_t at = 0; at < size && !sink.full;) {
        const std::size_t n = std::min<std::size_t>(1 + data[at] % 64, size - at);
        if (!reader.Feed(data + at, n, sink)) {
            break;
        }
        at += n;
        const std::size_t before = handle.queuedResponses();
        handle.FixedUpdate();
        const std::size_t after = handle.queuedResponses();
        Check(before == 0 || after < before);
        Check(before - after <= kLimits.perStep);
    }
    while (handle.queuedResponses() > 0) {
        handle.FixedUpdate();
    }
    Check(handle.queuedBytes() == 0);
    Check(heard <= size);
    if (!reader.failed()) {
        Check(reader.CutShort().empty() == reader.sources().empty());
    }
    return 0;
}
