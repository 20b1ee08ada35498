/*
 * Moves an item between lying in the world, hanging from the camera and being collected.
 * OnInteract chooses the path, and _picked decides between PickUp and Drop. ItemPicked tells the
 * Inventory about pick-ups, but Drop does not: whoever drops an item must call
 * Inventory::RemoveItem afterwards, which also lifts the resting constraints through ResetForDrop.
 */
#include "PickupItem.h"

#include "game/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"

namespace ovelka {

namespace {
// Resting before the first drop: it may only move up and down (position x and z, and every rotation, frozen).
constexpr auto kRestingConstraints = RigidbodyConstraints(122);
constexpr float kDropRise = 1.3f;  // [Units: m] a dropped item starts this far above where it was held
}  // namespace

void PickupItem::Reflect(TypeBuilder<PickupItem>& t) {
    t.Base<InteractionBase>("InteractionBase")
        .Field("_itemIndex", &PickupItem::_itemIndex)
        .Field("_picked", &PickupItem::_picked)
        .Field("_holdPositionOffset", &PickupItem::_holdPositionOffset)
        .Field("_holdRotationOffset", &PickupItem::_holdRotationOffset)
        .Method("ResetForDrop", &PickupItem::ResetForDrop);
}

void PickupItem::Start() {
    InteractionBase::Start();
    _playerCamera = render::Camera::Main(gameObject().scene());
    _collider = GetComponent<Collider>();
    _rb = GetComponent<Rigidbody>();
    const std::string where = "PickupItem on '" + gameObject().Name() + "': ";
    if (!_collider) engine().log().Warning(where + "no Collider on its object; it keeps its collision when carried");
    if (!_rb) engine().log().Warning(where + "no Rigidbody on its object; it will not fall when dropped");
    SetupItem();
}

void PickupItem::SetupItem() {
    if (_rb) _rb->SetConstraints(kRestingConstraints);
}

void PickupItem::OnInteract() {
    InteractionBase::OnInteract();
    if (!_isInteractable && _isPickable) return;  // a placed item stays where it is
    if (_isConsumable) {
        // Collecting changes neither _picked, the parent nor the physics; the Inventory's listener
        // notes the id and deactivates the object.
        ItemPicked.Raise(this);
        SoundManager::PlaySound(SoundEffectType::ItemPickup);
        return;
    }
    const bool wasPicked = _picked;
    // Flipped before the call, so during PickUp the listeners of ItemPicked already see Picked()
    // as true.
    _picked = !_picked;
    if (wasPicked) Drop();
    else PickUp();
    SoundManager::PlaySound(SoundEffectType::ItemPickup);
}

void PickupItem::PickUp() {
    ItemPicked.Raise(this);
    // Taken before the item is attached to the camera, so the position is where the item lay.
    SoundManager::ChangePosition(transform().Position());
    if (render::Camera* camera = _playerCamera.Get()) {
        transform().SetParent(&camera->transform(), true);
        transform().SetLocalPosition(_holdPositionOffset);
    }
    // Toggled, not set: PickUp and Drop must alternate for the collider to get its original
    // setting back.
    if (_collider) _collider->SetIsTrigger(!_collider->IsTrigger());
    // Kinematic while carried, so that physics does not pull the item away from the camera.
    if (_rb) _rb->SetIsKinematic(true);
    transform().SetLocalEulerAngles(_holdRotationOffset);
    gameObject().SetLayer(NameToLayer("PickedItem"));
}

void PickupItem::Drop() {
    transform().SetParent(nullptr, true);
    if (_collider) _collider->SetIsTrigger(!_collider->IsTrigger());
    if (_rb) _rb->SetIsKinematic(false);
    const vec3 p = transform().Position();
    // Only the height changes: an item held at y = 1.1 starts its fall at y = 2.4.
    transform().SetPosition({p.x, p.y + kDropRise, p.z});
    gameObject().SetLayer(NameToLayer("Default"));
}

void PickupItem::ResetForDrop() {
    if (_rb) _rb->SetConstraints(RigidbodyConstraints::None);
}

void Book::Reflect(TypeBuilder<Book>& t) { t.Base<PickupItem>("PickupItem").Method("OnPlace", &Book::OnPlace); }

void Book::OnPlace() { engine().log().Info("placed"); }

void Crowbar::Reflect(TypeBuilder<Crowbar>& t) { t.Base<PickupItem>("PickupItem"); }

}  // namespace ovelka
