// qolmar-cli: the viewer's engine from the command line.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

#include "DetectCommand.h"
#include "InfoCommand.h"
#include "RenderCommand.h"
#include "platform/HeapBudget.h"

int main(int argc, char** argv) {
    CLI::App app{
        "qolmar-cli: read one-dimensional NMR spectrum files, describe them, and draw the viewer's "
        "screen"};
    app.set_version_flag("--version", std::string("qolmar-cli ") + QOLMAR_VERSION);
    app.require_subcommand(1);

    std::string infoPath;
    CLI::App* info = app.add_subcommand("info", "Load a spectrum file and print what it holds");
    info->add_option("FILE", infoPath, "the spectrum's data file")->required();

    std::vector<std::string> detectPaths;
    CLI::App* detect =
        app.add_subcommand("detect", "Print the format code and name of each spectrum file");
    detect->add_option("PATH", detectPaths, "the files to recognise")->required();

    std::vector<std::string> renderPaths;
    qolmar::RenderRequest renderRequest;
    CLI::App* render = app.add_subcommand(
        "render",
        "Draw the viewer's screen right after start-up in the current directory as a PNG, without "
        "a display, with the viewer's settings file. FILE is loaded as the viewer's one argument "
        "is");
    render->add_option("PATHS", renderPaths, "[FILE] OUT.png")->required()->expected(1, 2);
    render->add_option("--scale", renderRequest.scale, "pixels per screen pixel, 1 to 8")
        ->default_val(1);

    CLI11_PARSE(app, argc, argv);

    qolmar::HeapBudget heap;
    if (info->parsed())
        return qolmar::runInfo(std::cout, std::cerr, infoPath, heap);
    if (detect->parsed())
        return qolmar::runDetect(std::cout, detectPaths);
    if (render->parsed()) {
        renderRequest.output = renderPaths.back();
        if (renderPaths.size() == 2)
            renderRequest.file = renderPaths.front();
        return qolmar::runRender(std::cerr, renderRequest);
    }
    return 0;
}
