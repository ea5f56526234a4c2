#include "RenderCommand.h"

#include <ostream>
#include <string>
#include <utility>

#include "ExitCode.h"
#include "common/TextCase.h"
#include "platform/HeadlessPlatform.h"
#include "platform/HostFile.h"
#include "platform/PngFile.h"
#include "shell/Application.h"
#include "spectrum/FileFormat.h"

namespace qolmar {

int runRender(std::ostream& err, const RenderRequest& request) {
    if (request.scale < 1 || request.scale > kMaxPngScale) {
        err << "qolmar-cli render: the scale must be 1 to " << kMaxPngScale << '\n';
        return kExitUsage;
    }
    // The picture is a PNG whatever its name says: a name that promises another kind is refused
    // before anything is drawn.
    if (!equalsIgnoreCase(splitPath(request.output).ext, ".png")) {
        err << "qolmar-cli render: " << request.output << ": the picture is written as PNG; "
            << "name it *.png\n";
        return kExitUsage;
    }
    HeadlessPlatform platform;
    StartOptions options;
    if (!request.file.empty())
        options.arguments.push_back(request.file);
    options.programDirectory = request.programDirectory;
    options.notice = [&err](const std::string& line) {
        err << "qolmar-cli render: " << line << '\n';
    };
    Application app(platform, std::move(options));
    // No one reads a message here: each is taken as read once it is up, so the picture shows
    // the screen under it; a file that does not load is said once, below.
    platform.headless().setIdleHook([&app](HeadlessBackend& input) {
        if (app.messages().showing())
            input.pushChar(kKeyEsc);
    });
    app.StartUp();
    // The viewer's first pass of the main loop takes the pointer to where start-up put it (the
    // cursor line appears there); with no input that is all it does.
    app.MainLoopPass();
    clearSystemError();
    const bool written = writePng(platform.screen(), request.output, request.scale);
    const std::string reason = written ? std::string() : lastSystemError();
    app.ShutDown();
    if (!written) {
        err << "qolmar-cli render: " << request.output << ": cannot be written"
            << (reason.empty() ? "" : ": " + reason) << '\n';
        return kExitFailed;
    }
    if (!request.file.empty() && app.lastLoadStatus() != ReadStatus::Success) {
        // The picture shows what the viewer shows then (the screen without a spectrum); the
        // caller learns that the file was not drawn.
        err << "qolmar-cli render: " << request.file << ": " << statusText(app.lastLoadStatus())
            << '\n';
        return kExitFailed;
    }
    return kExitSuccess;
}

}  // namespace qolmar
