/*
 * Shows movement and input figures as lines of text on a canvas. Start records the body's speed
 * and height and creates one child object per line; Update then refreshes the speeds and rewrites
 * the lines through SetLine. Lines are addressed by child index, so they must remain the first
 * children of this object, in the order they were created. UpdateJumpTexts fills the two jump
 * lines when called and isn't part of Update.
 */
#include "DebugCanvas.h"

#include <charconv>

#include "InputManager.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ovelka {

namespace {

// A label's position here is its line's child index, which UpdateTexts and UpdateJumpTexts use as
// plain numbers: reordering the labels means changing those too. A label shows until its line is
// first written.
constexpr const char* kLabels[] = {"Player Velocity: ", "Max Velocity: ", "Jump Height: ",
                                   "Max Jump Height: ", "Look Value: ", "Touch zero: "};
constexpr size_t kLineCount = std::size(kLabels);

// One line's text, built in place so that an unchanged line costs no allocation.
class LineText {
public:
    // Text that doesn't fit in the buffer is cut off at its end.
    LineText& Add(std::string_view s) {
        const size_t n = std::min(s.size(), sizeof _buffer - _size);
        s.copy(_buffer + _size, n);
        _size += n;
        return *this;
    }
    // The shortest text that reads back as the same number: "4", "0.25", "3.9999998".
    LineText& General(float v) { return Put(std::to_chars(Begin(), End(), v)); }
    // Two digits after the point, so 1.5 gives "1.50".
    LineText& Fixed2(float v) { return Put(std::to_chars(Begin(), End(), v, std::chars_format::fixed, 2)); }
    // Points into this object's buffer, so it is valid only while the LineText lives. A temporary
    // lasts until the end of the full SetLine call, which is long enough.
    std::string_view View() const { return {_buffer, _size}; }

private:
    char* Begin() { return _buffer + _size; }
    char* End() { return _buffer + sizeof _buffer; }
    LineText& Put(std::to_chars_result r) {
        // When the number doesn't fit, to_chars reports an error and the size stays as it was, so
        // the number is left out whole.
        if (r.ec == std::errc()) _size = size_t(r.ptr - _buffer);
        return *this;
    }
    char _buffer[96];
    size_t _size = 0;
};

}  // namespace

void DebugCanvas::Reflect(TypeBuilder<DebugCanvas>& t) {
    t.Field("_rb", &DebugCanvas::_rb)
        .Field("_onlyWithDeveloperOverlay", &DebugCanvas::_onlyWithDeveloperOverlay)
        .Method("CreateTextMeshObjects", &DebugCanvas::CreateTextMeshObjects)
        .Method("UpdateTexts", &DebugCanvas::UpdateTexts)
        .Method("UpdateJumpTexts", &DebugCanvas::UpdateJumpTexts);
}

ui::Text* DebugCanvas::CreateTextMeshObject(const std::string& labelText, Transform& parent) {
    GameObject& line = engine().scene().CreateObject(labelText, &parent);
    auto* rect = line.AddComponent<ui::RectTransform>();
    // With anchors and pivot all at (0, 1), the anchored position is the offset of the line's own
    // corner from the same corner of the parent.
    rect->SetAnchors(vec2(0, 1), vec2(0, 1));
    rect->SetPivot(vec2(0, 1));
    rect->SetSizeDelta(vec2(900, 400));
    auto* text = line.AddComponent<ui::Text>();
    text->SetText(labelText);
    text->SetFontSize(50);
    text->SetRaycastTarget(false);  // the overlay never takes a touch from the controls under it
    return text;
}

void DebugCanvas::CreateTextMeshObjects() {
    ui::Text* lines[kLineCount];
    for (size_t i = 0; i < kLineCount; ++i) lines[i] = CreateTextMeshObject(kLabels[i], transform());
    for (size_t i = 0; i < kLineCount; ++i)
        lines[i]->GetComponent<ui::RectTransform>()->SetAnchoredPosition(vec2(10, -10 - 70 * float(i)));
}

void DebugCanvas::Start() {
    // The input layer tracks every touch with its finger; there is nothing to switch on.
    _currentVelocityValue = _maxVelocityValue = BodySpeed();
    // The body's height at the start is the zero that UpdateJumpTexts measures from; without a
    // body it is 0.
    _jumpStartHeight = _maxJumpHeight = _rb ? _rb->transform().Position().y : 0;
    CreateTextMeshObjects();
}

void DebugCanvas::Update() {
    // Only the Canvas component is switched, not this behaviour, so the maximum speed is still
    // tracked while the overlay is hidden.
    if (_onlyWithDeveloperOverlay)
        if (auto* canvas = GetComponent<ui::Canvas>()) canvas->SetEnabled(engine().debugDraw().OverlayShown());
    _currentVelocityValue = BodySpeed();
    _maxVelocityValue = std::max(_currentVelocityValue, _maxVelocityValue);
    UpdateTexts();
}

void DebugCanvas::UpdateTexts() {
    SetLine(0, LineText().Add("Player Velocity: ").General(_currentVelocityValue).View());
    SetLine(1, LineText().Add("Max Velocity: ").General(_maxVelocityValue).View());
    if (const InputManager* input = InputManager::Instance()) {
        const vec2 look = input->GetLookInput();
        SetLine(4, LineText().Add("Look Input: (").Fixed2(look.x).Add(", ").Fixed2(look.y).Add(", 0.00)").View());
    }
    const auto* input = engine().Get<input::InputSystem>();
    if (!input) return;
    // Shows the first active touch only. With none active the line keeps its last text.
    for (const input::Touch& touch : input->GetTouches().All())
        if (touch.IsActive()) {
            const vec2 d = touch.delta;
            SetLine(5, LineText().Add("Touch zero: (").Fixed2(d.x).Add(", ").Fixed2(d.y).Add(")").View());
            break;
        }
}

void DebugCanvas::UpdateJumpTexts() {
    const float height = _rb ? _rb->transform().Position().y : 0;
    SetLine(2, LineText().Add("Jump Height: ").General(height - _jumpStartHeight).View());
    SetLine(3, LineText().Add("Max Jump Height: ").General(_maxJumpHeight).View());
}

ui::Text* DebugCanvas::Line(size_t index) const {
    // A line that doesn't exist gives null, which SetLine skips, so the update methods can run
    // before the lines are created.
    if (index >= transform().ChildCount()) return nullptr;
    return transform().GetChild(index).GetComponent<ui::Text>();
}

void DebugCanvas::SetLine(size_t index, std::string_view text) const {
    ui::Text* line = Line(index);
    // Compared first, so that SetText is called only for a text that differs.
    if (line && line->GetText() != text) line->SetText(text);
}

// The length of the whole velocity, so vertical movement counts as well; 0 without a body.
float DebugCanvas::BodySpeed() const { return _rb ? glm::length(_rb->Velocity()) : 0; }

}  // namespace ovelka
