// NavMeshFile.h: the baked navigation mesh file, and the checks its Detour data passes before Detour sees it.
//
// Layout, little-endian: "ONAV", u32 format version, u64 input hash (InputHash), u64 FNV-1a checksum of the tile
// data, u64 size of the tile data, then the Detour tile data itself (native byte order; every target is
// little-endian).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ovelka::nav {

inline constexpr uint32_t kFileVersion = 1;
inline constexpr size_t kFileHeaderSize = 32;
inline constexpr size_t kMaxFileBytes = 64u << 20;

struct NavMeshFile {
    enum class Status { Ok, Missing, Rejected };
    Status status = Status::Missing;
    std::string error;  // why the file was rejected or could not be read
    uint64_t inputHash = 0;
    std::vector<uint8_t> tileData;  // checked with CheckTileData
};

// Writes the file through a temporary beside it and a rename. "" or an error naming the path.
std::string WriteNavMeshFile(const std::string& path, uint64_t inputHash, std::span<const uint8_t> tileData);
// Reads and checks the file; a file that fails any check comes back Rejected with the reason.
NavMeshFile ReadNavMeshFile(const std::string& path);
// Parses file contents already in memory.
NavMeshFile ParseNavMeshFile(std::span<const uint8_t> bytes);

// "" when the data is one well-formed Detour tile whose sizes and indices all agree, else what is wrong.
std::string CheckTileData(std::span<const uint8_t> data);

uint64_t Checksum(std::span<const uint8_t> bytes);

}  // namespace ovelka::nav
