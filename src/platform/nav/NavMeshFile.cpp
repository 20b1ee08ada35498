/*
 * Turns baked tile data into a file and back, letting it through only if Detour can follow its
 * counts and indices. Reading runs from ReadNavMeshFile through ParseNavMeshFile to CheckTileData,
 * and the first failed check ends it with a reason. The checks are ordered so that each makes the
 * next one's reads valid: sizes come before fields, and counts before the offsets computed from
 * them. Writing builds the same header in memory and replaces the old file only once the new one
 * is complete.
 */
#include "NavMeshFile.h"

#include <DetourNavMesh.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace ovelka::nav {

static_assert(std::endian::native == std::endian::little, "the mesh file stores Detour data in little-endian order");

namespace {

constexpr char kMagic[4] = {'O', 'N', 'A', 'V'};
constexpr int kMaxCount = 1 << 24;  // far beyond any house; keeps the size arithmetic small

// Copies instead of casting, because a struct inside the byte span need not be aligned for T. The
// caller must already know that offset + sizeof(T) lies within the data.
template <class T>
T Load(std::span<const uint8_t> bytes, size_t offset) {
    T v;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

// Shifting puts the lowest byte first whatever the host's byte order: 1 becomes 01 00 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
// Reads up to 8 bytes, the inverse of PutU32 and PutU64. It does no bounds check of its own.
uint64_t GetLE(std::span<const uint8_t> b, size_t offset, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(b[offset + size_t(i)]) << (8 * i);
    return v;
}

NavMeshFile Rejected(std::string why) {
    NavMeshFile f;
    f.status = NavMeshFile::Status::Rejected;
    f.error = std::move(why);
    return f;
}

bool FiniteFloats(std::span<const uint8_t> data, size_t offset, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (!std::isfinite(Load<float>(data, offset + i * sizeof(float)))) return false;
    return true;
}

}  // namespace

// FNV-1a: the byte is mixed in before the multiplication, which wraps modulo 2^64 by design.
// Changing the order or a constant would make existing files fail their checksum.
uint64_t Checksum(std::span<const uint8_t> bytes) {
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

// Works from the outside in: header, counts, section sizes, then the contents of the sections. The
// later loops read without bounds checks of their own, so they must stay behind the size
// comparison.
std::string CheckTileData(std::span<const uint8_t> data) {
    if (data.size() < sizeof(dtMeshHeader))
        return "the tile data has " + std::to_string(data.size()) + " bytes, fewer than its header";
    const auto h = Load<dtMeshHeader>(data, 0);
    if (h.magic != DT_NAVMESH_MAGIC) return "the tile data is not Detour navigation mesh data";
    if (h.version != DT_NAVMESH_VERSION)
        return "the tile data has Detour version " + std::to_string(h.version) + ", expected " +
               std::to_string(DT_NAVMESH_VERSION);
    if (h.x != 0 || h.y != 0 || h.layer != 0) return "the tile is not the single tile at (0, 0)";
    const std::pair<const char*, int> counts[] = {
        {"polygon", h.polyCount},          {"vertex", h.vertCount},          {"link", h.maxLinkCount},
        {"detail mesh", h.detailMeshCount}, {"detail vertex", h.detailVertCount}, {"detail triangle", h.detailTriCount},
        {"bounding volume node", h.bvNodeCount}, {"off-mesh connection", h.offMeshConCount}};
    for (auto [what, n] : counts)
        if (n < 0 || n > kMaxCount) return "the " + std::string(what) + " count " + std::to_string(n) + " is out of range";
    if (h.polyCount == 0) return "the tile has no polygons";
    if (h.maxLinkCount == 0) return "the tile has no room for links";  // Detour writes its last link
    if (h.vertCount > 0xffff) return "the tile has more vertices than polygons can index";
    // Ground polygons come first and off-mesh connections after them, and each ground polygon has
    // one detail mesh. With 10 polygons of which 2 are connections, offMeshBase and
    // detailMeshCount are both 8.
    if (h.offMeshBase < 0 || h.offMeshBase + h.offMeshConCount != h.polyCount || h.detailMeshCount != h.offMeshBase)
        return "the polygon, detail mesh and off-mesh connection counts disagree";

    // The sizes Detour derives from the counts must add up to exactly the data it gets.
    auto align4 = [](size_t n) { return (n + 3) & ~size_t(3); };
    // The order is Detour's own layout, and the offsets taken below depend on it by index. The
    // links only need their room counted, since Detour fills them in when it adds the tile.
    const size_t sizes[] = {align4(sizeof(dtMeshHeader)),
                            align4(sizeof(float) * 3 * size_t(h.vertCount)),
                            align4(sizeof(dtPoly) * size_t(h.polyCount)),
                            align4(sizeof(dtLink) * size_t(h.maxLinkCount)),
                            align4(sizeof(dtPolyDetail) * size_t(h.detailMeshCount)),
                            align4(sizeof(float) * 3 * size_t(h.detailVertCount)),
                            align4(4 * size_t(h.detailTriCount)),
                            align4(sizeof(dtBVNode) * size_t(h.bvNodeCount)),
                            align4(sizeof(dtOffMeshConnection) * size_t(h.offMeshConCount))};
    size_t offsets[std::size(sizes)], total = 0;
    for (size_t i = 0; i < std::size(sizes); ++i) {
        // Each section starts where the ones before it end: after the 100-byte header the vertices
        // begin at 100, and 4 of them, 48 bytes, put the polygons at 148.
        offsets[i] = total;
        total += sizes[i];
    }
    if (total != data.size())
        return "the tile's counts need " + std::to_string(total) + " bytes, but it has " + std::to_string(data.size());
    const size_t vertsAt = offsets[1], polysAt = offsets[2], detailAt = offsets[4], detailVertsAt = offsets[5],
                 detailTrisAt = offsets[6], bvAt = offsets[7], offMeshAt = offsets[8];

    const float headerFloats[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bmin[0], h.bmin[1],
                                  h.bmin[2], h.bmax[0], h.bmax[1], h.bmax[2], h.bvQuantFactor};
    // NaN fails every comparison, so one in the bounds or sizes would quietly upset the range
    // tests of later queries.
    for (float f : headerFloats)
        if (!std::isfinite(f)) return "the tile header has a value that is not a finite number";
    if (!FiniteFloats(data, vertsAt, 3 * size_t(h.vertCount)) ||
        !FiniteFloats(data, detailVertsAt, 3 * size_t(h.detailVertCount)))
        return "the tile has a coordinate that is not a finite number";
    for (int i = 0; i < h.polyCount; ++i) {
        const auto p = Load<dtPoly>(data, polysAt + size_t(i) * sizeof(dtPoly));
        const bool offMesh = p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
        if (offMesh != (i >= h.offMeshBase))
            return "polygon " + std::to_string(i) + " is of the wrong type for its place in the tile";
        // A connection has just its two end points. For ground polygons the upper limit also keeps
        // the loop below inside the fixed-size verts and neis arrays of dtPoly.
        if (offMesh ? p.vertCount != 2 : (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON))
            return "polygon " + std::to_string(i) + " has " + std::to_string(p.vertCount) + " vertices";
        for (int k = 0; k < p.vertCount; ++k) {
            if (p.verts[k] >= h.vertCount)
                return "polygon " + std::to_string(i) + " names vertex " + std::to_string(p.verts[k]) + " of " +
                       std::to_string(h.vertCount);
            // Neighbours are stored plus one, with 0 for an edge that has none, so 5 names polygon
            // 4. With DT_EXT_LINK set the value describes a tile border and is no polygon index.
            const unsigned nei = p.neis[k];
            if (nei != 0 && !(nei & DT_EXT_LINK) && int(nei - 1) >= h.polyCount)
                return "polygon " + std::to_string(i) + " names neighbour " + std::to_string(nei - 1) + " of " +
                       std::to_string(h.polyCount);
        }
        // Off-mesh polygons have no detail mesh, so there is no record to load for them.
        if (i >= h.detailMeshCount) continue;
        const auto d = Load<dtPolyDetail>(data, detailAt + size_t(i) * sizeof(dtPolyDetail));
        // The bases are 32-bit; adding in size_t keeps a huge base from wrapping round to a small
        // sum where size_t is 64 bits wide.
        if (size_t(d.vertBase) + d.vertCount > size_t(h.detailVertCount) ||
            size_t(d.triBase) + d.triCount > size_t(h.detailTriCount))
            return "the detail mesh of polygon " + std::to_string(i) + " reaches past the detail data";
        // A detail triangle takes 4 bytes, three vertex indices and a flag byte, hence the stride
        // of 4 with only 3 checked. Indices count the polygon's own vertices first and its detail
        // vertices after them: with 4 and 2, the values 0 to 5 are valid.
        for (unsigned t = 0; t < d.triCount; ++t)
            for (int k = 0; k < 3; ++k)
                if (data[detailTrisAt + 4 * (size_t(d.triBase) + t) + size_t(k)] >= p.vertCount + d.vertCount)
                    return "a detail triangle of polygon " + std::to_string(i) + " names a vertex it does not have";
    }
    // A leaf names a polygon; an inner node holds minus the count of nodes in its subtree, which a query that
    // misses it skips: the skip must move forward and land inside the tree or just past its end.
    for (int i = 0; i < h.bvNodeCount; ++i) {
        const auto n = Load<dtBVNode>(data, bvAt + size_t(i) * sizeof(dtBVNode));
        if (n.i >= h.polyCount) return "bounding volume node " + std::to_string(i) + " names a polygon out of range";
        // INT_MIN is tested first because negating it would overflow. In a tree of 10 nodes, node
        // 3 may skip at most 7, which lands just past the end.
        if (n.i < 0 && (n.i == INT_MIN || -n.i > h.bvNodeCount - i))
            return "bounding volume node " + std::to_string(i) + " skips " + std::to_string(-int64_t(n.i)) +
                   " nodes, past the end of the tree";
    }
    for (int i = 0; i < h.offMeshConCount; ++i) {
        const auto c = Load<dtOffMeshConnection>(data, offMeshAt + size_t(i) * sizeof(dtOffMeshConnection));
        if (c.poly >= h.polyCount) return "off-mesh connection " + std::to_string(i) + " names a polygon out of range";
    }
    return {};
}

// Leaves inputHash unjudged: whether the mesh still fits the scene is for the caller to compare.
NavMeshFile ParseNavMeshFile(std::span<const uint8_t> bytes) {
    if (bytes.size() < kFileHeaderSize)
        return Rejected("the file has " + std::to_string(bytes.size()) + " bytes, fewer than the " +
                        std::to_string(kFileHeaderSize) + "-byte header");
    if (std::memcmp(bytes.data(), kMagic, 4) != 0) return Rejected("not a navigation mesh file (wrong magic)");
    const auto version = uint32_t(GetLE(bytes, 4, 4));
    if (version != kFileVersion)
        return Rejected("format version " + std::to_string(version) + ", expected " + std::to_string(kFileVersion));
    const uint64_t hash = GetLE(bytes, 8, 8), checksum = GetLE(bytes, 16, 8), size = GetLE(bytes, 24, 8);
    // The subtraction cannot wrap, since shorter files were turned away above. Requiring equality
    // rejects both cut-off files and trailing bytes.
    if (size != bytes.size() - kFileHeaderSize)
        return Rejected("the header announces " + std::to_string(size) + " bytes of mesh data, but the file holds " +
                        std::to_string(bytes.size() - kFileHeaderSize));
    const auto tile = bytes.subspan(kFileHeaderSize);
    // Run before the structural check so that a damaged file is reported as damaged and not as
    // some odd count. A matching checksum does not show that the data is well formed, so
    // CheckTileData still follows.
    if (Checksum(tile) != checksum) return Rejected("the checksum of the mesh data does not match (damaged file)");
    if (std::string bad = CheckTileData(tile); !bad.empty()) return Rejected(bad);
    NavMeshFile f;
    f.status = NavMeshFile::Status::Ok;
    f.inputHash = hash;
    f.tileData.assign(tile.begin(), tile.end());
    return f;
}

NavMeshFile ReadNavMeshFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        // Status keeps its default, Missing, which lets callers tell a mesh that was never baked
        // from a bad one.
        NavMeshFile f;
        f.error = "no such file";
        return f;
    }
    if (fs::is_directory(path, ec)) return Rejected("the navigation mesh is a directory, not a file");
    const auto size = fs::file_size(path, ec);
    if (ec) return Rejected("cannot read the file (" + ec.message() + ")");
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxFileBytes)
        return Rejected("the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(size);
    // A file that shrinks after its size was taken gives a short read and is rejected. An empty
    // one passes here and fails on the header size.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return Rejected("cannot read the file");
    return ParseNavMeshFile(bytes);
}

// tileData is written unchecked; data that CheckTileData refuses makes a file that is rejected
// when read.
std::string WriteNavMeshFile(const std::string& path, uint64_t inputHash, std::span<const uint8_t> tileData) {
    std::vector<uint8_t> out;
    out.reserve(kFileHeaderSize + tileData.size());
    out.insert(out.end(), kMagic, kMagic + 4);
    PutU32(out, kFileVersion);
    PutU64(out, inputHash);
    PutU64(out, Checksum(tileData));
    PutU64(out, tileData.size());
    out.insert(out.end(), tileData.begin(), tileData.end());

    // Lies in the same directory, so the rename stays on one file system and readers find the old
    // file or the new one, not half of one.
    const std::string temp = path + ".tmp";
    {
        // The inner block closes the stream before the rename, which Windows refuses for a file
        // still open this way. The explicit flush brings out late write errors while they can
        // still be reported.
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f || !f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size())) || !f.flush())
            return path + ": cannot write the navigation mesh file";
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return path + ": cannot replace the navigation mesh file (" + ec.message() + ")";
    }
    return {};
}

}  // namespace ovelka::nav
