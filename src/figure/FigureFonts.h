// The two faces a figure is set in, DejaVu Sans and DejaVu Sans Bold. They are opened straight
// from the files Debian's fonts-dejavu-core installs, through FreeType, which spares every run the
// reading of the whole fontconfig configuration (most of the cost of a small figure) and sets
// every figure in the same font whatever fontconfig would choose. Where the files are not there,
// the faces are the ones fontconfig finds under that name.
#pragma once

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace qolmar {

enum class FigureWeight : unsigned char { Regular, Bold };

// The face of weight, created on first use and kept for the rest of the process (cairo's font
// caches hold it anyway). Never null; a face that could not be made has an error status, which
// the drawing then reports.
cairo_font_face_t* figureFace(FigureWeight weight);

// The FreeType face of weight from its file, for an SVG figure that sets its text itself: opened
// on first use and kept, apart from the faces cairo is handed (cairo keeps the size it last set on
// its own). Null when the file, or FreeType, is not there.
FT_Face figureOutlineFace(FigureWeight weight);

}  // namespace qolmar
