/*
 * Opens a regular and a bold face in two separate sets, cairo faces for figureFace and bare
 * FreeType faces for figureOutlineFace, and gives later callers the same pointers again. Both sets
 * are opened with the one library that freeType() starts on first use. They differ on failure: a
 * cairo face falls back to a lookup by family name, while an outline face is null. Callers borrow
 * the pointers and must not release them.
 */
#include "figure/FigureFonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

#include "figure/CairoLibrary.h"

namespace qolmar {

namespace {

constexpr const char* kFamily = "DejaVu Sans";
constexpr const char* kRegularFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// cairo owns the FreeType face once it has been handed over: it closes it with the font face.
const cairo_user_data_key_t kFreeTypeFaceKey{};

void closeFreeTypeFace(void* face) {
    FT_Done_Face(static_cast<FT_Face>(face));
}

const char* fileOf(FigureWeight weight) {
    return weight == FigureWeight::Bold ? kBoldFile : kRegularFile;
}

cairo_font_face_t* openFace(FT_Library library, FigureWeight weight) {
    FT_Face face = nullptr;
    if (library != nullptr && FT_New_Face(library, fileOf(weight), 0, &face) == 0) {
        // From here two objects need releasing. Once the user data is attached, cairo calls
        // closeFreeTypeFace when it destroys the font face, so the success path leaves the
        // FreeType face alone. If attaching fails, that callback never runs and the face is closed
        // by hand, after the cairo face that refers to it.
        cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
        if (cairo_font_face_set_user_data(cairoFace, &kFreeTypeFaceKey, face, closeFreeTypeFace) ==
            CAIRO_STATUS_SUCCESS)
            return cairoFace;
        cairo_font_face_destroy(cairoFace);
        FT_Done_Face(face);
    }
    return cairo_toy_font_face_create(
        kFamily, CAIRO_FONT_SLANT_NORMAL,
        weight == FigureWeight::Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
}

// Kept for the process: the faces opened with it live on. Null when FreeType cannot start.
FT_Library freeType() {
    static FT_Library library = [] {
        FT_Library opened = nullptr;
        // The order matters: FT_Init_FreeType is called only once freeTypeOpen() has returned
        // true.
        return freeTypeOpen() && FT_Init_FreeType(&opened) == 0 ? opened : nullptr;
    }();
    return library;
}

struct Faces {
    cairo_font_face_t* regular = nullptr;
    cairo_font_face_t* bold = nullptr;
};

}  // namespace

cairo_font_face_t* figureFace(FigureWeight weight) {
    static std::once_flag opened;
    static Faces faces;
    // The first call opens both weights, and threads that arrive meanwhile wait until both
    // pointers are set.
    std::call_once(opened, [] {
        faces.regular = openFace(freeType(), FigureWeight::Regular);
        faces.bold = openFace(freeType(), FigureWeight::Bold);
    });
    return weight == FigureWeight::Bold ? faces.bold : faces.regular;
}

FT_Face figureOutlineFace(FigureWeight weight) {
    static const auto open = [](FigureWeight w) {
        FT_Face face = nullptr;
        return freeType() != nullptr && FT_New_Face(freeType(), fileOf(w), 0, &face) == 0 ? face
                                                                                          : nullptr;
    };
    // A failed open is kept as null and not tried again.
    static const FT_Face regular = open(FigureWeight::Regular);
    static const FT_Face bold = open(FigureWeight::Bold);
    return weight == FigureWeight::Bold ? bold : regular;
}

}  // namespace qolmar
