// qolmar: the spectrum viewer in a window. With one argument that file is loaded once the main
// screen is up. "--help" (or "-h") and "--version" are answered on stdout as qolmar-cli answers
// them, without opening a window; an option it does not know, or more than one file, is refused
// with the usage on stderr and exit code 2, before any window opens. Without a display it says
// why on one line and ends with exit code 1. A settings file it refuses at start-up, and every
// message of the viewer that reports a failure, is said on one line of standard error too.
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/HostDirectory.h"
#include "platform/HostFile.h"
#include "platform/Platform.h"
#include "platform/sdl/SdlBackend.h"
#include "shell/Application.h"

namespace {

void printHelp(std::ostream& out) {
    const std::string helpFile = qolmar::helpFilePath(qolmar::programDirectory());
    out << "qolmar: view one-dimensional NMR spectrum files in a window\n"
           "Usage: qolmar [OPTIONS] [FILE]\n"
           "\n"
           "Positionals:\n"
           "  FILE          a spectrum file or experiment directory, relative to the current\n"
           "                directory, loaded once the main screen is up\n"
           "\n"
           "Options:\n"
           "  -h,--help     Print this help message and exit\n"
           "  --version     Display program version information and exit\n"
           "\n"
           "The Files List shows the current directory; Enter or a click opens a spectrum, h\n"
           "shows the help, q asks to quit. Help file: "
        << (qolmar::fileExists(helpFile) ? helpFile : "not found (" + helpFile + ")") << '\n';
}

// The exit code of a command line the viewer does not take, as qolmar-cli uses it.
constexpr int kUsageExit = 2;

int refuseUsage(const std::string& why) {
    std::cerr << "qolmar: " << why << "\nUsage: qolmar [OPTIONS] [FILE]\n"
              << "Run 'qolmar --help' for more information.\n";
    return kUsageExit;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    for (const std::string_view a : arguments) {
        if (a == "--help" || a == "-h") {
            printHelp(std::cout);
            return 0;
        }
        if (a == "--version") {
            std::cout << "qolmar " << QOLMAR_VERSION << '\n';
            return 0;
        }
    }
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (const std::string& a : arguments) {
        // "--" ends the options, so a file whose name starts with "-" can still be named.
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a.size() > 1 && a.front() == '-') {
            return refuseUsage("unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.size() > 1)
        return refuseUsage("one FILE at most, " + std::to_string(files.size()) + " given");
    std::string why;
    auto backend = qolmar::SdlBackend::create({}, why);
    if (backend == nullptr) {
        std::cerr << "qolmar: " << why << '\n';
        return 1;
    }
    qolmar::Platform platform(std::move(backend));
    qolmar::StartOptions options;
    options.arguments = files;
    options.notice = [](const std::string& line) { std::cerr << "qolmar: " << line << '\n'; };
    options.report = options.notice;
    qolmar::Application app(platform, std::move(options));
    return app.Run();
}
