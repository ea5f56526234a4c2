// qolmar-cli: the viewer's engine from the command line.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

#include "DetectCommand.h"
#include "InfoCommand.h"
#include "platform/HeapBudget.h"

int main(int argc, char** argv) {
    CLI::App app{"qolmar-cli: read one-dimensional NMR spectrum files and describe them"};
    app.set_version_flag("--version", std::string("qolmar-cli ") + QOLMAR_VERSION);
    app.require_subcommand(1);

    std::string infoPath;
    CLI::App* info = app.add_subcommand("info", "Load a spectrum file and print what it holds");
    info->add_option("FILE", infoPath, "the spectrum's data file")->required();

    std::vector<std::string> detectPaths;
    CLI::App* detect =
        app.add_subcommand("detect", "Print the format code and name of each spectrum file");
    detect->add_option("PATH", detectPaths, "the files to recognise")->required();

    CLI11_PARSE(app, argc, argv);

    qolmar::HeapBudget heap;
    if (info->parsed()) return qolmar::runInfo(std::cout, std::cerr, infoPath, heap);
    if (detect->parsed()) return qolmar::runDetect(std::cout, detectPaths);
    return 0;
}
