/*
 * Plays packaged sounds on request from calls that arrive by method name, and keeps a text record
 * of them. Call sorts the calls: loadSound stores a clip in sounds_ under a new id, and playSound
 * and unloadSound look that id up. The voices are made once in the constructor, and streams_ and
 * started_ run in parallel, one entry per voice. Latest returns the object last made through the
 * class definition while something still owns it.
 */
#include "platform/android/AudioCenterAndroid.h"

#include "platform/log/Debug.h"

namespace canopy {
namespace {

std::weak_ptr<AudioCenterAndroid>& LatestSlot() {
    // process-lifetime: a weak reference to the latest centre; it empties itself when that centre goes
    static std::weak_ptr<AudioCenterAndroid> latest;
    return latest;
}

class AudioCenterClass final : public JavaClassDef {
public:
    std::shared_ptr<JavaInstance> Construct(const std::vector<JavaValue>& args) override {
        const int streams = JavaArg<int>(args, 0, "AudioCenterAndroid(int, Activity)");
        const auto& activity =
            JavaArg<std::shared_ptr<JavaInstance>>(args, 1, "AudioCenterAndroid(int, Activity)");
        if (streams < 1 || !activity) {
            throw AndroidJavaException(
                "java.lang.IllegalArgumentException: AudioCenterAndroid needs streams and an activity");
        }
        auto center = std::make_shared<AudioCenterAndroid>(streams);
        LatestSlot() = center;
        return center;
    }
};

// Trims the six decimals of std::to_string: 0.5 gives "0.500000" and then "0.5", while 10 gives
// "10.000000", "10." and "10". The point stops the trimming before it reaches zeros of the whole
// part.
std::string FormatFloat(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') {
        s.pop_back();
    }
    return s;
}

}  // namespace

AudioCenterAndroid::AudioCenterAndroid(int maxStreams) {
    for (int i = 0; i < maxStreams; ++i) {
        streams_.push_back(std::make_unique<AudioVoice>());
        started_.push_back(0);
    }
}

std::shared_ptr<AudioCenterAndroid> AudioCenterAndroid::Latest() {
    return LatestSlot().lock();
}

std::shared_ptr<JavaClassDef> AudioCenterAndroid::Definition() {
    return std::make_shared<AudioCenterClass>();
}

JavaValue AudioCenterAndroid::Call(std::string_view method, const std::vector<JavaValue>& args) {
    if (method == "loadSound") {
        const std::string& file = JavaArg<std::string>(args, 0, method);
        const int id = LoadSound(file);
        calls_.push_back("loadSound(" + file + ") -> " + std::to_string(id));
        return id;
    }
    if (method == "playSound") {
        const int id = JavaArg<int>(args, 0, method);
        const float volume = JavaArg<float>(args, 1, method);
        // Recorded before playing, so a call with an unknown id shows up in calls_ too.
        calls_.push_back("playSound(" + std::to_string(id) + ", " + FormatFloat(volume) + ")");
        PlaySound(id, volume);
        return {};
    }
    if (method == "unloadSound") {
        const int id = JavaArg<int>(args, 0, method);
        calls_.push_back("unloadSound(" + std::to_string(id) + ")");
        sounds_.erase(id);
        return {};
    }
    throw AndroidJavaException("java.lang.NoSuchMethodError: AudioCenterAndroid." + std::string(method));
}

int AudioCenterAndroid::LoadSound(const std::string& fileName) {
    // Cuts at the first dot: "Click1.mp3" gives "Click1". Without a dot the whole name is kept,
    // and ".mp3" leaves an empty base, which counts as not found.
    const std::size_t dot = fileName.find('.');
    const std::string base = fileName.substr(0, dot);
    auto clip = base.empty() ? nullptr : AudioClip::Load("sound/" + base);
    if (!clip) {
        Debug::LogWarning("AudioCenterAndroid: no sound " + fileName);
        return -1;
    }
    // Uploads early so the first play need not. The result is not needed: without a device the
    // clip still gets its id.
    clip->LoadAudioData();
    const int id = nextId_++;
    sounds_[id] = std::move(clip);
    return id;
}

void AudioCenterAndroid::PlaySound(int id, float volume) {
    const auto it = sounds_.find(id);
    if (it == sounds_.end() || streams_.empty()) {
        return;
    }
    // A free stream if there is one, otherwise the one started longest ago.
    std::size_t chosen = 0;
    // A free voice ends the search at once. With all busy and started_ at 5, 3, 4, chosen moves
    // from 0 to 1 and stays there.
    for (std::size_t i = 0; i < streams_.size(); ++i) {
        if (!streams_[i]->IsPlaying()) {
            chosen = i;
            break;
        }
        if (started_[i] < started_[chosen]) {
            chosen = i;
        }
    }
    // The count rises before it is stored, so stamps begin at 1 and 0 means never started.
    started_[chosen] = ++starts_;
    AudioVoice* voice = streams_[chosen].get();
    voice->SetClip(it->second);
    voice->SetVolume(volume);
    voice->Play();
}

}  // namespace canopy
