/*
 * Keeps the flags and outline that interactable objects share. Showing and hiding the hint both
 * come down to SetOutlineWidth, where zero means hidden, and Start uses it too so that an object
 * begins without a highlight.
 */
#include "InteractionBase.h"

#include "platform/core/Engine.h"

namespace ovelka {

namespace {
constexpr float kShownOutlineWidth = 3;
}

void InteractionBase::Reflect(TypeBuilder<InteractionBase>& t) {
    t.Field("_isInteractable", &InteractionBase::_isInteractable)
        .Field("_isPickable", &InteractionBase::_isPickable)
        .Field("_isConsumable", &InteractionBase::_isConsumable)
        .Field("_outline", &InteractionBase::_outline)
        .Field("_interactionDescription", &InteractionBase::_interactionDescription)
        .Field("_isPlaced", &InteractionBase::_isPlaced)
        .Method("OnInteract", &InteractionBase::OnInteract);
}

void InteractionBase::Start() {
    // A configured outline wins; the object's own is only the fallback.
    if (!_outline) _outline = GetComponent<render::Outline>();
    SetOutlineWidth(0);
}

void InteractionBase::OnInteract() {
    if (!_isInteractable) return;
    engine().log().Info("interacted");
    OnHideInteractionHint();
}

void InteractionBase::OnShowInteractionHint() {
    if (!_isInteractable) return;
    SetOutlineWidth(kShownOutlineWidth);
    engine().log().Info("showing interaction hints");
}

// Unlike showing, hiding does not test _isInteractable, so an object switched off while
// highlighted can still lose its outline.
void InteractionBase::OnHideInteractionHint() { SetOutlineWidth(0); }

void InteractionBase::SetOutlineWidth(float width) {
    if (render::Outline* outline = _outline.Get()) {
        outline->SetOutlineWidth(width);
        outline->SetNeedsRefresh(true);
    }
}

}  // namespace ovelka
