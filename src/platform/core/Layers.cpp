/*
 * Translates between layer names and layer numbers by scanning one small table, so a layer missing
 * from it can be neither looked up nor put in a mask by name.
 */
#include "Layers.h"

#include <array>
#include <utility>

namespace ovelka {

namespace {
constexpr std::array<std::pair<int, std::string_view>, 5> kLayers{{
    {layer::Default, "Default"},
    {layer::IgnoreRaycast, "Ignore Raycast"},
    {layer::UI, "UI"},
    {layer::PickedItem, "PickedItem"},
    {layer::NotObstacle, "NotObstacle"},
}};
}

int NameToLayer(std::string_view name) {
    for (auto& [n, s] : kLayers)
        if (s == name) return n;
    return -1;
}

std::string_view LayerToName(int l) {
    for (auto& [n, s] : kLayers)
        if (n == l) return s;
    return {};
}

// "UI" and "PickedItem" set bits 5 and 6, giving 0x60; a repeated name changes nothing.
LayerMask GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m = 0;
    for (auto name : names)
        if (int l = NameToLayer(name); l >= 0) m |= 1u << l;
    return m;
}

}  // namespace ovelka
