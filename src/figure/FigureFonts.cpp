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

cairo_font_face_t* openFace(FT_Library library, const char* file, FigureWeight weight) {
    FT_Face face = nullptr;
    if (library != nullptr && FT_New_Face(library, file, 0, &face) == 0) {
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

struct Faces {
    FT_Library library = nullptr;  // kept for the process: the faces opened with it live on
    cairo_font_face_t* regular = nullptr;
    cairo_font_face_t* bold = nullptr;
};

}  // namespace

cairo_font_face_t* figureFace(FigureWeight weight) {
    static std::once_flag opened;
    static Faces faces;
    std::call_once(opened, [] {
        if (FT_Init_FreeType(&faces.library) != 0)
            faces.library = nullptr;
        faces.regular = openFace(faces.library, kRegularFile, FigureWeight::Regular);
        faces.bold = openFace(faces.library, kBoldFile, FigureWeight::Bold);
    });
    return weight == FigureWeight::Bold ? faces.bold : faces.regular;
}

}  // namespace qolmar
