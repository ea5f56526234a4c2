/*
 * Prints the family of each path. A path is first tested for access, then detectFile takes its
 * size from the host and has the family detected from path and size. A failing path sets the exit
 * code but does not stop the loop.
 */
#include "DetectCommand.h"

#include <ostream>

#include "ExitCode.h"
#include "formats/DetectFormat.h"
#include "formats/FormatRegistry.h"
#include "platform/FileAccess.h"
#include "platform/HostFile.h"

namespace qolmar {

FileFormat detectFile(const std::string& path) {
    // Stays -1 when the file cannot be opened, which gives Default; an empty file has size 0 and
    // still goes to detectFormat.
    std::int64_t size = -1;
    {
        HostFile file;
        if (file.open(path))
            size = file.size();
    }
    return size < 0 ? FileFormat::Default : detectFormat(path, size);
}

int runDetect(std::ostream& out, std::ostream& err, const std::vector<std::string>& paths) {
    int code = kExitSuccess;
    for (const std::string& path : paths) {
        const FileAccess access = fileAccess(path);
        if (access != FileAccess::Readable) {
            err << "qolmar-cli: " << path << ": " << fileAccessText(access) << '\n';
            code = kExitFailed;
            continue;
        }
        const FileFormat format = detectFile(path);
        out << static_cast<int>(format) << '\t' << formatName(format) << '\t' << path << '\n';
        if (format == FileFormat::Default) {
            err << "qolmar-cli: " << path << ": not a spectrum of a known family\n";
            code = kExitFailed;
        }
    }
    return code;
}

}  // namespace qolmar
