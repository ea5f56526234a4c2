// qolmar: the spectrum viewer in a window. With exactly one argument that file is loaded once the
// main screen is up; any other number of arguments is ignored. Without a display it says why on
// one line and ends with exit code 1. A settings file it refuses at start-up is said on one line of
// standard error too.
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "platform/sdl/SdlBackend.h"
#include "shell/Application.h"

int main(int argc, char** argv) {
    std::string why;
    auto backend = qolmar::SdlBackend::create({}, why);
    if (backend == nullptr) {
        std::cerr << "qolmar: " << why << '\n';
        return 1;
    }
    qolmar::Platform platform(std::move(backend));
    qolmar::StartOptions options;
    options.arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
    options.notice = [](const std::string& line) { std::cerr << "qolmar: " << line << '\n'; };
    qolmar::Application app(platform, std::move(options));
    return app.Run();
}
