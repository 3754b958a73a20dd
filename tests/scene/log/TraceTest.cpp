/*
 * Sends messages through Trace and reads back what a LogCapture recorded. The list of active
 * channels is static and shared by both tests: the first expects its full contents, and the second
 * narrows it for a moment and puts it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/LogCapture.h"
#include "scene/log/Trace.h"

namespace canopy {
namespace {

TEST(TraceTest, EveryActiveChannelWritesItsTaggedLine) {
    const std::vector<std::pair<Trace::CHANNEL, std::string>> channels = {
        {Trace::CHANNEL::NORMAL, "NORMAL"},
        {Trace::CHANNEL::FIGHTING, "FIGHTING"},
        {Trace::CHANNEL::HTTP, "HTTP"},
        {Trace::CHANNEL::UI, "UI"},
        {Trace::CHANNEL::IO, "IO"},
        {Trace::CHANNEL::INTEGRATION, "INTEGRATION"},
        {Trace::CHANNEL::DYNAMIC_DATACONFIG, "DYNAMIC_DATACONFIG"},
    };
    ASSERT_EQ(Trace::ACTIVE_CHANNEL.size(), channels.size());
    for (std::size_t i = 0; i < channels.size(); ++i) {
        EXPECT_EQ(Trace::ACTIVE_CHANNEL[i], channels[i].first);  // all seven, in order
        // The numeric values must follow the order of the list, from 0 for NORMAL to 6 for
        // DYNAMIC_DATACONFIG.
        EXPECT_EQ(static_cast<int>(channels[i].first), static_cast<int>(i));
    }
    LogCapture capture;
    for (const auto& [channel, name] : channels) {
        Trace::trace("message " + name, channel);
    }
    ASSERT_EQ(capture.Lines().size(), channels.size());
    for (std::size_t i = 0; i < channels.size(); ++i) {
        EXPECT_EQ(capture.Lines()[i].message, "[" + channels[i].second + "]\tmessage " + channels[i].second);
    }
}

TEST(TraceTest, AnInactiveChannelWritesNothing) {
    const std::vector<Trace::CHANNEL> saved = Trace::ACTIVE_CHANNEL;
    Trace::ACTIVE_CHANNEL = {Trace::CHANNEL::IO};
    LogCapture capture;
    Trace::trace("dropped", Trace::CHANNEL::HTTP);
    Trace::trace("kept", Trace::CHANNEL::IO);
    // Restored before the assertions, since a failed ASSERT leaves the test at once and would keep
    // the list narrowed for later tests.
    Trace::ACTIVE_CHANNEL = saved;
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].message, "[IO]\tkept");
}

}  // namespace
}  // namespace canopy
