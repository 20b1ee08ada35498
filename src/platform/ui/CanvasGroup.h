// CanvasGroup.h: the opacity of a whole UI subtree (multiplied into every element in it), and whether the subtree
// takes pointers and may be pressed.
#pragma once

#include "RectTransform.h"

namespace ovelka::ui {

class CanvasGroup : public Behaviour, public LayoutMark {
public:
    static void Reflect(TypeBuilder<CanvasGroup>& t) {
        t.Field("alpha", &CanvasGroup::_alpha)
            .Field("interactable", &CanvasGroup::_interactable)
            .Field("blocksRaycasts", &CanvasGroup::_blocksRaycasts);
    }
    // A getter and setter pair that a tween can drive.
    float Opacity() const { return _alpha; }
    void SetOpacity(float alpha) { Change(_alpha, glm::clamp(alpha, 0.0f, 1.0f)); }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { Change(_interactable, on); }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { Change(_blocksRaycasts, on); }

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace ovelka::ui
