/*
 * Keeps a list of options with one selected, and builds its open list from scene objects each time
 * it is shown. Show places a full-size blocker and a list of items under the canvas root; an item
 * sets the value and closes the list, a click on the blocker only closes it. Each item and the
 * blocker point back to the dropdown through a Ref, and Hide destroys both parts. Value changes go
 * through Clamp and refresh the caption, and SetValue alone fires the change event.
 */
#include "Dropdown.h"

#include "Canvas.h"
#include "Image.h"
#include "Text.h"
#include "platform/core/Engine.h"
#include "UiSystem.h"

namespace ovelka::ui {

namespace {

// An item of an open list: picks its option. The selected one takes the focus when the list opens.
class DropdownItem : public Behaviour, public PointerHandler, public FocusHandler {
public:
    // Looked up again at each use, so an item whose dropdown is gone does nothing.
    Ref<Dropdown> owner;
    int index = 0;
    bool WantsPress() const override { return true; }
    void OnPointerClick(const PointerEventData&) override { OnSubmit(); }
    bool CanFocus() const override { return true; }
    bool PrefersFocus() const override { return owner && owner->Value() == index; }
    void OnSubmit() override {
        if (Dropdown* d = owner.Get()) {
            // The value is set first, so listeners of the change event run before the list is
            // taken down.
            d->SetValue(index);
            d->Hide();
        }
    }
    bool OnCancel() override {
        if (Dropdown* d = owner.Get()) d->Hide();
        return true;
    }
    void OnEnable() override {
        if (auto* ui = engine().Get<UiSystem>()) ui->AddFocusControl(this, this);
    }
    void OnDisable() override {
        if (auto* ui = engine().Get<UiSystem>()) ui->RemoveFocusControl(this);
    }
};

// The transparent layer behind an open list: a click on it closes the list.
class DropdownBlocker : public Behaviour, public PointerHandler {
public:
    Ref<Dropdown> owner;
    bool WantsPress() const override { return true; }
    void OnPointerClick(const PointerEventData&) override {
        if (Dropdown* d = owner.Get()) d->Hide();
    }
};

RectTransform& AddRect(GameObject& go, vec2 anchorMin, vec2 anchorMax, vec2 pivot, vec2 position, vec2 size) {
    auto* rt = go.AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return *rt;
}

}  // namespace

void Dropdown::Reflect(TypeBuilder<Dropdown>& t) {
    t.Field("captionText", &Dropdown::_captionText)
        .Field("options", &Dropdown::_options)
        .Field("value", &Dropdown::_value)
        .Field("itemHeight", &Dropdown::_itemHeight)
        .Field("interactable", &Dropdown::_interactable)
        .Field("onValueChanged", &Dropdown::_onValueChanged)
        .Method("SetValue", &Dropdown::SetValue)
        .Method("Show", &Dropdown::Show)
        .Method("Hide", &Dropdown::Hide);
}

void Dropdown::OnEnable() {
    if (auto* ui = engine().Get<UiSystem>()) ui->AddFocusControl(this, this);
}

void Dropdown::OnDisable() {
    if (auto* ui = engine().Get<UiSystem>()) ui->RemoveFocusControl(this);
    // The list hangs under the canvas root, not under this object, so it has to be closed
    // explicitly.
    Hide();
}

void Dropdown::ClearOptions() {
    _options.clear();
    // Goes back to the first index without firing the change event.
    _value = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::AddOption(std::string option) {
    _options.push_back(std::move(option));
    RefreshShownValue();
}

// With three options, 7 becomes 2 and -1 becomes 0. The empty case is handled apart because
// std::clamp is undefined when its upper bound, here -1, lies below the lower.
int Dropdown::Clamp(int index) const { return _options.empty() ? 0 : std::clamp(index, 0, int(_options.size()) - 1); }

void Dropdown::SetValue(int index) {
    const int old = _value;
    SetValueWithoutNotify(index);
    // Compares after clamping: with three options and 2 selected, SetValue(9) lands on 2 again and
    // fires nothing.
    if (_value != old) _onValueChanged.Invoke(_value);
}

void Dropdown::SetValueWithoutNotify(int index) {
    _value = Clamp(index);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // Clamps once more because _value is also a reflected field and may not have come through
    // SetValue; an empty option list blanks the caption.
    if (Text* caption = _captionText.Get())
        caption->SetText(_options.empty() ? std::string() : _options[size_t(Clamp(_value))]);
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::Show() {
    auto* canvas = gameObject().GetComponentInParent<Canvas>();
    auto* self = GetComponent<RectTransform>();
    auto* ui = engine().Get<UiSystem>();
    // Every requirement is checked before the first object is created, so a refused call leaves
    // nothing behind in the scene.
    if (IsExpanded() || !canvas || !self || !ui || _options.empty()) return;
    Scene& scene = gameObject().scene();
    Transform& root = canvas->transform();

    // Created before the list, under the same parent, to lie behind it.
    GameObject& blocker = scene.CreateObject("Blocker", &root);
    AddRect(blocker, vec2(0), vec2(1), vec2(0.5f), vec2(0), vec2(0));
    blocker.AddComponent<UiImage>()->SetColor({0, 0, 0, 0});
    blocker.AddComponent<DropdownBlocker>()->owner = this;

    // Under the caption, in canvas units from the root rectangle's corner.
    const input::Screen& screen = ui->GetScreen();
    const float scale = canvas->ScaleFactor(screen);
    const Rect rootRect = canvas->RootRect(screen);
    const Rect& at = self->ScreenRect();
    // The dropdown's bottom left corner, which the list's pivot (0, 1) makes the list's top left,
    // so the list opens downwards. Pixels become canvas units, then relative to the root: with
    // scale 2, a corner at (400, 600) and a root corner at (50, 0), the result is (150, 300).
    const vec2 topLeft = vec2(at.min.x, at.min.y) / scale - rootRect.min;
    // One row for each option, with no upper limit: four options of height 30 make 120.
    const float height = _itemHeight * float(_options.size());
    GameObject& list = scene.CreateObject("Dropdown List", &root);
    AddRect(list, vec2(0), vec2(0), vec2(0, 1), topLeft, vec2(at.size.x / scale, height));
    list.AddComponent<UiImage>()->SetColor({0.12f, 0.12f, 0.14f, 0.95f});
    const Text* caption = _captionText.Get();
    for (size_t i = 0; i < _options.size(); ++i) {
        GameObject& item = scene.CreateObject("Item " + std::to_string(i) + ": " + _options[i], &list.transform());
        // Rows hang from the list's top edge and step down by their own height: at height 30, item
        // 2 sits at -60.
        AddRect(item, vec2(0, 1), vec2(1, 1), vec2(0.5f, 1), vec2(0, -_itemHeight * float(i)), vec2(0, _itemHeight));
        const bool selected = int(i) == _value;
        item.AddComponent<UiImage>()->SetColor(selected ? Color{0.3f, 0.3f, 0.35f, 1} : Color{0.18f, 0.18f, 0.2f, 1});
        auto* pick = item.AddComponent<DropdownItem>();
        pick->owner = this;
        pick->index = int(i);
        GameObject& label = scene.CreateObject("Label", &item.transform());
        AddRect(label, vec2(0), vec2(1), vec2(0.5f), vec2(8, 0), vec2(-16, 0));
        auto* text = label.AddComponent<Text>();
        text->SetText(_options[i]);
        text->SetAlignment(TextAnchor::MiddleLeft);
        // Keeps the label from taking the pointer in place of the item it covers.
        text->SetRaycastTarget(false);
        // Rows copy the caption's size and colour; without a caption the text keeps its defaults.
        if (caption) {
            text->SetFontSize(caption->FontSize());
            text->SetColor(caption->GetColor());
        }
    }
    // Hide reaches the whole open list through these two roots, as items and labels are children
    // of the list.
    _blocker = &blocker;
    _list = &list;
}

// May be called with nothing open, as OnDisable does: empty references are skipped.
void Dropdown::Hide() {
    for (Ref<GameObject>* part : {&_list, &_blocker})
        if (GameObject* go = part->Get()) {
            go->SetActive(false);  // gone for pointers at once; deleted at the end of the frame
            go->scene().Destroy(go);
        }
    // Cleared at once, though the objects live until the end of the frame, so that a Show in the
    // same frame starts from empty references.
    _list = nullptr;
    _blocker = nullptr;
}

}  // namespace ovelka::ui
