// ConfiguredEvent.h: a list of calls wired in the scene (target, method, optional argument), plus listeners in code.
//
// Scene file form: [{"target": "objectId", "component": "Door", "method": "Open", "arg": 1.5}, ...]
// Without "component" the method is one of GameObject's (SetActive). A call without "arg" to a method that takes one
// receives the argument the event is raised with (a slider's value, a drop-down's index). A method of several
// arguments gets them as a list: "args": [[0, 1, 2], true, 90]; an object argument is {"ref": "objectId"}, an
// enumeration's value its name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "FieldTraits.h"

namespace ovelka {

class ConfiguredEvent {
public:
    ConfiguredEvent() = default;
    // A copy (an instantiated object's) carries the wired calls, not the listeners code added to the original.
    ConfiguredEvent(const ConfiguredEvent& other) : _calls(other._calls) {}
    ConfiguredEvent& operator=(const ConfiguredEvent& other) {
        _calls = other._calls;
        _listeners.clear();
        return *this;
    }
    ConfiguredEvent(ConfiguredEvent&&) = default;
    ConfiguredEvent& operator=(ConfiguredEvent&&) = default;

    struct Call {
        Ref<Object> target;
        const MethodInfo* method = nullptr;
        Value arg;                // monostate: pass the raised argument
        std::vector<Value> args;  // a method of several arguments: each of them
    };

    void AddListener(std::function<void(const Value&)> listener) { _listeners.push_back(std::move(listener)); }
    void AddListener(std::function<void()> listener) {
        _listeners.push_back([l = std::move(listener)](const Value&) { l(); });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    void AddCall(Call call) { _calls.push_back(std::move(call)); }

    // Calls every wired method whose target is alive, then every listener, in order.
    void Invoke(const Value& arg = {}) const;

    const std::vector<Call>& Calls() const { return _calls; }
    std::vector<Call>& Calls() { return _calls; }
    size_t ListenerCount() const { return _listeners.size(); }

private:
    std::vector<Call> _calls;
    std::vector<std::function<void(const Value&)>> _listeners;
};

template <>
struct FieldTraits<ConfiguredEvent> {
    static constexpr const char* Kind = "event";
    static void Read(const Json& j, ConfiguredEvent& out, FieldReader& r);
    static Json Write(const ConfiguredEvent& e);
    static void Remap(ConfiguredEvent& e, const RefRemap& map);
};

// The reflected methods of GameObject itself, for event calls without a component.
const TypeInfo& GameObjectType();

}  // namespace ovelka
