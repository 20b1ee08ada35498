/*
 * Writes a baked corridor mesh to disk, then checks that it reads back unchanged and that damaged
 * copies are turned away. CorridorFile gives the bytes of a good file, and the offset helpers find
 * the sections of its tile from the counts in the tile's header. Tests overwrite single fields
 * with Poke and then call Reseal, since otherwise the checksum would reject the file before the
 * check under test is reached. The last test changes random bytes and searches each mesh that is
 * still accepted.
 */
#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "NavFixtures.h"
#include "platform/nav/NavBake.h"
#include "platform/nav/NavBuild.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshFile.h"

using namespace ovelka;
using namespace ovelka::nav;
using namespace ovelka::test;

namespace {

constexpr uint64_t kHash = 0x0123456789abcdefull;

// A mesh file of the L-shaped corridor, in memory.
std::vector<uint8_t> CorridorFile(const std::string& dir) {
    // The caller passes the folder because NavWorld's default would call TestAssetDir again, and
    // that deletes the test's folder and makes it anew.
    NavWorld w(dir);
    BuildCorridor(w);
    std::vector<vec3> triangles;
    CollectStaticGeometry(w.scene(), triangles);
    std::vector<uint8_t> tile;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
    // function that returns one.
    EXPECT_EQ(BuildTileData(triangles, {}, tile), "");
    const std::string path = dir + "/corridor.navmesh";
    EXPECT_EQ(WriteNavMeshFile(path, kHash, tile), "");
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Copies the header out instead of casting a pointer into the byte vector, which avoids alignment
// trouble. The file must hold at least both headers.
dtMeshHeader TileHeader(const std::vector<uint8_t>& file) {
    dtMeshHeader h;
    std::memcpy(&h, file.data() + kFileHeaderSize, sizeof h);
    return h;
}

// Rounds up to a multiple of 4, as Detour does for each section of a tile: 5 becomes 8, and 8
// stays 8.
size_t Align4(size_t n) { return (n + 3) & ~size_t(3); }

// File offsets of parts of the tile.
size_t PolysAt(const dtMeshHeader& h) {
    // The tile starts with its header and then the vertices, three floats or 12 bytes each.
    return kFileHeaderSize + Align4(sizeof(dtMeshHeader)) + Align4(12 * size_t(h.vertCount));
}
// Links lie between the polygons and the detail meshes, with space for maxLinkCount of them
// whether used or not.
size_t DetailMeshesAt(const dtMeshHeader& h) {
    return PolysAt(h) + Align4(sizeof(dtPoly) * size_t(h.polyCount)) + Align4(sizeof(dtLink) * size_t(h.maxLinkCount));
}

// The tree comes after the detail vertices, 12 bytes each, and the detail triangles, 4 bytes each.
size_t BvNodesAt(const dtMeshHeader& h) {
    return DetailMeshesAt(h) + Align4(sizeof(dtPolyDetail) * size_t(h.detailMeshCount)) +
           Align4(12 * size_t(h.detailVertCount)) + Align4(4 * size_t(h.detailTriCount));
}

// After a change to the tile data: the checksum that makes the file look intact again.
void Reseal(std::vector<uint8_t>& file) {
    // The sum covers what follows the file header and is stored at bytes 16 to 23, lowest byte
    // first. The length field at byte 24 is left alone, so a change that resizes the tile has to
    // write that itself.
    const uint64_t sum = Checksum(std::span(file).subspan(kFileHeaderSize));
    for (int i = 0; i < 8; ++i) file[16 + size_t(i)] = uint8_t(sum >> (8 * i));
}

// T sets how many bytes are written, so callers name it where a literal would have the wrong
// width: Poke<uint64_t>(f, 24, 16) fills all 8 bytes of the length, not the 4 of an int. The
// offset is not checked against the file's size.
template <class T>
void Poke(std::vector<uint8_t>& file, size_t offset, T value) {
    std::memcpy(file.data() + offset, &value, sizeof value);
}

}  // namespace

TEST(NavMeshFile, WriteThenReadGivesBackHashAndData) {
    const std::string dir = TestAssetDir();
    const std::vector<uint8_t> file = CorridorFile(dir);
    const NavMeshFile read = ReadNavMeshFile(dir + "/corridor.navmesh");
    ASSERT_EQ(read.status, NavMeshFile::Status::Ok) << read.error;
    EXPECT_EQ(read.inputHash, kHash);
    EXPECT_EQ(read.tileData, std::vector<uint8_t>(file.begin() + kFileHeaderSize, file.end()));
    // No temporary file may stay behind after a successful write.
    EXPECT_FALSE(std::filesystem::exists(dir + "/corridor.navmesh.tmp"));
    std::string error;
    auto mesh = NavMesh::Create(read.tileData, error);
    ASSERT_NE(mesh, nullptr) << error;
    EXPECT_EQ(mesh->PolygonCount(), TileHeader(file).polyCount);
}

TEST(NavMeshFile, MissingAndUnwritableFilesAreNamed) {
    const std::string dir = TestAssetDir();
    const NavMeshFile missing = ReadNavMeshFile(dir + "/none.navmesh");
    EXPECT_EQ(missing.status, NavMeshFile::Status::Missing);
    const std::vector<uint8_t> data(8, 0);
    // Missing folders are not created; the error starts with the full path.
    EXPECT_EQ(WriteNavMeshFile(dir + "/no/such/dir/x.navmesh", 1, data),
              dir + "/no/such/dir/x.navmesh: cannot write the navigation mesh file");
}

// Each case breaks one thing and keeps what is checked earlier intact, so that the expected
// message can come only from the check it is meant for. Messages are compared as substrings, which
// leaves out the parts that depend on the mesh.
TEST(NavMeshFile, DamagedFilesAreRejectedBeforeDetourSeesThem) {
    const std::vector<uint8_t> good = CorridorFile(TestAssetDir());
    const dtMeshHeader h = TileHeader(good);
    const size_t tile = kFileHeaderSize;
    using Change = std::function<void(std::vector<uint8_t>&)>;
    struct Case {
        const char* what;
        Change change;
        const char* error;
    } cases[] = {
        {"empty", [](auto& f) { f.clear(); }, "the file has 0 bytes, fewer than the 32-byte header"},
        {"short", [](auto& f) { f.resize(20); }, "the file has 20 bytes, fewer than the 32-byte header"},
        {"wrong magic", [](auto& f) { f[0] = 'X'; }, "not a navigation mesh file (wrong magic)"},
        {"newer format", [](auto& f) { f[4] = 2; }, "format version 2, expected 1"},
        {"cut short", [](auto& f) { f.erase(f.end() - 4, f.end()); }, "the header announces"},
        {"one byte damaged", [&](auto& f) { f[PolysAt(h) + 2] ^= 0x40; }, "the checksum of the mesh data does not match"},
        {"tile header cut off",
         [](auto& f) {
             // Length and checksum are both made to match the 16 bytes left, so only the missing
             // tile header can be at fault.
             f.resize(kFileHeaderSize + 16);
             Poke<uint64_t>(f, 24, 16);
             Reseal(f);
         },
         "the tile data has 16 bytes, fewer than its header"},
        {"not Detour data",
         [&](auto& f) {
             Poke<int>(f, tile + offsetof(dtMeshHeader, magic), 0x12345678);
             Reseal(f);
         },
         "the tile data is not Detour navigation mesh data"},
        {"other Detour version",
         [&](auto& f) {
             Poke<int>(f, tile + offsetof(dtMeshHeader, version), DT_NAVMESH_VERSION + 1);
             Reseal(f);
         },
         "the tile data has Detour version"},
        {"polygon count too large",
         [&](auto& f) {
             // All three counts rise together; raising one alone would be caught as counts that
             // disagree, which is a case of its own below.
             Poke<int>(f, tile + offsetof(dtMeshHeader, polyCount), h.polyCount + 1);
             Poke<int>(f, tile + offsetof(dtMeshHeader, detailMeshCount), h.polyCount + 1);
             Poke<int>(f, tile + offsetof(dtMeshHeader, offMeshBase), h.polyCount + 1);
             Reseal(f);
         },
         "the tile's counts need"},
        {"negative count",
         [&](auto& f) {
             Poke<int>(f, tile + offsetof(dtMeshHeader, maxLinkCount), -5);
             Reseal(f);
         },
         "the link count -5 is out of range"},
        {"counts that disagree",
         [&](auto& f) {
             Poke<int>(f, tile + offsetof(dtMeshHeader, detailMeshCount), h.detailMeshCount - 1);
             Reseal(f);
         },
         "the polygon, detail mesh and off-mesh connection counts disagree"},
        {"vertex index out of range",
         [&](auto& f) {
             // Two bytes on is the second vertex index. Indices run from 0 to vertCount - 1, so
             // vertCount is the first one out of range.
             Poke<unsigned short>(f, PolysAt(h) + offsetof(dtPoly, verts) + 2, uint16_t(h.vertCount));
             Reseal(f);
         },
         "polygon 0 names vertex"},
        {"neighbour out of range",
         [&](auto& f) {
             // Detour stores a neighbour as its index plus one, with 0 for none, so polyCount is
             // still allowed and polyCount + 1 is not.
             Poke<unsigned short>(f, PolysAt(h) + offsetof(dtPoly, neis), uint16_t(h.polyCount + 1));
             Reseal(f);
         },
         "polygon 0 names neighbour"},
        {"too many polygon vertices",
         [&](auto& f) {
             // Detour polygons have at most 6 vertices.
             Poke<unsigned char>(f, PolysAt(h) + offsetof(dtPoly, vertCount), 9);
             Reseal(f);
         },
         "polygon 0 has 9 vertices"},
        {"coordinate not a number",
         [&](auto& f) {
             // Four bytes into the vertices is the y of the first one.
             Poke<float>(f, tile + Align4(sizeof(dtMeshHeader)) + 4, std::nanf(""));
             Reseal(f);
         },
         "the tile has a coordinate that is not a finite number"},
        {"tree node skipping past the end",
         [&](auto& f) {
             // A negative i in a tree node says how many nodes to skip when its box is missed.
             // From node 0, skipping bvNodeCount lands exactly at the end, so one more is the
             // smallest skip that is wrong.
             Poke<int>(f, BvNodesAt(h) + offsetof(dtBVNode, i), -(h.bvNodeCount + 1));
             Reseal(f);
         },
         "bounding volume node 0 skips"},
        {"last tree node skipping two",
         [&](auto& f) {
             Poke<int>(f, BvNodesAt(h) + sizeof(dtBVNode) * size_t(h.bvNodeCount - 1) + offsetof(dtBVNode, i), -2);
             Reseal(f);
         },
         "skips 2 nodes, past the end of the tree"},
        {"tree node skipping the most negative int",
         [&](auto& f) {
             // Negating INT_MIN overflows an int, so the check has to count in a wider type; the
             // message shows the true 2147483648.
             Poke<int>(f, BvNodesAt(h) + sizeof(dtBVNode) + offsetof(dtBVNode, i), INT_MIN);
             Reseal(f);
         },
         "bounding volume node 1 skips 2147483648 nodes"},
        {"tree leaf past the polygons",
         [&](auto& f) {
             // An i of 0 or more marks a leaf and is a polygon's index, so polyCount is one past
             // the last.
             Poke<int>(f, BvNodesAt(h) + sizeof(dtBVNode) * size_t(h.bvNodeCount - 1) + offsetof(dtBVNode, i),
                       h.polyCount);
             Reseal(f);
         },
         "names a polygon out of range"},
        {"no room for links",
         [&](auto& f) {
             // Cuts the whole link section out and sets its count to 0 and the length to the new
             // size. The sections still add up, and only the lack of links is left to complain
             // about.
             const size_t links = PolysAt(h) + Align4(sizeof(dtPoly) * size_t(h.polyCount));
             f.erase(f.begin() + ptrdiff_t(links), f.begin() + ptrdiff_t(links + Align4(sizeof(dtLink) * size_t(h.maxLinkCount))));
             Poke<int>(f, tile + offsetof(dtMeshHeader, maxLinkCount), 0);
             Poke<uint64_t>(f, 24, f.size() - kFileHeaderSize);
             Reseal(f);
         },
         "the tile has no room for links"},
        {"detail mesh past its data",
         [&](auto& f) {
             // With the base at detailTriCount, even the polygon's first triangle lies past the
             // data.
             Poke<unsigned>(f, DetailMeshesAt(h) + offsetof(dtPolyDetail, triBase), unsigned(h.detailTriCount));
             Reseal(f);
         },
         "the detail mesh of polygon 0 reaches past the detail data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        c.change(bad);
        const NavMeshFile read = ParseNavMeshFile(bad);
        EXPECT_EQ(read.status, NavMeshFile::Status::Rejected);
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
        // A rejected file hands out no tile data, so a caller cannot pass it on by mistake.
        EXPECT_TRUE(read.tileData.empty());
    }
}

// Whatever a damaged (but resealed) file holds, the checks either reject it or hand Detour a tile it accepts and
// can search; the sanitizers watch the searches.
TEST(NavMeshFile, EveryMutationIsRejectedOrSafeToSearch) {
    const std::vector<uint8_t> good = CorridorFile(TestAssetDir());
    // The fixed seed makes each run try the same 400 changes, so a failure can be repeated.
    std::mt19937 random(7);
    int rejected = 0, accepted = 0;
    for (int i = 0; i < 400; ++i) {
        std::vector<uint8_t> bad = good;
        // Only tile bytes are changed; the file header is left to the cases above.
        const size_t at = kFileHeaderSize + random() % (good.size() - kFileHeaderSize);
        bad[at] = uint8_t(random());
        Reseal(bad);
        const NavMeshFile read = ParseNavMeshFile(bad);
        if (read.status != NavMeshFile::Status::Ok) {
            ++rejected;
            continue;
        }
        ++accepted;
        std::string error;
        auto mesh = NavMesh::Create(read.tileData, error);
        ASSERT_NE(mesh, nullptr) << "byte " << at << ": " << error;
        dtPolyRef from = 0, to = 0;
        vec3 a, b;
        const vec3 box{2, 2, 2};
        // A changed coordinate or tree node may leave nothing to find near either end. That is no
        // failure, and there is then no path to search for.
        if (!mesh->FindNearest({1, 0, 1}, box, from, a) || !mesh->FindNearest({9, 0, 9}, box, to, b)) continue;
        auto path = mesh->PathBuffer();
        int n = 0;
        // The results are not compared with anything, since a changed mesh may well have no path;
        // what counts is that the searches stay within their memory.
        mesh->Query().findPath(from, to, &a.x, &b.x, &mesh->Filter(), path.data(), &n, int(path.size()));
        float corners[3 * 16];
        int count = 0;
        mesh->Query().findStraightPath(&a.x, &b.x, path.data(), n, corners, nullptr, nullptr, &count, 16);
    }
    // Both outcomes must occur, or the loop would have tested only one side: the checks or the
    // searches.
    EXPECT_GT(rejected, 0);
    EXPECT_GT(accepted, 0);
}
