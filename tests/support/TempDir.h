// A fresh temporary directory for one test, removed with everything in it afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qolmar::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of name inside the directory, as a string.
    std::string file(std::string_view name) const;
    // Writes bytes (or text) to name inside the directory and returns its path.
    std::string write(std::string_view name, const std::vector<std::uint8_t>& bytes) const;
    std::string write(std::string_view name, std::string_view text) const;

  private:
    std::filesystem::path path_;
};

std::vector<std::uint8_t> readAll(const std::string& path);

}  // namespace qolmar::test
