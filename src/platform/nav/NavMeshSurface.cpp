/*
 * Gives the scene its navigation mesh, from a baked file when that matches the current geometry
 * and settings, otherwise by building it on the spot. Start loads once and publishes to NavSystem;
 * disabling withdraws the mesh but keeps it, so enabling again only publishes. The surface owns
 * the mesh and the service gets a plain pointer, so the mesh must be withdrawn before it is
 * replaced or destroyed.
 */
#include "NavMeshSurface.h"

#include "NavBake.h"
#include "NavMesh.h"
#include "NavMeshFile.h"
#include "NavSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"

namespace ovelka {

// Null clears the path. On a failure out keeps its former value, because it is assigned only after
// both checks.
void FieldTraits<NavMeshAsset>::Read(const Json& j, NavMeshAsset& out, FieldReader& r) {
    if (j.is_null()) return void(out = {});
    if (!j.is_string()) return r.Fail("expected a path to a navigation mesh file, got " + JsonTypeName(j));
    std::string path = j.get<std::string>();
    if (std::string outside = scenefile::AssetPathOutsideError(path); !outside.empty()) return r.Fail(outside);
    out.path = std::move(path);
}

NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& t) {
    t.Field("AssetPath", &NavMeshSurface::_assetPath)
        .Field("_agentRadius", &NavMeshSurface::_agentRadius)
        .Field("_agentHeight", &NavMeshSurface::_agentHeight)
        .Field("_maxClimb", &NavMeshSurface::_maxClimb)
        .Field("_maxSlope", &NavMeshSurface::_maxSlope)
        .Field("_cellSize", &NavMeshSurface::_cellSize)
        .Field("_cellHeight", &NavMeshSurface::_cellHeight)
        // Before every other first frame: agents and their users find the mesh in place.
        .ExecutionOrder(-1000);
}

// The list is positional and must follow the member order of BuildSettings. These values also
// enter the input hash, so changing one makes a baked file stale.
nav::BuildSettings NavMeshSurface::Settings() const {
    return {_agentRadius, _agentHeight, _maxClimb, _maxSlope, _cellSize, _cellHeight};
}

// Stores the values only; a mesh already loaded stays as it is.
void NavMeshSurface::SetSettings(const nav::BuildSettings& s) {
    _agentRadius = s.agentRadius;
    _agentHeight = s.agentHeight;
    _maxClimb = s.maxClimb;
    _maxSlope = s.maxSlope;
    _cellSize = s.cellSize;
    _cellHeight = s.cellHeight;
}

std::string NavMeshSurface::Label() const { return "NavMeshSurface '" + gameObject().Name() + "'"; }

void NavMeshSurface::Start() {
    Load();
    Publish();
}

void NavMeshSurface::OnEnable() {
    // Before Start has loaded a mesh there is nothing to publish, and Start does it then.
    if (_mesh) Publish();
}

void NavMeshSurface::OnDisable() {
    // Only the current owner clears the mesh; otherwise disabling a surface that had been replaced
    // would take away its successor's.
    if (auto* nav = engine().Get<NavSystem>(); nav && nav->MeshOwner() == this) nav->SetMesh(nullptr, nullptr);
}

void NavMeshSurface::Publish() {
    auto* nav = engine().Get<NavSystem>();
    if (!nav) {
        engine().log().Error(Label() + ": no navigation service is installed");
        return;
    }
    if (!_mesh || nav->MeshOwner() == this) return;
    if (NavMeshSurface* other = nav->MeshOwner())
        engine().log().Warning(Label() + " replaces the navigation mesh of '" + other->gameObject().Name() +
                               "'; a scene has one");
    nav->SetMesh(this, _mesh.get());
}

void NavMeshSurface::Load() {
    Log& log = engine().log();
    std::vector<vec3> triangles;
    // The geometry is collected even when a baked file exists, because its hash decides whether
    // that file is still current.
    nav::CollectStaticGeometry(gameObject().scene(), triangles);
    const nav::BuildSettings settings = Settings();
    const uint64_t hash = nav::InputHash(triangles, settings);
    std::string error;

    if (_assetPath.path.empty()) {
        log.Info(Label() + " names no AssetPath; building the navigation mesh at load");
    } else {
        const std::string path = engine().AssetPath(_assetPath.path);
        nav::NavMeshFile file = nav::ReadNavMeshFile(path);
        if (file.status == nav::NavMeshFile::Status::Ok && file.inputHash == hash) {
            if ((_mesh = nav::NavMesh::Create(file.tileData, error))) {
                _source = Source::File;
                return;
            }
            // The file passed its checks but Detour refused the data; changing the status keeps
            // the switch from reporting it as stale.
            file.status = nav::NavMeshFile::Status::Rejected;
            file.error = error;
        }
        switch (file.status) {
            case nav::NavMeshFile::Status::Missing:
                log.Warning(path + ": no baked navigation mesh; building it at load (bake it with ovelka-navbake)");
                break;
            case nav::NavMeshFile::Status::Rejected:
                log.Error(path + ": navigation mesh rejected: " + file.error + "; building it at load");
                break;
            // A current file has returned or been marked Rejected by now, so Ok here means that
            // the hashes differ.
            case nav::NavMeshFile::Status::Ok:
                log.Warning(path + ": the baked navigation mesh is stale (the static geometry or the agent settings "
                                   "changed since the bake); building it at load (bake it again with ovelka-navbake)");
                break;
        }
    }
    std::vector<uint8_t> tile;
    // Create runs only after a build without error. Either failure leaves _mesh null, so the one
    // test below covers both, and Publish then does nothing.
    if (error = nav::BuildTileData(triangles, settings, tile); error.empty())
        _mesh = nav::NavMesh::Create(tile, error);
    if (!_mesh) {
        log.Error(Label() + ": cannot build the navigation mesh: " + error);
        return;
    }
    _source = Source::Built;
}

}  // namespace ovelka
