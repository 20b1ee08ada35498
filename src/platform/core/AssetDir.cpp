/*
 * Finds the asset folder from a process-wide setting or, failing that, from the running
 * executable's location.
 */
#include "AssetDir.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace ovelka {

namespace fs = std::filesystem;

namespace {

// A function-local static is constructed on first use, so it is ready even for calls made during
// static initialisation.
std::string& Given() {
    static std::string dir;
    return dir;
}

std::vector<fs::path> Candidates() {
    std::error_code ec;
    // The link names the executable itself, so the working directory has no influence.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path dir = exe.parent_path();
    // The ".." is removed textually: /opt/g/bin gives /opt/g/share/ovelka/assets.
    return {dir / "assets", (dir / ".." / "share" / "ovelka" / "assets").lexically_normal()};
}

}  // namespace

std::string DefaultAssetDir() {
    if (!Given().empty()) return Given();
    for (const fs::path& p : Candidates()) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) return p.string();
    }
    return {};
}

std::string AssetDirCandidates() {
    std::string out;
    for (const fs::path& p : Candidates()) out += (out.empty() ? "" : " and ") + p.string();
    return out.empty() ? "(the executable's folder is unknown)" : out;
}

void SetDefaultAssetDir(std::string dir) { Given() = std::move(dir); }

}  // namespace ovelka
