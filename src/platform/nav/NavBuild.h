// NavBuild.h: building Detour tile data from triangles with Recast, and the hash that tells a bake is stale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ovelka::nav {

// What the mesh is built for. Metres and degrees.
struct BuildSettings {
    float agentRadius = 0.35f;  // clearance kept from walls [Limit: > 0]
    float agentHeight = 1.8f;   // headroom needed [Limit: > 0]
    float maxClimb = 0.4f;      // highest step walked up [Limit: >= 0]
    float maxSlope = 45;        // steepest walkable slope [Limit: 0..89]
    float cellSize = 0.1f;      // horizontal voxel size [Limit: >= 0.01]
    float cellHeight = 0.05f;   // vertical voxel size [Limit: >= 0.01]
};

// "" or what is wrong with the settings.
std::string CheckSettings(const BuildSettings& settings);

// FNV-1a over the bake's version, the settings and the triangles: equal inputs give equal meshes.
uint64_t InputHash(const std::vector<vec3>& triangles, const BuildSettings& settings);

// Builds one Detour tile from world-space triangles (three vertices each, either winding). "" or why it failed.
std::string BuildTileData(const std::vector<vec3>& triangles, const BuildSettings& settings,
                          std::vector<uint8_t>& out);

}  // namespace ovelka::nav
