#pragma once
// A fresh engine, the loopback device, a private preferences file and a private asset root with
// tone clips under sound/, for the sound framework's tests. Shared statics of the framework are
// put back to their first values before each test.
#include <unistd.h>

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "audio/AndroidSoundCenter.h"
#include "audio/BGMPlayer.h"
#include "audio/SoundClipManager.h"
#include "audio/SoundPlayer.h"
#include "platform/android/AndroidJava.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/resources/Resources.h"
#include "testing/AudioLoopback.h"
#include "testing/EngineFixture.h"

namespace canopy::testing {

class AudioFrameworkTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseLoopbackAudio();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ =
            std::filesystem::temp_directory_path() / ("canopy-sound-" + std::string(info->test_suite_name()) +
                                                      "-" + info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "assets" / "sound");
        setenv("CANOPY_PREFS", (dir_ / "prefs.sqlite").c_str(), 1);
        PlayerPrefs::Open((dir_ / "prefs.sqlite").string());
        Resources::SetAssetRoots({(dir_ / "assets").string()});
        SoundPlayer::IsSoundEffectOn = false;
        BGMPlayer::playingAudio = Ref<AudioSource>();
        BGMPlayer::IsMusicOn = true;
        AndroidSoundCenter::soundObj = AndroidJavaObject();
        AndroidSoundCenter::_SoundIDDic.reset();
        AndroidJava::ResetClasses();
    }
    void TearDown() override {
        EngineTest::TearDown();
        PlayerPrefs::Close();
        std::filesystem::remove_all(dir_);
    }

    // Writes sound/<name>.wav: a tone of `hz` for `seconds`.
    void WriteTone(const std::string& name, float hz, float seconds = 1.0f, float amplitude = 0.1f) {
        ASSERT_TRUE(WriteWavFile((dir_ / "assets" / "sound" / (name + ".wav")).string(),
                                 ToneSamples(hz, seconds, amplitude), 1, kMixRate));
        Resources::Rescan();
    }

    // A manager made the way a scene makes one: settings first, then the object goes live.
    SoundClipManager& MakeManager(const std::function<void(SoundClipManager&)>& setup = {}) {
        auto& object = GameObject::Create("SoundClipManager");
        object.SetActive(false);
        auto& manager = object.AddComponent<SoundClipManager>();
        if (setup) {
            setup(manager);
        }
        object.SetActive(true);
        return manager;
    }

    template <class T>
    T& MakeComponent(const std::string& name, const std::function<void(T&)>& setup = {}) {
        auto& object = GameObject::Create(name);
        object.SetActive(false);
        auto& c = object.AddComponent<T>();
        if (setup) {
            setup(c);
        }
        object.SetActive(true);
        return c;
    }

    // One engine frame, then the 1/60 s of sound it lasted.
    std::vector<float> Frame() {
        Tick();
        return MixFrame();
    }

    std::filesystem::path dir_;
};

}  // namespace canopy::testing
