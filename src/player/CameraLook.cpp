/*
 * Turns finger movement into view rotation in two steps. Update keeps the list of finger ids, asks
 * the rule picked by OnChangeSettings whether a touch counts, and sums the accepted movement in
 * delta. LateUpdate scales that sum to degrees, turns this object and pitches the main camera,
 * then clears the sum. The rule pointer is null until Start has called OnChangeSettings, and a
 * null rule lets no touch steer.
 */
#include "CameraLook.h"

#include <algorithm>

#include "MovementController.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"

namespace ovelka {

using input::TouchPhase;

void CameraLook::Reflect(TypeBuilder<CameraLook>& t) {
    t.Field("m_BottomClamp", &CameraLook::m_BottomClamp)
        .Field("m_TopClamp", &CameraLook::m_TopClamp)
        .Field("m_InvertX", &CameraLook::m_InvertX)
        .Field("m_InvertY", &CameraLook::m_InvertY)
        .Field("m_TouchLimit", &CameraLook::m_TouchLimit)
        .Field("m_Sensitivity", &CameraLook::m_Sensitivity)
        .Field("m_TouchDetectMode", &CameraLook::m_TouchDetectMode)
        .Method("Sensitivity_X", &CameraLook::SetSensitivity_X)
        .Method("Sensitivity_Y", &CameraLook::SetSensitivity_Y)
        .Method("OnChangeSettings", &CameraLook::OnChangeSettings)
        .Method("SetMode", &CameraLook::SetMode)
        .State("m_VerticalRot", &CameraLook::m_VerticalRot)
        .State("m_AvailableTouchesId", &CameraLook::m_AvailableTouchesId);
}

void CameraLook::Start() {
    _player = GetComponent<MovementController>();
    if (render::Camera* camera = render::Camera::Main(gameObject().scene())) {
        m_CameraTransform = &camera->transform();
    } else {
        engine().log().Error("Can't find any main camera in scene!\n(Set your camera tag as MainCamera)");
    }
    auto* ui = engine().Get<ui::UiSystem>();
    if (ui::EventSystem* events = ui ? ui->CurrentEventSystem() : nullptr) {
        m_EventStytem = events;
    } else {
        engine().log().Error("Scene has no Event System!");
    }
    OnChangeSettings();
}

void CameraLook::OnChangeSettings() {
    invertX = m_InvertX ? -1.0f : 1.0f;
    invertY = m_InvertY ? -1.0f : 1.0f;
    switch (m_TouchDetectMode) {
        case TouchDetectMode::FirstTouch: m_IsTouchAvailable = &CameraLook::IsFirstTouch; break;
        case TouchDetectMode::LastTouch: m_IsTouchAvailable = &CameraLook::IsLastTouch; break;
        case TouchDetectMode::All: m_IsTouchAvailable = &CameraLook::IsAnyTouch; break;
    }
}

void CameraLook::SetMode(int value) {
    if (value >= 0 && value <= 2) m_TouchDetectMode = TouchDetectMode(2 - value);
}

// front() needs a non-empty list, which Update ensures before it calls a rule. When the first
// finger lifts, the next one registered becomes the front and takes over the steering.
bool CameraLook::IsFirstTouch(const input::Touch& touch) const {
    return m_AvailableTouchesId.front() == std::to_string(touch.fingerId);
}

bool CameraLook::IsLastTouch(const input::Touch& touch) const {
    return m_AvailableTouchesId.back() == std::to_string(touch.fingerId);
}

bool CameraLook::IsAnyTouch(const input::Touch& touch) const {
    return std::ranges::find(m_AvailableTouchesId, std::to_string(touch.fingerId)) != m_AvailableTouchesId.end();
}

void CameraLook::Unregister(const std::string& id) {
    if (auto it = std::ranges::find(m_AvailableTouchesId, id); it != m_AvailableTouchesId.end())
        m_AvailableTouchesId.erase(it);
}

void CameraLook::Update() {
    auto* input = engine().Get<input::InputSystem>();
    if (!input) return;
    for (const input::Touch& touch : input->GetTouches().All()) {
        const std::string id = std::to_string(touch.fingerId);
        // A finger can join only in the frame it goes down, so one that began on a UI control
        // stays out even if it slides off later. This runs before the empty check, so a new finger
        // can steer at once.
        if (touch.phase == TouchPhase::Began && m_EventStytem &&
            !m_EventStytem->IsPointerOverGameObject(touch.fingerId) &&
            int(m_AvailableTouchesId.size()) <= m_TouchLimit)
            m_AvailableTouchesId.push_back(id);
        if (m_AvailableTouchesId.empty()) continue;
        // A cancelled finger leaves like a lifted one; kept, it would hold its place in the list for good.
        const bool lifted = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        if (m_IsTouchAvailable && (this->*m_IsTouchAvailable)(touch)) {
            // Added before the finger is unregistered, so the movement of its last frame still
            // counts.
            delta += input->LookDelta(touch);
            if (lifted) Unregister(id);
        } else if (lifted) {
            // With FirstTouch or LastTouch, a registered finger that isn't steering can lift too
            // and must leave the list. For an id that was never registered this does nothing.
            Unregister(id);
        }
    }
}

void CameraLook::LateUpdate() {
    if (_player && _player->IsPlayerHidden()) return;  // the sum waits for the first visible frame
    const float dt = engine().time().DeltaTime();
    m_HorizontalRot = delta.x * m_Sensitivity.x * dt * invertX;
    // The pitch is accumulated and clamped here, then set as an absolute angle. With sensitivity
    // 1, no inversion and dt 0.02, a delta.y of 500 adds 10 degrees: from 85 the pitch stops at
    // the default limit of 90.
    m_VerticalRot = glm::clamp(m_VerticalRot + delta.y * m_Sensitivity.y * dt * invertY, -m_BottomClamp, m_TopClamp);
    if (m_CameraTransform) m_CameraTransform->SetLocalEulerAngles(vec3(m_VerticalRot, 0, 0));
    // The turn is relative, so only this frame's share is passed on; the body's own rotation holds
    // the total.
    transform().Rotate(vec3(0, m_HorizontalRot, 0));
    delta = vec2(0);
}

}  // namespace ovelka
