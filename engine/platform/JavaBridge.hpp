#pragma once
// JavaBridge: the phone's Java side (static fields and methods of Java
// classes, calls on Java objects) as a registry of desktop stand-ins.
//
// A stand-in class (JavaClass) answers static field reads and static method
// calls; the objects it hands out (JavaObject) answer instance calls. Every
// access is recorded in the call log, failed ones included. Nothing throws:
// a class without a stand-in, a missing field or method, or a call on null
// comes back as a JavaResult carrying the Java exception's text, which the
// caller passes on or logs. Built in (and restored by Runtime::Reset): the
// engine's player class kPlayerClass, whose static "currentActivity" is an
// activity with getWindow().getDecorView().performHapticFeedback(int) and
// getSystemService("vibrator").vibrate(long) going to Haptics, and
// "android.view.HapticFeedbackConstants" with the usual constants.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class JavaObject;
using JavaObjectPtr = std::shared_ptr<JavaObject>;

// null, boolean, integral (int/long), floating (float/double), String or an object.
class JavaValue {
public:
    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(bool v) : v_(v) {}
    JavaValue(int v) : v_(static_cast<int64_t>(v)) {}
    JavaValue(int64_t v) : v_(v) {}
    JavaValue(double v) : v_(v) {}
    JavaValue(const char* v) : v_(std::string(v)) {}
    JavaValue(std::string v) : v_(std::move(v)) {}
    JavaValue(JavaObjectPtr v);

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isBool() const { return std::holds_alternative<bool>(v_); }
    bool isInt() const { return std::holds_alternative<int64_t>(v_); }
    bool isDouble() const { return std::holds_alternative<double>(v_); }
    bool isString() const { return std::holds_alternative<std::string>(v_); }
    bool isObject() const { return std::holds_alternative<JavaObjectPtr>(v_); }

    bool AsBool(bool fallback = false) const;
    int64_t AsInt(int64_t fallback = 0) const;
    double AsDouble(double fallback = 0) const;  // integral values convert
    std::string AsString() const;                // "" unless a String
    JavaObjectPtr AsObject() const;              // nullptr unless an object
    std::string ToString() const;                // for logs: null, true, 42, "text", <class>

    bool operator==(const JavaValue&) const = default;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, JavaObjectPtr> v_;
};

using JavaArgs = std::vector<JavaValue>;

struct JavaResult {
    JavaValue value;
    std::string error;  // the Java exception, e.g. "java.lang.ClassNotFoundException: a.B"

    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
    static JavaResult Fail(std::string error) { return {JavaValue{}, std::move(error)}; }
};

class JavaObject {
public:
    using Method = std::function<JavaResult(JavaObject& self, const JavaArgs& args)>;

    explicit JavaObject(std::string className) : className_(std::move(className)) {}
    static JavaObjectPtr Make(std::string className) {
        return std::make_shared<JavaObject>(std::move(className));
    }

    const std::string& className() const { return className_; }
    JavaObject& AddMethod(std::string name, Method method);
    JavaObject& SetField(std::string name, JavaValue value);
    JavaValue GetField(std::string_view name) const;
    bool HasMethod(std::string_view name) const { return methods_.count(name) > 0; }

private:
    friend class JavaBridge;
    std::string className_;
    std::map<std::string, Method, std::less<>> methods_;
    std::map<std::string, JavaValue, std::less<>> fields_;
};

class JavaClass {
public:
    using StaticMethod = std::function<JavaResult(const JavaArgs& args)>;

    explicit JavaClass(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    JavaClass& AddStaticField(std::string name, JavaValue value);
    JavaClass& AddStaticMethod(std::string name, StaticMethod method);

private:
    friend class JavaBridge;
    std::string name_;
    std::map<std::string, JavaValue, std::less<>> fields_;
    std::map<std::string, StaticMethod, std::less<>> methods_;
};

struct JavaCall {
    enum class Kind { GetStatic, CallStatic, Call };
    Kind kind = Kind::Call;
    std::string className{};
    std::string member{};
    JavaArgs args{};
    std::string error{};  // empty when the access succeeded
    bool ok() const { return error.empty(); }
};

class JavaBridge {
public:
    static constexpr std::string_view kPlayerClass = "engine.desktop.Player";
    static constexpr std::string_view kHapticConstantsClass =
        "android.view.HapticFeedbackConstants";

    // Replaces a stand-in of the same name.
    static void RegisterClass(JavaClass standIn);
    static void UnregisterClass(std::string_view name);
    static bool HasClass(std::string_view name);

    static JavaResult GetStatic(std::string_view className, std::string_view field);
    static JavaResult CallStatic(std::string_view className, std::string_view method,
                                 JavaArgs args = {});
    static JavaResult Call(const JavaValue& object, std::string_view method, JavaArgs args = {});

    static const std::vector<JavaCall>& Calls();
    static void ClearCalls();
};

}  // namespace engine
