#pragma once
// The bridge to the native Android sound plug-in: at its start it makes the plug-in object, has it
// load the sound files the live SoundClipManager names, and keeps a table from sound name (the
// file name without its extension) to the plug-in's sound id; afterwards it plays sounds by name.
// Callers fall back to the engine's audio whenever it reports false. Here the Java side is our
// stand-in (platform/android), so the bridge runs on every platform.
//
// `play` and `IsCanPlay` look names up in the table's own key form: "Click1" and "Click1.mp3"
// both find the sound loaded from "Click1.mp3".
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/android/AndroidJava.h"
#include "platform/core/Behaviour.h"
#include "platform/process/ResetRegistry.h"

namespace canopy {

class AndroidSoundCenter final : public Behaviour {
public:
    // The plug-in's class and the first argument of its constructor.
    static constexpr const char* kPluginClass = "com.mervo.androidkeltsoundfix.AudioCenterAndroid";
    static constexpr int kPluginStreams = 5;

    AndroidSoundCenter() = default;
    AndroidSoundCenter(const AndroidSoundCenter&) = default;

    bool isAndroid = false;

    // Shared by the class; a later InitAndroid replaces them.
    static inline std::shared_ptr<AndroidJavaClass> playerActivityClass;
    static inline AndroidJavaObject activityObj;
    static inline AndroidJavaObject soundObj;
    // Sound name -> plug-in sound id; absent until InitAndroid has run.
    // NOLINTNEXTLINE(bugprone-reserved-identifier): the name the game's API gives it
    static inline std::optional<std::map<std::string, int, std::less<>>> _SoundIDDic;

private:
    // A program start has no plug-in and no table.
    static inline const bool bridgeReset_ = ResetRegistry::Add("AndroidSoundCenter", [] {
        playerActivityClass.reset();
        activityObj = AndroidJavaObject();
        soundObj = AndroidJavaObject();
        _SoundIDDic.reset();
    });

public:
    // Sets up the plug-in and loads the manager's sound files (the component's first frame).
    void InitAndroid();
    // Loads one sound file ("Click1.mp3") into the plug-in, once per name.
    static void loadSound(std::string_view soundFileName);
    // Plays a loaded sound by name; false (and no plug-in call) when the name is not loaded.
    static bool playSound(std::string_view soundname, float volume);
    static void unloadSound(int soundId);
    // Plays by name, with or without the file's extension; false before InitAndroid.
    bool play(std::string_view soundname);
    [[nodiscard]] bool IsCanPlay(std::string_view soundname) const;

    // The text before / after the first "." of a file name (asserted to stand after one character).
    [[nodiscard]] static std::string GetName(std::string_view fileName);
    [[nodiscard]] static std::string GetFileTypeName(std::string_view fileName);

protected:
    void Start() override { InitAndroid(); }
};

}  // namespace canopy
