// PickupItem.h: an item that is carried in front of the camera (pickable) or collected into the inventory's set
// (consumable); and its two kinds that other behaviours recognise, Book and Crowbar. Needs a collider and a rigid
// body on its own object.
#pragma once

#include "InteractionBase.h"
#include "platform/core/GlobalEvent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace ovelka {

class PickupItem : public InteractionBase {
public:
    // Raised with the item when it is picked up or collected; not on a drop.
    static inline GlobalEvent<PickupItem*> ItemPicked;

    static void Reflect(TypeBuilder<PickupItem>& t);
    void Start() override;
    // Picks up, drops or collects.
    void OnInteract() override;
    // Clears every rigid-body constraint: from now on the item falls and tumbles freely.
    void ResetForDrop();

    int ItemIndex() const { return _itemIndex; }
    bool Picked() const { return _picked; }

private:
    void SetupItem();
    void PickUp();
    void Drop();

    int _itemIndex = 0;  // not read by the game
    bool _picked = false;
    vec3 _holdPositionOffset{0, -0.5f, 1.5f};  // [Units: m] carried position in the camera's frame
    vec3 _holdRotationOffset{0, 0, 0};         // [Units: degrees] carried rotation in the camera's frame
    Ref<render::Camera> _playerCamera;
    Ref<Collider> _collider;
    Ref<Rigidbody> _rb;
};

class Book : public PickupItem {
public:
    static void Reflect(TypeBuilder<Book>& t);
    // Logs "placed"; a level's configured event calls it.
    void OnPlace();
};

// Its type alone marks the tool that pries wooden planks off.
class Crowbar : public PickupItem {
public:
    static void Reflect(TypeBuilder<Crowbar>& t);
};

}  // namespace ovelka
