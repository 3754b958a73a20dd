#pragma once
// The engine's Java bridge: Java classes by name, their static fields, constructing Java objects
// and calling their methods with or without a result. There is no Java virtual machine here; the
// classes that answer are stand-ins of ours written in C++ and registered by name. Two are there
// from the start: the engine's player activity class (kPlayerClass, static field "currentActivity")
// and the native sound plug-in (AudioCenterAndroid.h). Tests may register more.
//
// As on a device, what Java would throw surfaces as AndroidJavaException: an unknown class, an
// unknown method, arguments of the wrong kind, a call on a null object.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace canopy {

// What Java would throw: an unknown class or method, wrong arguments, a call on null.
class AndroidJavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JavaInstance;
// A Java value as the bridge passes it: nothing (void / null), int, float, text or an object.
using JavaValue = std::variant<std::monostate, int, float, std::string, std::shared_ptr<JavaInstance>>;

// One object of a stand-in Java class.
class JavaInstance {
public:
    virtual ~JavaInstance() = default;
    [[nodiscard]] virtual std::string className() const = 0;
    // Runs a method; throws AndroidJavaException for an unknown method or wrong arguments.
    virtual JavaValue Call(std::string_view method, const std::vector<JavaValue>& args) = 0;
};

// A stand-in Java class: its constructor and its static fields.
class JavaClassDef {
public:
    virtual ~JavaClassDef() = default;
    virtual std::shared_ptr<JavaInstance> Construct(const std::vector<JavaValue>& args) = 0;
    virtual JavaValue GetStatic(std::string_view field) {
        throw AndroidJavaException("java.lang.NoSuchFieldError: " + std::string(field));
    }
};

class AndroidJava {
public:
    // The engine's Android player class; its static "currentActivity" is the running activity.
    static constexpr const char* kPlayerClass = "org.canopy.engine.CanopyPlayerActivity";

    // Registers (or replaces) a class under its Java name; nullptr removes it.
    static void RegisterClass(std::string name, std::shared_ptr<JavaClassDef> definition);
    [[nodiscard]] static std::shared_ptr<JavaClassDef> FindClass(std::string_view name);
    // Puts back the classes that are there from the start, dropping any a test registered.
    static void ResetClasses();
};

// A handle on a Java object (or null); copies share the object. Arguments and results convert
// between C++ values and JavaValue.
class AndroidJavaObject {
public:
    AndroidJavaObject() = default;  // null
    explicit AndroidJavaObject(std::shared_ptr<JavaInstance> instance) : instance_(std::move(instance)) {}
    // Constructs an object of the class `className` with the arguments.
    template <class... Args>
    explicit AndroidJavaObject(std::string_view className, Args&&... args)
        : AndroidJavaObject(Construct(className, {ToJava(std::forward<Args>(args))...})) {}

    // A method without a result.
    template <class... Args>
    void Call(std::string_view method, Args&&... args) {
        (void)Invoke(method, {ToJava(std::forward<Args>(args))...});
    }
    // A method with a result of type R (int, float, std::string or AndroidJavaObject).
    template <class R, class... Args>
    R Call(std::string_view method, Args&&... args) {
        return FromJava<R>(Invoke(method, {ToJava(std::forward<Args>(args))...}));
    }

    [[nodiscard]] bool isNull() const { return instance_ == nullptr; }
    [[nodiscard]] const std::shared_ptr<JavaInstance>& instance() const { return instance_; }

    template <class R>
    static R FromJava(const JavaValue& value);

private:
    static std::shared_ptr<JavaInstance> Construct(std::string_view className,
                                                   const std::vector<JavaValue>& args);
    JavaValue Invoke(std::string_view method, const std::vector<JavaValue>& args);

    static JavaValue ToJava(int v) { return v; }
    static JavaValue ToJava(float v) { return v; }
    static JavaValue ToJava(const char* v) { return std::string(v); }
    static JavaValue ToJava(std::string v) { return v; }
    static JavaValue ToJava(const AndroidJavaObject& v) { return v.instance_; }

    std::shared_ptr<JavaInstance> instance_;
};

// A registered Java class, for its static fields.
class AndroidJavaClass {
public:
    // Throws AndroidJavaException when no class of that name is registered.
    explicit AndroidJavaClass(std::string_view className);

    template <class R>
    R GetStatic(std::string_view field) const {
        return AndroidJavaObject::FromJava<R>(definition_->GetStatic(field));
    }

private:
    std::shared_ptr<JavaClassDef> definition_;
};

template <class R>
R AndroidJavaObject::FromJava(const JavaValue& value) {
    if constexpr (std::is_same_v<R, AndroidJavaObject>) {
        if (const auto* o = std::get_if<std::shared_ptr<JavaInstance>>(&value)) {
            return AndroidJavaObject(*o);
        }
        if (std::holds_alternative<std::monostate>(value)) {
            return AndroidJavaObject();
        }
    } else if (const auto* v = std::get_if<R>(&value)) {
        return *v;
    }
    throw AndroidJavaException("java.lang.ClassCastException: the result is of another type");
}

// Argument checks for stand-ins: the argument at `index` as T, or AndroidJavaException.
template <class T>
const T& JavaArg(const std::vector<JavaValue>& args, std::size_t index, std::string_view method) {
    if (index < args.size()) {
        if (const auto* v = std::get_if<T>(&args[index])) {
            return *v;
        }
    }
    throw AndroidJavaException("java.lang.IllegalArgumentException: argument " + std::to_string(index) +
                               " of " + std::string(method));
}

}  // namespace canopy
