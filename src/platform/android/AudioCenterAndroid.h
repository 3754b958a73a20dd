#pragma once
// Our stand-in for the native Android sound plug-in "com.mervo.androidkeltsoundfix.AudioCenterAndroid"
// (a sound pool): constructed with (the number of sounds that may play at once, the activity), it
// answers "loadSound"(file name) with a sound id (-1 when the file cannot be had), "playSound"(id,
// volume) and "unloadSound"(id). Sounds come from the packaged "sound/" folder by the file's base
// name, in whatever format it is packaged ("Click1.mp3" plays sound/Click1), and play on the
// platform audio layer. When every stream is busy, the one started longest ago gives way.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/android/AndroidJava.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"

namespace canopy {

class AudioCenterAndroid final : public JavaInstance {
public:
    static constexpr const char* kClassName = "com.mervo.androidkeltsoundfix.AudioCenterAndroid";

    explicit AudioCenterAndroid(int maxStreams);

    [[nodiscard]] std::string className() const override { return kClassName; }
    JavaValue Call(std::string_view method, const std::vector<JavaValue>& args) override;

    // The calls received, as "loadSound(Click1.mp3) -> 1", "playSound(1, 1)", "unloadSound(1)".
    [[nodiscard]] const std::vector<std::string>& calls() const { return calls_; }
    [[nodiscard]] int maxStreams() const { return static_cast<int>(streams_.size()); }
    // The plug-in object made last (tests look at what it was asked); nullptr before the first.
    [[nodiscard]] static std::shared_ptr<AudioCenterAndroid> Latest();

    // The class definition registered under kClassName.
    static std::shared_ptr<JavaClassDef> Definition();

private:
    int LoadSound(const std::string& fileName);
    void PlaySound(int id, float volume);

    std::map<int, std::shared_ptr<AudioClip>> sounds_;
    std::vector<std::unique_ptr<AudioVoice>> streams_;
    std::vector<std::uint64_t> started_;  // when each stream last started, by the count below
    std::uint64_t starts_ = 0;
    int nextId_ = 1;
    std::vector<std::string> calls_;
};

}  // namespace canopy
