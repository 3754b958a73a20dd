/*
 * Collects the first text per code in memory and writes the whole list from Update once the
 * cooldown allows. The static Save fills the live recorder and raises IsNeedSave, Update advances
 * the cooldown only while that flag is up, and the member Save rewrites the file from the start.
 */
#include "scene/debug/JsonRecordHelper.h"

#include <filesystem>
#include <fstream>

#include "platform/core/GameObject.h"
#include "platform/core/LiveInstance.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/log/Debug.h"

namespace canopy {

JsonRecordHelper* JsonRecordHelper::instance() {
    // The lease ends with this statement, so the returned pointer does not keep the recorder
    // alive.
    return LiveInstance<JsonRecordHelper>::Shared().Hold().get();
}

void JsonRecordHelper::Register(JsonRecordHelper* recorder) {
    auto& place = LiveInstance<JsonRecordHelper>::Shared();
    if (recorder != nullptr) {
        // The place holds no ownership for the caller: the destructor and OnDestroy both release
        // it.
        place.Replace(*recorder);
    } else if (JsonRecordHelper* live = place.Hold().get()) {
        place.Release(*live);
    }
}

JsonRecordHelper::~JsonRecordHelper() {
    LiveInstance<JsonRecordHelper>::Shared().Release(*this);
}

void JsonRecordHelper::Save(int headCode, const std::string& JsonStr) {
    JsonRecordHelper* live = instance();
    if (live == nullptr) {
        return;
    }
    for (const auto& [code, text] : live->dic) {
        if (code == headCode) {
            return;
        }
    }
    live->dic.emplace_back(headCode, JsonStr);
    live->IsNeedSave = true;
}

void JsonRecordHelper::Save() {
    std::string text;
    for (const auto& [code, json] : dic) {
        text += std::to_string(code);
        text += '\t';
        text += json;
        text += '\n';
    }
    const std::filesystem::path file(kFile);
    std::error_code ignored;
    // The error is dropped because a missing folder makes the open below fail, and that is logged.
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        Debug::LogError(std::string("JsonRecordHelper: cannot write ") + kFile);
    }
}

void JsonRecordHelper::Start() {
    Object::Destroy(gameObject());
}

void JsonRecordHelper::Update() {
    if (!IsNeedSave) {
        return;
    }
    cd.Update(Time::deltaTime);
    if (cd.IsColdDown()) {
        cd.IntoCoolDown(0);
        Save();
        IsNeedSave = false;
    }
}

void JsonRecordHelper::OnDestroy() {
    LiveInstance<JsonRecordHelper>::Shared().Release(*this);
}

}  // namespace canopy
