// The navigation-mesh target's mutator: it changes the fields of the Detour tile (counts, polygon vertices and
// neighbours, detail mesh ranges, tree nodes, off-mesh connections) to values near their limits, then fixes the
// file's size and checksum, so that the mutants reach the index checks instead of stopping at the checksum.
#include <DetourNavMesh.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>

#include "platform/nav/NavMeshFile.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using ovelka::nav::kFileHeaderSize;

size_t Align4(size_t n) { return (n + 3) & ~size_t(3); }

template <class T>
void Poke(uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

// Where the parts of the tile start, as far as its header can be believed.
struct Layout {
    dtMeshHeader h;
    size_t polys, details, bvNodes, offMesh, end;
};

bool Locate(const uint8_t* tile, size_t size, Layout& l) {
    if (size < sizeof(dtMeshHeader)) return false;
    std::memcpy(&l.h, tile, sizeof l.h);
    const int counts[] = {l.h.vertCount,       l.h.polyCount,      l.h.maxLinkCount, l.h.detailMeshCount,
                          l.h.detailVertCount, l.h.detailTriCount, l.h.bvNodeCount,  l.h.offMeshConCount};
    for (int n : counts)
        if (n < 0 || n > (1 << 20)) return false;
    l.polys = Align4(sizeof(dtMeshHeader)) + Align4(12 * size_t(l.h.vertCount));
    const size_t links = l.polys + Align4(sizeof(dtPoly) * size_t(l.h.polyCount));
    l.details = links + Align4(sizeof(dtLink) * size_t(l.h.maxLinkCount));
    l.bvNodes = l.details + Align4(sizeof(dtPolyDetail) * size_t(l.h.detailMeshCount)) +
                Align4(12 * size_t(l.h.detailVertCount)) + Align4(4 * size_t(l.h.detailTriCount));
    l.offMesh = l.bvNodes + Align4(sizeof(dtBVNode) * size_t(l.h.bvNodeCount));
    l.end = l.offMesh + Align4(sizeof(dtOffMeshConnection) * size_t(l.h.offMeshConCount));
    return l.end <= size;
}

// A value near a limit of a field whose valid range is [0, count).
int Near(std::mt19937& random, int count) {
    const int values[] = {0, -1, -2, 1, count - 1, count, count + 1, -count, -count - 1, INT_MIN, INT_MAX,
                          int(random() % 65536)};
    return values[random() % std::size(values)];
}

// Changes one field of the tile; false when the tile is too damaged to find one.
bool MutateField(uint8_t* tile, size_t size, std::mt19937& random) {
    Layout l;
    if (!Locate(tile, size, l)) return false;
    const dtMeshHeader& h = l.h;
    auto pick = [&](int n) { return size_t(random() % unsigned(n)); };
    switch (random() % 6) {
        case 0: {  // a count of the header
            const size_t fields[] = {offsetof(dtMeshHeader, polyCount),       offsetof(dtMeshHeader, vertCount),
                                     offsetof(dtMeshHeader, maxLinkCount),    offsetof(dtMeshHeader, detailMeshCount),
                                     offsetof(dtMeshHeader, detailVertCount), offsetof(dtMeshHeader, detailTriCount),
                                     offsetof(dtMeshHeader, bvNodeCount),     offsetof(dtMeshHeader, offMeshConCount),
                                     offsetof(dtMeshHeader, offMeshBase)};
            Poke<int>(tile + fields[random() % std::size(fields)], Near(random, h.polyCount));
            return true;
        }
        case 1: {  // a polygon's vertex, neighbour or vertex count
            if (h.polyCount == 0) return false;
            uint8_t* p = tile + l.polys + sizeof(dtPoly) * pick(h.polyCount);
            const size_t k = pick(DT_VERTS_PER_POLYGON);
            if (random() % 3 == 0) Poke<uint8_t>(p + offsetof(dtPoly, vertCount), uint8_t(Near(random, 7)));
            else if (random() % 2) Poke<uint16_t>(p + offsetof(dtPoly, verts) + 2 * k, uint16_t(Near(random, h.vertCount)));
            else Poke<uint16_t>(p + offsetof(dtPoly, neis) + 2 * k, uint16_t(Near(random, h.polyCount + 1)));
            return true;
        }
        case 2: {  // a detail mesh's range
            if (h.detailMeshCount == 0) return false;
            uint8_t* d = tile + l.details + sizeof(dtPolyDetail) * pick(h.detailMeshCount);
            switch (random() % 4) {
                case 0: Poke<unsigned>(d + offsetof(dtPolyDetail, vertBase), unsigned(Near(random, h.detailVertCount))); break;
                case 1: Poke<unsigned>(d + offsetof(dtPolyDetail, triBase), unsigned(Near(random, h.detailTriCount))); break;
                case 2: Poke<uint8_t>(d + offsetof(dtPolyDetail, vertCount), uint8_t(Near(random, 255))); break;
                default: Poke<uint8_t>(d + offsetof(dtPolyDetail, triCount), uint8_t(Near(random, 255))); break;
            }
            return true;
        }
        case 3: {  // a detail triangle's vertex
            if (h.detailTriCount == 0) return false;
            const size_t tris = l.bvNodes - Align4(4 * size_t(h.detailTriCount));
            tile[tris + 4 * pick(h.detailTriCount) + pick(3)] = uint8_t(Near(random, 255));
            return true;
        }
        case 4: {  // a tree node: a polygon, a skip, or a bound
            if (h.bvNodeCount == 0) return false;
            const size_t i = pick(h.bvNodeCount);
            uint8_t* n = tile + l.bvNodes + sizeof(dtBVNode) * i;
            if (random() % 4) Poke<int>(n + offsetof(dtBVNode, i), Near(random, random() % 2 ? h.polyCount : h.bvNodeCount - int(i)));
            else Poke<uint16_t>(n + offsetof(dtBVNode, bmin) + 2 * pick(6), uint16_t(random()));
            return true;
        }
        default: {  // an off-mesh connection's polygon
            if (h.offMeshConCount == 0) return false;
            uint8_t* c = tile + l.offMesh + sizeof(dtOffMeshConnection) * pick(h.offMeshConCount);
            Poke<unsigned short>(c + offsetof(dtOffMeshConnection, poly), uint16_t(Near(random, h.polyCount)));
            return true;
        }
    }
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    std::mt19937 random(seed);
    if (size < kFileHeaderSize || random() % 8 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    uint8_t* tile = data + kFileHeaderSize;
    size_t tileSize = size - kFileHeaderSize;
    if (!MutateField(tile, tileSize, random)) tileSize = LLVMFuzzerMutate(tile, tileSize, maxSize - kFileHeaderSize);
    // Reseal: the size and checksum the file header announces.
    Poke<uint64_t>(data + 24, uint64_t(tileSize));
    Poke<uint64_t>(data + 16, ovelka::nav::Checksum({tile, tileSize}));
    return kFileHeaderSize + tileSize;
}
