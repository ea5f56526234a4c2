// qolmar: the spectrum viewer in a window. With exactly one argument that file is loaded once the
// main screen is up; any other number of arguments is ignored. "--help" (or "-h") and "--version"
// are answered on stdout as qolmar-cli answers them, without opening a window. Without a display
// it says why on one line and ends with exit code 1. A settings file it refuses at start-up is
// said on one line of standard error too.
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
           "  FILE          a spectrum file, relative to the current directory, loaded once the\n"
           "                main screen is up (with any other number of arguments none is)\n"
           "\n"
           "Options:\n"
           "  -h,--help     Print this help message and exit\n"
           "  --version     Display program version information and exit\n"
           "\n"
           "The Files List shows the current directory; Enter or a click opens a spectrum, h\n"
           "shows the help, q asks to quit. Help file: "
        << (qolmar::fileExists(helpFile) ? helpFile : "not found (" + helpFile + ")") << '\n';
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
    std::string why;
    auto backend = qolmar::SdlBackend::create({}, why);
    if (backend == nullptr) {
        std::cerr << "qolmar: " << why << '\n';
        return 1;
    }
    qolmar::Platform platform(std::move(backend));
    qolmar::StartOptions options;
    options.arguments = arguments;
    options.notice = [](const std::string& line) { std::cerr << "qolmar: " << line << '\n'; };
    qolmar::Application app(platform, std::move(options));
    return app.Run();
}
