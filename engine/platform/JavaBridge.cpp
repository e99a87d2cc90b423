#include "engine/platform/JavaBridge.hpp"

#include "engine/core/Statics.hpp"
#include "engine/platform/Haptics.hpp"

namespace engine {
namespace {

struct Registry {
    bool builtIns = false;
    std::map<std::string, JavaClass, std::less<>> classes;
    std::vector<JavaCall> calls;
};

void RegisterBuiltIns(Registry& r);

Registry& State() {
    static Registry registry;
    if (!registry.builtIns) {
        registry.builtIns = true;
        RegisterBuiltIns(registry);
    }
    return registry;
}

StaticReset bridgeReset{[] {
    // The built-ins come back on next use; test stand-ins and the log go.
    auto& r = State();
    r.classes.clear();
    r.calls.clear();
    // While this flag is set, State takes the built-ins as present, so clearing the map alone
    // would leave the registry without them.
    r.builtIns = false;
}};

// Calls are logged in the order they start, so a stand-in's own calls follow its entry.
size_t Begin(JavaCall::Kind kind, std::string_view className, std::string_view member,
             const JavaArgs& args) {
    auto& calls = State().calls;
    calls.push_back({kind, std::string(className), std::string(member), args});
    // The entry is named by index, not by reference, because a nested access appends to the same
    // vector and may reallocate it.
    return calls.size() - 1;
}

JavaResult Finish(size_t entry, JavaResult result) {
    auto& calls = State().calls;
    if (entry < calls.size()) calls[entry].error = result.error;
    return result;
}

JavaResult Returning(JavaValue value) {
    return {std::move(value), {}};
}

void RegisterBuiltIns(Registry& r) {
    JavaClass constants{std::string(JavaBridge::kHapticConstantsClass)};
    for (auto [name, value] : {std::pair{"LONG_PRESS", 0},
                               {"VIRTUAL_KEY", 1},
                               {"KEYBOARD_TAP", 3},
                               {"CLOCK_TICK", 4},
                               {"CONTEXT_CLICK", 6},
                               {"KEYBOARD_RELEASE", 7},
                               {"VIRTUAL_KEY_RELEASE", 8},
                               {"CONFIRM", 16},
                               {"REJECT", 17}})
        constants.AddStaticField(name, value);
    r.classes.emplace(constants.name(), std::move(constants));

    // Built from the inside out, since the lambdas capture the objects they return. The shared
    // pointers run one way, activity to window to view and activity to vibrator, so they form no
    // cycle and the inner objects live at least as long as the activity.
    auto view = JavaObject::Make("android.view.View");
    view->AddMethod("performHapticFeedback", [](JavaObject&, const JavaArgs& args) {
        if (args.empty() || !args[0].isInt())
            return JavaResult::Fail("java.lang.NoSuchMethodError: performHapticFeedback(int)");
        return Returning(Haptics::PerformFeedback(static_cast<int>(args[0].AsInt())));
    });
    auto window = JavaObject::Make("android.view.Window");
    window->AddMethod("getDecorView",
                      [view](JavaObject&, const JavaArgs&) { return Returning(view); });
    auto vibrator = JavaObject::Make("android.os.Vibrator");
    vibrator->AddMethod("hasVibrator",
                        [](JavaObject&, const JavaArgs&) { return Returning(true); });
    vibrator->AddMethod("vibrate", [](JavaObject&, const JavaArgs& args) {
        if (args.empty() || !args[0].isInt())
            return JavaResult::Fail("java.lang.NoSuchMethodError: vibrate(long)");
        // A negative duration still succeeds here: Haptics warns and records nothing, and the
        // caller gets null without an error, as from a void method.
        Haptics::Vibrate(static_cast<int>(args[0].AsInt()));
        return Returning({});
    });
    auto activity = JavaObject::Make("android.app.Activity");
    activity->AddMethod("getWindow",
                        [window](JavaObject&, const JavaArgs&) { return Returning(window); });
    activity->AddMethod("getSystemService", [vibrator](JavaObject&, const JavaArgs& args) {
        // Another service name, or an argument that is not a string, gives null without an error;
        // calling a method on that null then fails with NullPointerException.
        return Returning(!args.empty() && args[0].AsString() == "vibrator" ? JavaValue(vibrator)
                                                                           : JavaValue());
    });
    JavaClass player{std::string(JavaBridge::kPlayerClass)};
    player.AddStaticField("currentActivity", activity);
    r.classes.emplace(player.name(), std::move(player));
}

}  // namespace

JavaValue::JavaValue(JavaObjectPtr v) {
    // An empty pointer leaves the variant at null instead of an object alternative, which ToString
    // would dereference.
    if (v) v_ = std::move(v);
}

bool JavaValue::AsBool(bool fallback) const {
    return isBool() ? std::get<bool>(v_) : fallback;
}

int64_t JavaValue::AsInt(int64_t fallback) const {
    return isInt() ? std::get<int64_t>(v_) : fallback;
}

double JavaValue::AsDouble(double fallback) const {
    if (isDouble()) return std::get<double>(v_);
    if (isInt()) return static_cast<double>(std::get<int64_t>(v_));
    return fallback;
}

std::string JavaValue::AsString() const {
    return isString() ? std::get<std::string>(v_) : std::string();
}

JavaObjectPtr JavaValue::AsObject() const {
    return isObject() ? std::get<JavaObjectPtr>(v_) : nullptr;
}

std::string JavaValue::ToString() const {
    if (isBool()) return std::get<bool>(v_) ? "true" : "false";
    if (isInt()) return std::to_string(std::get<int64_t>(v_));
    if (isDouble()) return std::to_string(std::get<double>(v_));
    if (isString()) return "\"" + std::get<std::string>(v_) + "\"";
    if (isObject()) return "<" + std::get<JavaObjectPtr>(v_)->className() + ">";
    return "null";
}

JavaObject& JavaObject::AddMethod(std::string name, Method method) {
    // One function per name: adding a name again replaces it, and overloads have to be told apart
    // inside the function by its arguments.
    methods_[std::move(name)] = std::move(method);
    return *this;
}

JavaObject& JavaObject::SetField(std::string name, JavaValue value) {
    fields_[std::move(name)] = std::move(value);
    return *this;
}

JavaValue JavaObject::GetField(std::string_view name) const {
    auto it = fields_.find(name);
    return it == fields_.end() ? JavaValue{} : it->second;
}

JavaClass& JavaClass::AddStaticField(std::string name, JavaValue value) {
    fields_[std::move(name)] = std::move(value);
    return *this;
}

JavaClass& JavaClass::AddStaticMethod(std::string name, StaticMethod method) {
    methods_[std::move(name)] = std::move(method);
    return *this;
}

void JavaBridge::RegisterClass(JavaClass standIn) {
    auto& classes = State().classes;
    std::string name = standIn.name();
    classes.insert_or_assign(std::move(name), std::move(standIn));
}

// A built-in removed here stays away until the reset, as the flag in State remains set.
void JavaBridge::UnregisterClass(std::string_view name) {
    auto& classes = State().classes;
    if (auto it = classes.find(name); it != classes.end()) classes.erase(it);
}

bool JavaBridge::HasClass(std::string_view name) {
    return State().classes.count(name) > 0;
}

JavaResult JavaBridge::GetStatic(std::string_view className, std::string_view field) {
    size_t entry = Begin(JavaCall::Kind::GetStatic, className, field, {});
    auto& classes = State().classes;
    auto it = classes.find(className);
    if (it == classes.end())
        return Finish(
            entry, JavaResult::Fail("java.lang.ClassNotFoundException: " + std::string(className)));
    auto f = it->second.fields_.find(field);
    if (f == it->second.fields_.end())
        return Finish(entry, JavaResult::Fail("java.lang.NoSuchFieldError: " +
                                              std::string(className) + "." + std::string(field)));
    return Finish(entry, Returning(f->second));
}

JavaResult JavaBridge::CallStatic(std::string_view className, std::string_view method,
                                  JavaArgs args) {
    size_t entry = Begin(JavaCall::Kind::CallStatic, className, method, args);
    auto& classes = State().classes;
    auto it = classes.find(className);
    if (it == classes.end())
        return Finish(
            entry, JavaResult::Fail("java.lang.ClassNotFoundException: " + std::string(className)));
    auto m = it->second.methods_.find(method);
    if (m == it->second.methods_.end())
        return Finish(entry, JavaResult::Fail("java.lang.NoSuchMethodError: " +
                                              std::string(className) + "." + std::string(method)));
    // A copy: the stand-in may re-register its class while it runs.
    auto call = m->second;
    return Finish(entry, call(args));
}

JavaResult JavaBridge::Call(const JavaValue& object, std::string_view method, JavaArgs args) {
    // Holding a shared pointer keeps the object alive through the call, even if the method drops
    // the last other reference to it.
    JavaObjectPtr target = object.AsObject();
    size_t entry =
        Begin(JavaCall::Kind::Call, target ? target->className() : std::string(), method, args);
    // A value that is not an object ends here too, not just null: a method foo on the integer 5
    // reports "foo called on 5".
    if (!target)
        return Finish(entry,
                      JavaResult::Fail("java.lang.NullPointerException: " + std::string(method) +
                                       " called on " + object.ToString()));
    auto m = target->methods_.find(method);
    if (m == target->methods_.end())
        return Finish(entry, JavaResult::Fail("java.lang.NoSuchMethodError: " +
                                              target->className() + "." + std::string(method)));
    // Copied because the method receives its object as self and may replace its own entry while
    // running.
    auto call = m->second;
    return Finish(entry, call(*target, args));
}

// The reference is to the live log, so a later access can invalidate iterators and element
// references taken from it.
const std::vector<JavaCall>& JavaBridge::Calls() {
    return State().calls;
}

void JavaBridge::ClearCalls() {
    State().calls.clear();
}

}  // namespace engine
