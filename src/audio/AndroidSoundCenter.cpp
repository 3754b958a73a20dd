/*
 * Plays sounds through an Android plug-in object and keeps a table from sound name to the id the
 * plug-in returned. InitAndroid must run first: it creates the plug-in object and the table, then
 * loads the clips listed by the SoundClipManager. Later calls look names up without their
 * extension, and a false result tells the caller that the sound was not handed to the plug-in.
 */
#include "audio/AndroidSoundCenter.h"

#include "audio/SoundClipManager.h"
#include "platform/log/Debug.h"
#include "scene/log/Assert.h"

namespace canopy {
namespace {

constexpr const char* kNameError = "GetNameOfFile file type  Erro";

// A name in the table's key form: without the extension, when there is one.
std::string_view KeyOf(std::string_view soundname) {
    // Cuts at the first dot, as GetName does when it makes the keys, so "step.wood.ogg" is looked
    // up as "step".
    const std::size_t dot = soundname.find('.');
    return dot == std::string_view::npos ? soundname : soundname.substr(0, dot);
}

}  // namespace

void AndroidSoundCenter::InitAndroid() {
    // Stays true even if the set-up below fails; whether the table exists tells if the plug-in can
    // be used.
    isAndroid = true;
    try {
        playerActivityClass = std::make_shared<AndroidJavaClass>(AndroidJava::kPlayerClass);
        activityObj = playerActivityClass->GetStatic<AndroidJavaObject>("currentActivity");
        soundObj = AndroidJavaObject(kPluginClass, kPluginStreams, activityObj);
    } catch (const AndroidJavaException& e) {
        // Without the plug-in every sound goes through the engine's own players.
        soundObj = AndroidJavaObject();
        _SoundIDDic.reset();
        Debug::LogWarning(std::string("AndroidSoundCenter: the sound plug-in is not available (") + e.what() +
                          "); sounds play through the engine");
        return;
    }
    // The empty table must exist before the loop, since loadSound returns at once without it.
    _SoundIDDic.emplace();
    if (SoundClipManager* manager = SoundClipManager::instance()) {
        for (const std::string& entry : manager->andriodAudioArray) {
            if (!entry.empty()) {
                loadSound(entry);
            }
        }
    }
}

void AndroidSoundCenter::loadSound(std::string_view soundFileName) {
    if (!_SoundIDDic || soundObj.isNull()) {
        return;
    }
    std::string key = GetName(soundFileName);
    // Names that differ only after the first dot share a key, so the first one loaded is kept.
    if (_SoundIDDic->find(key) != _SoundIDDic->end()) {
        return;
    }
    const int id = soundObj.Call<int>("loadSound", std::string(soundFileName));
    // A negative id is not stored, so that sound counts as not playable.
    if (id >= 0) {
        _SoundIDDic->emplace(std::move(key), id);
    }
}

// Expects the name in key form; play strips the extension before calling it.
bool AndroidSoundCenter::playSound(std::string_view soundname, float volume) {
    if (!_SoundIDDic || soundObj.isNull()) {
        return false;
    }
    const auto it = _SoundIDDic->find(soundname);
    if (it == _SoundIDDic->end()) {
        return false;
    }
    soundObj.Call("playSound", it->second, volume);
    return true;
}

void AndroidSoundCenter::unloadSound(int soundId) {
    if (!soundObj.isNull()) {
        soundObj.Call("unloadSound", soundId);
    }
}

bool AndroidSoundCenter::play(std::string_view soundname) {
    return isAndroid && playSound(KeyOf(soundname), 1.0f);
}

bool AndroidSoundCenter::IsCanPlay(std::string_view soundname) const {
    return isAndroid && _SoundIDDic && _SoundIDDic->find(KeyOf(soundname)) != _SoundIDDic->end();
}

std::string AndroidSoundCenter::GetName(std::string_view fileName) {
    const std::size_t dot = fileName.find('.');
    (Assert::assert)(dot != std::string_view::npos && dot > 0, kNameError);
    // Without any "." the whole name is the name.
    return std::string(fileName.substr(0, dot));
}

std::string AndroidSoundCenter::GetFileTypeName(std::string_view fileName) {
    const std::size_t dot = fileName.find('.');
    (Assert::assert)(dot != std::string_view::npos && dot > 0, kNameError);
    // Takes everything after the first dot, so "a.b.ogg" gives "b.ogg".
    return dot == std::string_view::npos ? std::string() : std::string(fileName.substr(dot + 1));
}

}  // namespace canopy
