// DebugCanvas.h: a developer overlay on a UI canvas. Creates six text lines in the canvas's top-left corner and
// writes a rigid body's speed, the highest speed seen, the input manager's look value and the first touch's
// movement into them every frame. Lines 2 and 3 (jump heights) keep their labels: nothing writes them.
#pragma once

#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

namespace ovelka {

class DebugCanvas : public Behaviour {
public:
    static void Reflect(TypeBuilder<DebugCanvas>& t);

    // One line: a new object named labelText under parent, with a UI text showing labelText, anchored and pivoted
    // at the top-left corner, font size 50, 900 x 400. The caller places it.
    ui::Text* CreateTextMeshObject(const std::string& labelText, Transform& parent);
    // The six lines as the first children of this object, in index order, each at its place.
    void CreateTextMeshObjects();
    // Writes lines 0, 1, 4 and 5.
    void UpdateTexts();
    // Writes lines 2 and 3.
    void UpdateJumpTexts();

    void Start() override;
    void Update() override;

private:
    // The text of line index, found by child index; null if it is gone.
    ui::Text* Line(size_t index) const;
    void SetLine(size_t index, std::string_view text) const;
    float BodySpeed() const;

    Ref<Rigidbody> _rb;               // the body whose speed is shown
    bool _onlyWithDeveloperOverlay = false;  // the canvas is drawn only while the developer overlay (F1) is on
    float _currentVelocityValue = 0;  // units per second
    float _maxVelocityValue = 0;      // units per second, since the first frame
    float _jumpStartHeight = 0;       // the body's height on the first frame
    float _maxJumpHeight = 0;         // the same height; not updated afterwards
};

}  // namespace ovelka
