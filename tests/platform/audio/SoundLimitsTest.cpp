// A sound unpacks to at most ten minutes of samples, however small its file: past that it is
// refused with the reason, before the samples can take the memory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Synth.h"
#include "platform/audio/AudioClip.h"

namespace canopy {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> OggOf(float seconds, int rate) {
    const fs::path file = fs::temp_directory_path() / ("canopy-long-" + std::to_string(::getpid()) + ".ogg");
    const std::vector<float> silence(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 0.0f);
    EXPECT_TRUE(soundgen::WriteOggVorbis(file.string(), silence, rate, -0.1f));
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(file);
    return bytes;
}

TEST(SoundLimitsTest, AnOggPastTenMinutesIsRefusedAndOneWithinIsKept) {
    const auto long_ = OggOf(601, 8000);
    ASSERT_LT(long_.size(), 200000u) << "a small file";
    std::string why;
    EXPECT_EQ(AudioClip::Decode("long", long_, &why), nullptr);
    EXPECT_EQ(why, "longer than 600 s");

    const auto kept = AudioClip::Decode("short", OggOf(2, 8000), &why);
    ASSERT_NE(kept, nullptr) << why;
    EXPECT_EQ(kept->frequency(), 8000);
    EXPECT_NEAR(kept->length(), 2.0f, 0.05f);
}

}  // namespace
}  // namespace canopy
