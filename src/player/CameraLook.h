// CameraLook.h: the touch look. Fingers that go down off the UI controls are registered; those the detection mode
// picks add their movement up during the frame, and after all frame steps the sum turns the body about its up
// axis and pitches the main camera within limits. While the player is hidden nothing turns and the sum is kept.
#pragma once

#include <string>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/input/Touches.h"
#include "platform/ui/EventSystem.h"

namespace ovelka {

class MovementController;

// Which registered fingers steer the view.
enum class TouchDetectMode { FirstTouch = 0, LastTouch = 1, All = 2 };
OVELKA_ENUM(TouchDetectMode, {TouchDetectMode::FirstTouch, "FirstTouch"}, {TouchDetectMode::LastTouch, "LastTouch"},
            {TouchDetectMode::All, "All"})

class CameraLook : public Behaviour {
public:
    static void Reflect(TypeBuilder<CameraLook>& t);
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    float Sensitivity_X() const { return m_Sensitivity.x; }
    void SetSensitivity_X(float x) { m_Sensitivity.x = x; }
    float Sensitivity_Y() const { return m_Sensitivity.y; }
    void SetSensitivity_Y(float y) { m_Sensitivity.y = y; }

    // Derives the signs and the detection rule from the configured fields.
    void OnChangeSettings();
    // From a settings control's index: 0 All, 1 LastTouch, 2 FirstTouch; other values are ignored. The rule
    // follows at the next OnChangeSettings.
    void SetMode(int value);

    TouchDetectMode GetTouchDetectMode() const { return m_TouchDetectMode; }
    float VerticalRotation() const { return m_VerticalRot; }
    const std::vector<std::string>& AvailableTouchesId() const { return m_AvailableTouchesId; }
    vec2 delta{0};  // finger movement summed since it was last applied [Units: pixels]

private:
    using TouchRule = bool (CameraLook::*)(const input::Touch&) const;
    bool IsFirstTouch(const input::Touch& touch) const;
    bool IsLastTouch(const input::Touch& touch) const;
    bool IsAnyTouch(const input::Touch& touch) const;
    void Unregister(const std::string& id);

    float m_BottomClamp = 90;  // [Units: degrees] the pitch goes down to -m_BottomClamp
    float m_TopClamp = 90;     // [Units: degrees]
    bool m_InvertX = false;
    bool m_InvertY = false;
    int m_TouchLimit = 10;     // a finger is registered while at most this many are: up to m_TouchLimit + 1
    vec2 m_Sensitivity{1, 1};  // x scales the turn, y the pitch
    TouchDetectMode m_TouchDetectMode = TouchDetectMode::FirstTouch;
    float invertX = 1, invertY = 1;
    float m_HorizontalRot = 0;  // [Units: degrees] the turn of this frame
    float m_VerticalRot = 0;    // [Units: degrees] the camera's pitch
    TouchRule m_IsTouchAvailable = nullptr;
    std::vector<std::string> m_AvailableTouchesId;  // finger ids as decimal text, in the order of registration
    Ref<ui::EventSystem> m_EventStytem;
    Ref<Transform> m_CameraTransform;
    Ref<MovementController> _player;
};

}  // namespace ovelka
