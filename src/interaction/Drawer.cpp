/*
 * Slides a drawer between its first-frame position and a configured open one, along local x only.
 * OnInteract stops any running slide and picks a direction from _isOpen; both directions end in
 * Slide, which flips the flag, plays the clip and starts the tween.
 */
#include "Drawer.h"

#include "platform/tween/Tweens.h"

namespace ovelka {

void Drawer::Reflect(TypeBuilder<Drawer>& t) {
    t.Base<InteractionBase>("InteractionBase")
        .Field("_openPosition", &Drawer::_openPosition)
        .Field("_animationDuration", &Drawer::_animationDuration)
        .Field("_openSound", &Drawer::_openSound)
        .Field("_closeSound", &Drawer::_closeSound)
        .Field("_isOpen", &Drawer::_isOpen);
}

void Drawer::Start() {
    InteractionBase::Start();
    _closedPosition = transform().LocalPosition();
    _audioSource = GetComponent<AudioSource>();
}

void Drawer::OnInteract() {
    if (!_isInteractable) return;
    // The flag was flipped when the stopped slide began, so this press sends the drawer back.
    if (_openCloseTween.IsActive()) _openCloseTween.Kill();
    if (_isOpen) CloseDrawer();
    else OpenDrawer();
}

void Drawer::OpenDrawer() { Slide(_openPosition.x, _openSound); }

void Drawer::CloseDrawer() { Slide(_closedPosition.x, _closeSound); }

void Drawer::Slide(float toX, const AssetPath& clip) {
    // Flipping is right only because OnInteract chose the direction from this same flag; a direct
    // call to OpenDrawer on an open drawer would mark it closed.
    _isOpen = !_isOpen;
    if (_audioSource && !clip.Empty()) _audioSource->PlayOneShot(clip, 1);
    _openCloseTween = tween::LocalMoveX(transform(), toX, _animationDuration);
}

}  // namespace ovelka
