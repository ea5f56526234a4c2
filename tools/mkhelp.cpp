// qolmar-mkhelp SOURCE OUTPUT: compiles the readable help source (help/qolmar-help.txt) into the
// help file qolmar.hlp that the viewer reads from its own folder. A fault in the source is
// reported as "SOURCE:LINE: message" and leaves OUTPUT as it was.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "HelpSource.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qolmar-mkhelp SOURCE OUTPUT\n");
        return 2;
    }
    const std::string sourcePath = argv[1];
    const std::filesystem::path outputPath = argv[2];

    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", sourcePath.c_str());
        return 1;
    }
    const std::string source((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    if (in.bad()) {
        std::fprintf(stderr, "%s: cannot be read\n", sourcePath.c_str());
        return 1;
    }

    const qolmar::HelpSourceResult result = qolmar::compileHelpSource(source);
    if (!result.ok()) {
        if (result.errorLine > 0) {
            std::fprintf(stderr, "%s:%zu: %s\n", sourcePath.c_str(), result.errorLine,
                         result.error.c_str());
        } else {
            std::fprintf(stderr, "%s: %s\n", sourcePath.c_str(), result.error.c_str());
        }
        return 1;
    }

    // Written beside the target and renamed onto it, so a failed write never leaves half a file.
    std::filesystem::path temporary = outputPath;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(result.image.data()),
                  static_cast<std::streamsize>(result.image.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "%s: cannot be written\n", temporary.string().c_str());
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, outputPath, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot be written: %s\n", outputPath.string().c_str(),
                     ec.message().c_str());
        std::filesystem::remove(temporary, ec);
        return 1;
    }
    return 0;
}
