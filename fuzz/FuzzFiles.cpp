/*
 * Gives fuzz targets files on disk to feed to readers, and stops the process when a load leaves
 * inconsistent state. The first call that needs a path creates a randomly named directory, which
 * later calls share through one static string. A target writes its input there, loads it, then
 * passes the spectrum, status and heap to the check. Failures end in abort, which skips exit
 * handlers, so the directory and the offending input stay on disk.
 */
#include "FuzzFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/HostFile.h"

namespace qolmar::fuzz {

namespace {

std::string makeWorkDir() {
    namespace fs = std::filesystem;
    std::random_device seed;
    std::mt19937_64 rng(seed());
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("qolmar-fuzz-" + std::to_string(rng()));
        std::error_code ec;
        // False without an error when the name already exists, so another process's directory is
        // not adopted and the next number is tried. The trailing slash lets callers append a bare
        // file name.
        if (fs::create_directory(candidate, ec))
            return candidate.string() + "/";
    }
    std::fprintf(stderr, "fuzz: cannot create a temporary directory\n");
    std::abort();
}

void removeWorkDir() {
    std::error_code ec;
    std::filesystem::remove_all(workDir(), ec);
}

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "fuzz: reader contract broken: %s\n", what);
    std::abort();
}

}  // namespace

const std::string& workDir() {
    static const std::string dir = makeWorkDir();
    // Registered after dir is built, so it runs before dir is destroyed.
    static const bool removedAtExit = std::atexit(removeWorkDir) == 0;
    (void)removedAtExit;
    return dir;
}

std::string writeFile(std::string_view name, const std::uint8_t* data, std::size_t size) {
    const std::string path = workDir() + std::string(name);
    HostFile file;
    // Empty input skips the write but still leaves an empty file.
    if (!file.create(path) || (size > 0 && !file.write(data, size))) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
    return path;
}

void removeFile(std::string_view name) {
    eraseFile(workDir() + std::string(name));
}

void checkLoad(const Spectrum& s, ReadStatus status, const HeapBudget& heap) {
    const auto code = static_cast<int>(status);
    if (code < 0 || code > 3)
        broken("status outside 0..3");
    if (status != ReadStatus::Success) {
        if (s.loaded)
            broken("loaded after a failure");
        if (s.storedSamples() != 0)
            broken("samples kept after a failure");
        if (heap.held() != 0)
            broken("memory held after a failure");
        return;
    }
    if (!s.loaded)
        broken("not loaded after success");
    if (s.blockCount > kMaxBlocks)
        broken("more blocks than the table holds");
    std::size_t booked = 0;
    for (std::size_t i = 0; i < kMaxBlocks; ++i) {
        const DataBlock& b = s.blocks[i];
        if (i < s.blockCount) {
            if (!b.data || b.samples() == 0 || b.samples() > kBlockSamples)
                broken("bad block");
            if (b.data.size() < b.samples())
                broken("block shorter than its byte count");
            // Counts the allocated length, not the used one: 100 allocated samples with 60 in use
            // add 200 bytes.
            booked += b.data.size() * sizeof(std::int16_t);
        } else if (b.data || b.byteCount != 0) {
            broken("block beyond the count");
        }
    }
    // Exact equality, so the heap must serve this spectrum alone when the check runs.
    if (heap.held() != booked)
        broken("memory booked beside the blocks");
    if (s.header.size <= 0)
        broken("loaded with no size");
}

void initSpectrum(Spectrum& spectrum) {
    spectrum.init(138, 240, 499, 15, 306, 180.0f, 1, 2, 3);
}

}  // namespace qolmar::fuzz
