// Layers.h: the named layers and layer masks.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace ovelka {

namespace layer {
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int UI = 5;
inline constexpr int PickedItem = 6;
inline constexpr int NotObstacle = 7;
inline constexpr int Count = 32;
}  // namespace layer

using LayerMask = uint32_t;
inline constexpr LayerMask AllLayers = 0xFFFFFFFFu;
// Every layer but "Ignore Raycast": what a ray cast hits unless told otherwise.
inline constexpr LayerMask DefaultRaycastLayers = ~(1u << layer::IgnoreRaycast);

// A layer mask as a configured field; scene files write it as the list of its layers' names: ["Default", "Player"].
struct LayerSet {
    LayerMask mask = 0;
    bool Contains(int layer) const { return layer >= 0 && layer < layer::Count && ((mask >> layer) & 1u); }
};

// The layer's number, or -1 for an unknown name.
int NameToLayer(std::string_view name);
// The layer's name, or an empty view for an unnamed layer.
std::string_view LayerToName(int layer);
// The mask of the named layers; unknown names add nothing.
LayerMask GetMask(std::initializer_list<std::string_view> names);

}  // namespace ovelka
