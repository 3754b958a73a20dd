/*
 * Keeps a table from Java class names to C++ definitions and routes bridge calls through it.
 * Constructing an AndroidJavaObject looks up the name and asks the definition for an instance;
 * later method calls go straight to that instance, while static fields go through the definition
 * an AndroidJavaClass holds. Both handles share ownership of what they hold, so replacing or
 * removing a table entry affects later lookups only.
 */
#include "platform/android/AndroidJava.h"

#include <map>

#include "platform/android/AudioCenterAndroid.h"
#include "platform/process/ResetRegistry.h"

namespace canopy {
namespace {

// The running activity; the stand-ins only need it to exist.
class ActivityStandIn final : public JavaInstance {
public:
    [[nodiscard]] std::string className() const override { return "android.app.Activity"; }
    JavaValue Call(std::string_view method, const std::vector<JavaValue>&) override {
        throw AndroidJavaException("java.lang.NoSuchMethodError: " + std::string(method));
    }
};

class PlayerClass final : public JavaClassDef {
public:
    std::shared_ptr<JavaInstance> Construct(const std::vector<JavaValue>&) override {
        throw AndroidJavaException(
            "java.lang.InstantiationException: the player activity is made by the system");
    }
    JavaValue GetStatic(std::string_view field) override {
        if (field != "currentActivity") {
            return JavaClassDef::GetStatic(field);
        }
        // One instance serves every read of the field, so handles from separate reads share the
        // same activity, even across a reset that makes a new PlayerClass.
        static const auto activity = std::make_shared<ActivityStandIn>();
        return activity;
    }
};

using ClassTable = std::map<std::string, std::shared_ptr<JavaClassDef>, std::less<>>;

void FillStartClasses(ClassTable& classes) {
    // Without the clear, classes registered under other names would survive a reset, since the
    // assignments below replace only their own two entries.
    classes.clear();
    classes[AndroidJava::kPlayerClass] = std::make_shared<PlayerClass>();
    classes[AudioCenterAndroid::kClassName] = AudioCenterAndroid::Definition();
}

ClassTable& Classes() {
    static ClassTable classes = [] {
        ClassTable start;
        FillStartClasses(start);
        return start;
    }();
    // Being a local static, this adds the reset callback once, on the first call, after the table
    // is filled. The lambda needs no capture because `classes` is static too.
    static const bool registered =
        ResetRegistry::Add("AndroidJava classes", [] { FillStartClasses(classes); });
    (void)registered;
    return classes;
}

}  // namespace

void AndroidJava::ResetClasses() {
    FillStartClasses(Classes());
}

void AndroidJava::RegisterClass(std::string name, std::shared_ptr<JavaClassDef> definition) {
    auto& classes = Classes();
    if (definition) {
        classes[std::move(name)] = std::move(definition);
    } else {
        classes.erase(name);
    }
}

std::shared_ptr<JavaClassDef> AndroidJava::FindClass(std::string_view name) {
    auto& classes = Classes();
    const auto it = classes.find(name);
    return it == classes.end() ? nullptr : it->second;
}

std::shared_ptr<JavaInstance> AndroidJavaObject::Construct(std::string_view className,
                                                           const std::vector<JavaValue>& args) {
    auto definition = AndroidJava::FindClass(className);
    if (!definition) {
        throw AndroidJavaException("java.lang.ClassNotFoundException: " + std::string(className));
    }
    return definition->Construct(args);
}

JavaValue AndroidJavaObject::Invoke(std::string_view method, const std::vector<JavaValue>& args) {
    // Reached by a default-made handle, and also by one FromJava made from a void result.
    if (!instance_) {
        throw AndroidJavaException("java.lang.NullPointerException: " + std::string(method) +
                                   " on a null object");
    }
    return instance_->Call(method, args);
}

AndroidJavaClass::AndroidJavaClass(std::string_view className)
    : definition_(AndroidJava::FindClass(className)) {
    if (!definition_) {
        throw AndroidJavaException("java.lang.ClassNotFoundException: " + std::string(className));
    }
}

}  // namespace canopy
