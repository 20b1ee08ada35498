/*
 * Caches the mesh renderers found under an object; the list stays as it is, even when children
 * come or go, until the refresh flag is raised again.
 */
#include "Outline.h"

#include "platform/core/GameObject.h"

namespace ovelka::render {

void Outline::Reflect(TypeBuilder<Outline>& t) {
    t.Field("outlineWidth", &Outline::_outlineWidth)
        .Field("outlineColor", &Outline::_outlineColor)
        .Field("needsRefresh", &Outline::_needsRefresh);
}

namespace {
void Collect(const GameObject& go, std::vector<Ref<MeshRenderer>>& out) {
    // Ends the walk for this whole branch, children included.
    if (!go.ActiveInHierarchy()) return;
    for (auto& c : go.Components())
        if (auto* r = c->As<MeshRenderer>()) out.push_back(r);
    for (Transform* child : go.transform().Children()) Collect(child->gameObject(), out);
}
}  // namespace

void Outline::RefreshIfNeeded() {
    if (!_needsRefresh) return;
    _renderers.clear();
    Collect(gameObject(), _renderers);
    _needsRefresh = false;
}

}  // namespace ovelka::render
