/*
 * Turns the text of a skeleton file into a SkeletonData that owns its armatures, and finds
 * armatures in it by name. Parse settles the data's name, then hands each armature to
 * ReadArmature, which reads bones, slots and animations in that order because each looks up names
 * in what was read before it. Those names become list indices, so one that does not resolve fails
 * the load. Optional numbers and strings fall back to defaults, while structural faults throw
 * SkeletonDataError, so a caller gets either complete data or an exception.
 */
#include "platform/skeleton/SkeletonData.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Mathf.h"
#include "platform/resources/JsonDocument.h"

namespace canopy {

namespace {

using json = nlohmann::ordered_json;

[[noreturn]] void Fail(std::string_view source, const std::string& what) {
    throw SkeletonDataError(std::string(source) + ": " + what);
}

// A value of the wrong type counts as absent: "x": "10" gives the fallback, not 10 and not an
// error.
float Num(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

std::string Str(const json& j, const char* key, const std::string& fallback = {}) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Anything but an array of four gives the fallback, null included, which is what callers pass for
// a missing colour. A string among the four makes get throw a json exception, which Parse turns
// into a SkeletonDataError.
Color ReadColor(const json& j, Color fallback) {
    if (!j.is_array() || j.size() != 4) {
        return fallback;
    }
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

// Only the position takes the load scale: at 0.01 a y of 60 becomes 0.6. scaleX and scaleY are
// ratios, so they stay as authored and default to 1.
BoneTransform ReadTransform(const json& j, float scale) {
    BoneTransform t;
    t.x = Num(j, "x", 0) * scale;
    t.y = Num(j, "y", 0) * scale;
    t.rotation = Num(j, "rotation", 0) * Mathf::Deg2Rad;
    t.scaleX = Num(j, "scaleX", 1);
    t.scaleY = Num(j, "scaleY", 1);
    return t;
}

// A missing curve and "linear" both give the default curve. A string other than the two known
// words falls through to the array check and fails there.
TimelineCurve ReadCurve(const json& key, std::string_view source) {
    auto it = key.find("curve");
    if (it == key.end() || (it->is_string() && *it == "linear")) {
        return {};
    }
    if (it->is_string() && *it == "stepped") {
        return TimelineCurve::Stepped();
    }
    if (!it->is_array() || it->size() != 4) {
        Fail(source, "a key's curve must be \"linear\", \"stepped\" or [x1, y1, x2, y2]");
    }
    return TimelineCurve::Bezier((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                                 (*it)[3].get<float>());
}

// Reads an array of keys in increasing time, each key's values filled in by `readValues(key, values)`;
// `stepped` timelines ignore the keys' curves.
template <class ReadValues>
Timeline ReadKeys(const json& keys, int width, bool stepped, std::string_view source, ReadValues readValues) {
    if (!keys.is_array()) {
        Fail(source, "a timeline must be an array of keys");
    }
    Timeline timeline(width);
    // Starts below zero so that a first key at time 0 passes the order check.
    float last = -1;
    for (const json& k : keys) {
        TimelineKey key;
        key.time = Num(k, "time", 0);
        // Keys may share a time, only a step back fails: 0, 0.5, 0.5 passes and 0, 0.5, 0.4 does
        // not. A key without a time reads as 0, so it fails after any later key.
        if (key.time < last) {
            Fail(source, "timeline keys must be in increasing time");
        }
        last = key.time;
        readValues(k, key.values);
        key.curve = stepped ? TimelineCurve::Stepped() : ReadCurve(k, source);
        timeline.AddKey(key);
    }
    return timeline;
}

// Keys whose values sit under `fields` (each with its default), the values multiplied by `scale`.
Timeline ReadTimeline(const json& keys, std::initializer_list<std::pair<const char*, float>> fields,
                      float scale, bool stepped, std::string_view source) {
    return ReadKeys(keys, static_cast<int>(fields.size()), stepped, source, [&](const json& k, auto& values) {
        std::size_t i = 0;
        for (const auto& [field, fallback] : fields) {
            // The default is scaled like an authored value. A field left out takes its default,
            // not the previous key's value: {"y": 2} in a translation at scale 0.01 gives 0 and
            // 0.02.
            values[i++] = Num(k, field, fallback) * scale;
        }
    });
}

Timeline ReadColorTimeline(const json& keys, std::string_view source) {
    return ReadKeys(keys, 4, false, source, [](const json& k, auto& values) {
        const Color c = ReadColor(k.value("color", json()), Color::white());
        values = {c.r, c.g, c.b, c.a};
    });
}

// Needs the armature's bones and slots complete, since timelines are tied to them by index here.
std::unique_ptr<AnimationData> ReadAnimation(const json& j, const ArmatureData& armature, float scale,
                                             std::string_view source) {
    auto a = std::make_unique<AnimationData>();
    a->name = Str(j, "name");
    a->duration = Num(j, "duration", 0);
    // The cast drops any fraction, so 2.7 plays becomes 2. Zero passes the check below; only
    // negative counts are refused.
    a->playTimes = static_cast<int>(Num(j, "playTimes", 1));
    if (a->name.empty()) {
        Fail(source, "an animation of armature \"" + armature.name + "\" has no name");
    }
    if (a->duration < 0 || a->playTimes < 0) {
        Fail(source, "animation \"" + a->name + "\" has a negative duration or play count");
    }
    // Faults found from here on name the animation as well as the source.
    const std::string where = std::string(source) + ", animation \"" + a->name + "\"";
    if (auto bones = j.find("bones"); bones != j.end()) {
        for (const auto& [boneName, tl] : bones->items()) {
            BoneTimelines b;
            b.bone = armature.FindBone(boneName);
            if (b.bone < 0) {
                Fail(where, "no bone \"" + boneName + "\"");
            }
            // A timeline the file leaves out keeps its default-constructed value. The three kinds
            // differ in unit: translation takes the load scale, rotation goes from degrees to
            // radians, and scale is a bare ratio with a default of 1.
            if (tl.contains("translate")) {
                b.translate = ReadTimeline(tl["translate"], {{"x", 0.0f}, {"y", 0.0f}}, scale, false, where);
            }
            if (tl.contains("rotate")) {
                b.rotate = ReadTimeline(tl["rotate"], {{"value", 0.0f}}, Mathf::Deg2Rad, false, where);
            }
            if (tl.contains("scale")) {
                b.scale = ReadTimeline(tl["scale"], {{"x", 1.0f}, {"y", 1.0f}}, 1, false, where);
            }
            a->bones.push_back(std::move(b));
        }
    }
    if (auto slots = j.find("slots"); slots != j.end()) {
        for (const auto& [slotName, tl] : slots->items()) {
            SlotTimelines s;
            s.slot = armature.FindSlot(slotName);
            if (s.slot < 0) {
                Fail(where, "no slot \"" + slotName + "\"");
            }
            if (tl.contains("display")) {
                // Display values are indices, so the timeline is stepped: blending from 0 to 2
                // would pass through display 1, which nobody keyed.
                s.display = ReadTimeline(tl["display"], {{"value", 0.0f}}, 1, true, where);
            }
            if (tl.contains("color")) {
                s.color = ReadColorTimeline(tl["color"], where);
            }
            a->slots.push_back(std::move(s));
        }
    }
    if (auto events = j.find("events"); events != j.end()) {
        for (const json& e : *events) {
            a->events.push_back({Num(e, "time", 0), Str(e, "name")});
        }
        // Events, unlike timeline keys, may be authored in any order. The stable sort keeps file
        // order for equal times: shoot at 0.5, step at 0.2, flash at 0.5 becomes step, shoot,
        // flash.
        std::stable_sort(a->events.begin(), a->events.end(),
                         [](const FrameEventData& x, const FrameEventData& y) { return x.time < y.time; });
    }
    return a;
}

std::unique_ptr<ArmatureData> ReadArmature(const json& j, const std::string& dataName, float scale,
                                           std::string_view source) {
    auto arm = std::make_unique<ArmatureData>();
    arm->name = Str(j, "name");
    if (arm->name.empty()) {
        Fail(source, "an armature has no name");
    }
    for (const json& b : j.value("bones", json::array())) {
        BoneData bone;
        bone.name = Str(b, "name");
        bone.setup = ReadTransform(b, scale);
        bone.length = Num(b, "length", 0) * scale;
        const std::string parent = Str(b, "parent");
        if (!parent.empty()) {
            // Parent first: the pose update walks the list once.
            bone.parent = arm->FindBone(parent);
            // The bone itself is not in the list yet, so one that names itself as parent fails
            // here too.
            if (bone.parent < 0) {
                Fail(source,
                     "bone \"" + bone.name + "\" names parent \"" + parent + "\" before it is defined");
            }
        }
        // Must run before the push below, or the bone would find itself and count as a duplicate.
        if (bone.name.empty() || arm->FindBone(bone.name) >= 0) {
            Fail(source, "bone names must be present and unique (\"" + bone.name + "\")");
        }
        arm->bones.push_back(std::move(bone));
    }
    for (const json& s : j.value("slots", json::array())) {
        SlotData slot;
        slot.name = Str(s, "name");
        // Keeps the bone's index, so the bone list must not be reordered once slots refer to it.
        slot.bone = arm->FindBone(Str(s, "bone"));
        if (slot.bone < 0) {
            Fail(source, "slot \"" + slot.name + "\" has no bone \"" + Str(s, "bone") + "\"");
        }
        if (slot.name.empty() || arm->FindSlot(slot.name) >= 0) {
            Fail(source, "slot names must be present and unique (\"" + slot.name + "\")");
        }
        slot.defaultDisplay = static_cast<int>(Num(s, "display", 0));
        slot.color = ReadColor(s.value("color", json()), Color::white());
        for (const json& d : s.value("displays", json::array())) {
            DisplayData display;
            display.name = Str(d, "name");
            const std::string type = Str(d, "type", "image");
            display.type = type == "armature" ? DisplayType::Armature
                           : type == "none"   ? DisplayType::None
                                              : DisplayType::Image;
            if (type != "image" && type != "armature" && type != "none") {
                Fail(source, "display \"" + display.name + "\" has unknown type \"" + type + "\"");
            }
            // The defaults build on values already read: the path falls back to the display's
            // name, the atlas and data names to the name of the whole data. That name is the
            // override when one was given, so data loaded as "hero" looks for its sprites in the
            // atlas "hero" by default.
            display.path = Str(d, "path", display.name);
            display.atlasName = Str(d, "atlas", dataName);
            display.dataName = Str(d, "data", dataName);
            display.transform = ReadTransform(d, scale);
            slot.displays.push_back(std::move(display));
        }
        // With two displays, 0 and 1 are valid and 2 becomes -1, the index of no display. A slot
        // without displays also ends at -1, since its default of 0 is already past the end.
        if (slot.defaultDisplay >= static_cast<int>(slot.displays.size())) {
            slot.defaultDisplay = -1;
        }
        arm->slots.push_back(std::move(slot));
    }
    for (const json& a : j.value("animations", json::array())) {
        // The armature passed in already holds all its bones and slots, which the animation's
        // timelines need.
        auto anim = ReadAnimation(a, *arm, scale, source);
        if (arm->GetAnimation(anim->name) != nullptr) {
            Fail(source, "animation \"" + anim->name + "\" appears twice");
        }
        arm->animations.push_back(std::move(anim));
    }
    return arm;
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string_view text, float scale,
                                                  std::string_view nameOverride, std::string_view source) {
    // Every number is within JsonDocument::kAssetLimits from here on: the conversions to float and
    // int below cannot overflow, and no bone lands at infinity.
    json root;
    try {
        root = JsonDocument::Parse(text, source, JsonDocument::kAssetLimits);
    } catch (const JsonDocumentError& e) {
        // Rethrown as the one error type that callers of Parse have to catch.
        throw SkeletonDataError(e.what());
    }
    auto data = std::make_shared<SkeletonData>();
    try {
        // Settled before the armatures are read, because displays take it as their default atlas
        // and data name.
        data->name = nameOverride.empty() ? Str(root, "name") : std::string(nameOverride);
        for (const json& a : root.value("armatures", json::array())) {
            auto arm = ReadArmature(a, data->name, scale, source);
            // A plain back pointer: the data owns the armature, so a shared pointer here would
            // form a cycle and neither would be freed.
            arm->owner = data.get();
            data->armatures.push_back(std::move(arm));
        }
    } catch (const json::exception& e) {
        // Wrong JSON types met while reading, such as a number where an object is needed, end up
        // here. Errors thrown by Fail are not json exceptions and pass through unchanged.
        Fail(source, e.what());
    }
    // SkeletonFactory::BuildArmature relies on this when it takes the first armature without
    // checking.
    if (data->armatures.empty()) {
        Fail(source, "no armatures");
    }
    return data;
}

// The data keeps ownership of the result. When two armatures share a name, the first in the file
// is found.
ArmatureData* SkeletonData::GetArmature(std::string_view armatureName) const {
    for (const auto& a : armatures) {
        if (a->name == armatureName) {
            return a.get();
        }
    }
    return nullptr;
}

std::vector<std::string> SkeletonData::armatureNames() const {
    std::vector<std::string> names;
    for (const auto& a : armatures) {
        names.push_back(a->name);
    }
    return names;
}

}  // namespace canopy
