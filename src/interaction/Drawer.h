// Drawer.h: slides out and back along its parent's x axis and plays its own clips on its own audio source.
#pragma once

#include "InteractionBase.h"
#include "platform/audio/AudioSource.h"
#include "platform/tween/Tween.h"

namespace ovelka {

class Drawer : public InteractionBase {
public:
    static void Reflect(TypeBuilder<Drawer>& t);
    void Start() override;
    void OnInteract() override;

    bool IsOpen() const { return _isOpen; }

private:
    void OpenDrawer();
    void CloseDrawer();
    void Slide(float toX, const AssetPath& clip);

    vec3 _closedPosition{0};        // the local position on the first frame
    vec3 _openPosition{0};          // [Units: m] only x is read: the open drawer's local x
    float _animationDuration = 0.2f;  // [Limit: >= 0] [Units: s]
    AssetPath _openSound, _closeSound;
    Ref<AudioSource> _audioSource;  // on the own object; may be missing (then it slides in silence)
    bool _isOpen = false;
    tween::Tween _openCloseTween;
};

}  // namespace ovelka
