#pragma once
// Records the first JSON text seen per head code and writes them all, one "code<TAB>json" line each
// in recording order, to "Assets/JsonRecord/JsonRecord.txt" (relative to the working folder), at
// most every 3 s of game time. The component removes its own object when first enabled, so in the
// game no recorder is live and Save(headCode, text) records nothing; a caller that wants records
// registers a recorder of its own with Register.
#include <string>
#include <utility>
#include <vector>

#include "events/CoolTime.h"
#include "platform/core/Behaviour.h"

namespace canopy {

class JsonRecordHelper : public Behaviour {
public:
    static constexpr const char* kFile = "Assets/JsonRecord/JsonRecord.txt";

    JsonRecordHelper() = default;
    JsonRecordHelper(const JsonRecordHelper& other) : Behaviour(other) {}
    JsonRecordHelper& operator=(const JsonRecordHelper&) = delete;
    // Gives up the shared place (a registered recorder need not live in a scene).
    ~JsonRecordHelper() override;

    bool IsNeedSave = false;
    CoolTime cd{3.0f};
    // Head code -> JSON text, in the order the codes were first recorded.
    std::vector<std::pair<int, std::string>> dic;

    // The live recorder, or nullptr.
    static JsonRecordHelper* instance();
    // Makes `recorder` the live one (nullptr: none).
    static void Register(JsonRecordHelper* recorder);

    // Keeps the first text per head code (when a recorder is live) and marks it for saving.
    static void Save(int headCode, const std::string& JsonStr);
    // Writes every record to the file now.
    void Save();

    void Start() override;
    void Update() override;

protected:
    void OnDestroy() override;
};

}  // namespace canopy
