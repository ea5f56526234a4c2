/*
 * Gives each test a directory of its own under the system's temporary path, and reads and writes
 * whole files as raw bytes. The object owns the directory, whose lifetime is its own.
 */
#include "support/TempDir.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace qolmar::test {

TempDir::TempDir() {
    std::random_device seed;
    std::mt19937_64 rng(seed());
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("qolmar-test-" + std::to_string(rng()));
        // False means that the name is taken, so another is drawn; other errors throw at once.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have taken away rights on the directory, which would stop its removal. The
    // error_code forms keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::file(std::string_view name) const {
    // An absolute name would replace path_ instead of extending it.
    return (path_ / name).string();
}

std::string TempDir::write(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
    const std::string p = file(name);
    // Lets callers name nested files such as "pdata/1/1r" directly.
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return p;
}

std::string TempDir::write(std::string_view name, std::string_view text) const {
    return write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::uint8_t> readAll(const std::string& path) {
    // A file that cannot be opened gives an empty vector, like an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace qolmar::test
