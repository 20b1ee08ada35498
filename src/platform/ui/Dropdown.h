// Dropdown.h: a drop-down list: options by text, the selected index shown in a caption text, and a value-changed
// event that gets the new index. A click opens the list over the canvas; a click on an item picks it, a click
// anywhere else closes the list. By the keys and the gamepad: submit on the focused drop-down opens the list with
// the selected item focused, submit on an item picks it, Back closes the list.
#pragma once

#include <string>
#include <vector>

#include "Focus.h"
#include "PointerEvents.h"
#include "RectTransform.h"
#include "platform/core/ConfiguredEvent.h"

namespace ovelka::ui {

class Text;

class Dropdown : public Behaviour, public PointerHandler, public FocusHandler {
public:
    static void Reflect(TypeBuilder<Dropdown>& t);
    void Awake() override { RefreshShownValue(); }
    void OnEnable() override;
    void OnDisable() override;

    void ClearOptions();
    void AddOptions(const std::vector<std::string>& options);
    void AddOption(std::string option);
    const std::vector<std::string>& Options() const { return _options; }

    int Value() const { return _value; }
    // Clamps to the options; the value-changed event gets the new index if it changed.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    ConfiguredEvent& OnValueChanged() { return _onValueChanged; }
    // Writes the selected option into the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return bool(_list); }

    bool WantsPress() const override { return _interactable; }
    void OnPointerClick(const PointerEventData&) override;

    bool CanFocus() const override { return _interactable; }
    void OnSubmit() override { Show(); }

private:
    int Clamp(int index) const;
    Ref<Text> _captionText;
    std::vector<std::string> _options;
    int _value = 0;
    float _itemHeight = 60;  // canvas units
    bool _interactable = true;
    ConfiguredEvent _onValueChanged;
    Ref<GameObject> _blocker, _list;
};

}  // namespace ovelka::ui
