// "qolmar-cli render [FILE] OUT.png": the screen the viewer shows right after start-up in the
// current directory, drawn by the same application code on the headless backend and written as
// a PNG. FILE is handed over as the viewer's one command-line argument and loaded and drawn as
// the viewer does. The start-up is the viewer's, settings file included (colours, axis, sort
// order, and the directory saved there unless FILE is given). This is how a picture of the
// screen is made without a display, and how tests compare the screen.
#pragma once

#include <iosfwd>
#include <string>

namespace qolmar {

struct RenderRequest {
    std::string file;  // empty: no argument
    std::string output;
    int scale = 1;  // each screen pixel as scale x scale pixels, 1..8
    // Where qolmar.hlp is found, ending in the separator; empty for the program's directory.
    std::string programDirectory;
};

// Draws and writes the picture. Returns the process exit code: 0 when the PNG was written, 1
// Draws and writes the picture. Returns the process exit code: 0 when the PNG was written, 1
// (with one line on err) when it could not be, 2 when it was written but FILE did not load (the
// reason on one line on err; the picture shows the screen as the viewer shows it then). A
// settings file start-up refuses is said on err too, and the picture is drawn with the built-in
// settings.
int runRender(std::ostream& err, const RenderRequest& request);

}  // namespace qolmar
