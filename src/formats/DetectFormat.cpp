/*
 * Decides a file's format in two passes over the registry: first the families that judge by the
 * path alone, then, once the size check passes and the head is read, those that judge by a
 * SniffInput. In both passes the first family to answer wins, so registry order settles overlaps.
 */
#include "formats/DetectFormat.h"

#include <array>

#include "formats/FormatRegistry.h"
#include "platform/HostFile.h"

namespace qolmar {

FileFormat detectFormat(std::string_view path, std::int64_t fileSize) {
    for (const Family* family : families()) {
        if (family->sniffPath != nullptr && family->sniffPath(path))
            return family->code.format();
    }
    constexpr std::size_t kHeadBytes = SniffInput::kSniffBytes;
    // A path hook has already had its say, so a 127-byte file can still get a format above.
    if (fileSize < static_cast<std::int64_t>(kHeadBytes))
        return FileFormat::Default;
    std::array<std::uint8_t, kHeadBytes> head{};
    {
        HostFile file;
        if (!file.open(path))
            return FileFormat::Default;
        if (file.read(head.data(), head.size()) != static_cast<std::int64_t>(head.size()))
            return FileFormat::Default;
    }
    const SniffInput input{path, fileSize, ByteView(head.data(), head.size())};
    for (const Family* family : families()) {
        if (family->sniff == nullptr)
            continue;
        if (const FileFormat format = family->sniff(input); format != FileFormat::Default)
            return format;
    }
    return FileFormat::Default;
}

}  // namespace qolmar
