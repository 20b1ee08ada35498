// NavMeshSurface.h: the scene's navigation mesh. On its first frame it loads the baked file that AssetPath names;
// when that file is missing, stale (baked from other geometry or settings) or rejected, it says so in the log and
// builds the mesh from the scene's static geometry instead.
#pragma once

#include <memory>
#include <string>

#include "NavBuild.h"
#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

namespace nav {
class NavMesh;
}

// A baked mesh file, relative to the asset folder. Unlike AssetPath it need not exist yet: the bake writes it.
struct NavMeshAsset {
    std::string path;
};

template <>
struct FieldTraits<NavMeshAsset> {
    static constexpr const char* Kind = "navmesh";
    static void Read(const Json& j, NavMeshAsset& out, FieldReader& r);
    static Json Write(const NavMeshAsset& a) { return a.path.empty() ? Json() : Json(a.path); }
};

class NavMeshSurface : public Behaviour {
public:
    enum class Source { None, File, Built };  // where the current mesh came from

    NavMeshSurface();
    ~NavMeshSurface() override;
    static void Reflect(TypeBuilder<NavMeshSurface>& t);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    nav::BuildSettings Settings() const;
    void SetSettings(const nav::BuildSettings& settings);
    // Relative to the asset folder; empty: the mesh is always built at load.
    const std::string& AssetPath() const { return _assetPath.path; }
    void SetAssetPath(std::string relative) { _assetPath.path = std::move(relative); }

    Source MeshSource() const { return _source; }
    nav::NavMesh* Mesh() const { return _mesh.get(); }

private:
    void Load();
    void Publish();
    std::string Label() const;

    NavMeshAsset _assetPath;
    // The bake's settings; see nav::BuildSettings for units and limits.
    float _agentRadius = nav::BuildSettings{}.agentRadius;
    float _agentHeight = nav::BuildSettings{}.agentHeight;
    float _maxClimb = nav::BuildSettings{}.maxClimb;
    float _maxSlope = nav::BuildSettings{}.maxSlope;
    float _cellSize = nav::BuildSettings{}.cellSize;
    float _cellHeight = nav::BuildSettings{}.cellHeight;

    std::unique_ptr<nav::NavMesh> _mesh;
    Source _source = Source::None;
};

}  // namespace ovelka
