#include "DetectCommand.h"

#include <ostream>

#include "formats/DetectFormat.h"
#include "formats/FormatRegistry.h"
#include "platform/HostFile.h"

namespace qolmar {

FileFormat detectFile(const std::string& path) {
    std::int64_t size = -1;
    {
        HostFile file;
        if (file.open(path))
            size = file.size();
    }
    return size < 0 ? FileFormat::Default : detectFormat(path, size);
}

int runDetect(std::ostream& out, const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        const FileFormat format = detectFile(path);
        out << static_cast<int>(format) << '\t' << formatName(format) << '\t' << path << '\n';
    }
    return 0;
}

}  // namespace qolmar
