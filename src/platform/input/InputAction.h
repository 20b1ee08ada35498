// InputAction.h: one action of an action map: its bindings, its current value, its held state and its press in this
// frame, and the callbacks that follow its phases.
//
// Phases by type:
//   Value:       Started and Performed when the control leaves rest, Performed at each change, Canceled at rest.
//   Button:      Started when the control leaves rest, Performed when it reaches the press point, Canceled at rest.
//   PassThrough: Performed at every change of a bound control, with that control's value; no Started or Canceled.
// Every type is held while its strength is at or past PressPoint; disabling an action in progress cancels it.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ControlPath.h"
#include "Processors.h"

namespace ovelka::input {

class ActionMap;
class InputAction;

enum class ActionType : uint8_t { Value, Button, PassThrough };
enum class ActionPhase : uint8_t { Disabled, Waiting, Started, Performed, Canceled };
const char* ActionTypeName(ActionType type);
const char* ActionPhaseName(ActionPhase phase);

inline constexpr float PressPoint = 0.5f;

struct Binding {
    enum class Kind : uint8_t { Single, Composite, Part };
    Kind kind = Kind::Single;
    std::string id, name, path, groups;  // as written; groups separated by ';'
    ControlPath control;                 // Single and Part
    uint8_t part = 0;                    // Part: up, down, left, right
    uint8_t mode = 0;                    // Composite "2DVector": 0 normalised, 1 digital, 2 analog
    std::vector<Processor> processors;
    bool active = true;                  // inside the binding mask
    vec2 last{0};                        // the value it gave at the last update

    bool InGroup(std::string_view group) const;
};

// What a callback receives.
struct CallbackContext {
    InputAction* action = nullptr;
    ActionPhase phase = ActionPhase::Waiting;
    double time = 0;                   // real seconds
    const Binding* binding = nullptr;  // the binding whose control decided the value, if any

    template <class T>
    T ReadValue() const;
    bool Started() const { return phase == ActionPhase::Started; }
    bool Performed() const { return phase == ActionPhase::Performed; }
    bool Canceled() const { return phase == ActionPhase::Canceled; }
};

// What a method named after an action receives when it takes the value: Get<float>(), Get<vec2>(), IsPressed().
struct InputValue {
    const InputAction* action = nullptr;
    template <class T>
    T Get() const;
    bool IsPressed() const;
};

class InputAction {
public:
    using Callback = std::function<void(const CallbackContext&)>;

    InputAction(ActionMap& map, std::string name, std::string id, ActionType type, std::string expectedControlType);

    const std::string& Name() const { return _name; }
    const std::string& Id() const { return _id; }
    ActionType Type() const { return _type; }
    const std::string& ExpectedControlType() const { return _expectedControlType; }  // "", "Button", "Axis", "Vector2"
    ActionMap& Map() const { return _map; }

    ActionPhase Phase() const { return _phase; }
    bool Enabled() const { return _phase != ActionPhase::Disabled; }

    // The current value: float reads x, vec2 both, bool the held state.
    template <class T>
    T ReadValue() const {
        if constexpr (std::is_same_v<T, vec2>) return _value;
        else if constexpr (std::is_same_v<T, bool>) return IsPressed();
        else return T(_value.x);
    }
    float Magnitude() const { return _magnitude; }
    bool IsPressed() const { return _pressed; }
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    bool WasPerformedThisFrame() const;

    // Callbacks; each Add returns a handle for Remove.
    int AddStarted(Callback cb) { return Add(ActionPhase::Started, std::move(cb)); }
    int AddPerformed(Callback cb) { return Add(ActionPhase::Performed, std::move(cb)); }
    int AddCanceled(Callback cb) { return Add(ActionPhase::Canceled, std::move(cb)); }
    void Remove(int handle);

    const std::vector<Binding>& Bindings() const { return _bindings; }
    std::vector<Processor>& Processors() { return _processors; }

private:
    friend class ActionMap;
    friend class ActionSet;
    friend class ActionSetReader;
    int Add(ActionPhase phase, Callback cb);
    void SetEnabled(bool enabled);
    // Reads the bound controls and moves through the phases; the frame number dates presses and releases.
    void Update(const Devices& devices, const Touches& touches);
    ControlValue ReadBinding(size_t index, const Devices& devices, const Touches& touches) const;
    void Fire(ActionPhase phase, const Binding* binding);

    ActionMap& _map;
    std::string _name, _id;
    ActionType _type;
    std::string _expectedControlType;
    std::vector<Binding> _bindings;
    std::vector<Processor> _processors;
    ActionPhase _phase = ActionPhase::Disabled;
    vec2 _value{0};
    float _magnitude = 0;
    bool _pressed = false;
    uint64_t _pressedFrame = 0, _releasedFrame = 0, _performedFrame = 0;  // 0: never
    struct Subscriber {
        int handle;
        ActionPhase phase;
        Callback fn;
    };
    std::deque<Subscriber> _callbacks;  // a deque: callbacks added while one runs leave it in place
    int _nextHandle = 1;
    int _firing = 0;
};

template <class T>
T CallbackContext::ReadValue() const {
    return action->ReadValue<T>();
}
template <class T>
T InputValue::Get() const {
    return action->ReadValue<T>();
}
inline bool InputValue::IsPressed() const { return action->IsPressed(); }

}  // namespace ovelka::input
