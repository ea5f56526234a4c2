// cairo and FreeType, each opened when the first figure that needs it is drawn instead of when the
// program starts: linked at start-up cairo brings some twenty shared libraries (X11, fontconfig,
// pixman, ...) that every run of qolmar-cli loaded, whatever its command, about 3 ms of a 5 ms
// info; an SVG figure needs FreeType alone (four libraries). The figure code calls them as
// written: included after the cairo and FreeType headers, this header turns each function it uses
// into a call through a pointer looked up in its library on first use. Only the figure layer's own
// sources include it.
#pragma once

#include <cstring>

namespace qolmar {

// Opens both libraries once; false when one of them is not there (no figure can be drawn).
bool figureLibrariesOpen();
// Opens FreeType alone once; false when it is not there.
bool freeTypeOpen();

// The function of that name in FreeType (a name that starts with "FT_") or else in cairo, whose
// library figureLibrariesOpen() or freeTypeOpen() has opened. A name the installed libraries lack
// ends the program with a message: they are older than the build's.
void* figureLibraryFunction(const char* name);

template <typename Function>
Function figureFunction(const char* name) {
    void* address = figureLibraryFunction(name);
    Function f = nullptr;
    static_assert(sizeof f == sizeof address);
    std::memcpy(&f, &address, sizeof f);
    return f;
}

}  // namespace qolmar

// Looked up once per place of call; decltype takes the type from the library's own declaration
// (a macro does not expand inside its own expansion, so the name there is the real function).
#define QOLMAR_FIGURE_CALL(name)                                                         \
    ([] {                                                                                \
        static const auto function = ::qolmar::figureFunction<decltype(&::name)>(#name); \
        return function;                                                                 \
    }())

#define cairo_clip QOLMAR_FIGURE_CALL(cairo_clip)
#define cairo_copy_path QOLMAR_FIGURE_CALL(cairo_copy_path)
#define cairo_create QOLMAR_FIGURE_CALL(cairo_create)
#define cairo_destroy QOLMAR_FIGURE_CALL(cairo_destroy)
#define cairo_fill QOLMAR_FIGURE_CALL(cairo_fill)
#define cairo_font_extents QOLMAR_FIGURE_CALL(cairo_font_extents)
#define cairo_font_face_destroy QOLMAR_FIGURE_CALL(cairo_font_face_destroy)
#define cairo_font_face_set_user_data QOLMAR_FIGURE_CALL(cairo_font_face_set_user_data)
#define cairo_ft_font_face_create_for_ft_face \
    QOLMAR_FIGURE_CALL(cairo_ft_font_face_create_for_ft_face)
#define cairo_get_scaled_font QOLMAR_FIGURE_CALL(cairo_get_scaled_font)
#define cairo_glyph_free QOLMAR_FIGURE_CALL(cairo_glyph_free)
#define cairo_glyph_path QOLMAR_FIGURE_CALL(cairo_glyph_path)
#define cairo_image_surface_create QOLMAR_FIGURE_CALL(cairo_image_surface_create)
#define cairo_line_to QOLMAR_FIGURE_CALL(cairo_line_to)
#define cairo_move_to QOLMAR_FIGURE_CALL(cairo_move_to)
#define cairo_new_path QOLMAR_FIGURE_CALL(cairo_new_path)
#define cairo_paint QOLMAR_FIGURE_CALL(cairo_paint)
#define cairo_path_destroy QOLMAR_FIGURE_CALL(cairo_path_destroy)
#define cairo_pdf_surface_create_for_stream QOLMAR_FIGURE_CALL(cairo_pdf_surface_create_for_stream)
#define cairo_pdf_surface_set_metadata QOLMAR_FIGURE_CALL(cairo_pdf_surface_set_metadata)
#define cairo_rectangle QOLMAR_FIGURE_CALL(cairo_rectangle)
#define cairo_restore QOLMAR_FIGURE_CALL(cairo_restore)
#define cairo_save QOLMAR_FIGURE_CALL(cairo_save)
#define cairo_scale QOLMAR_FIGURE_CALL(cairo_scale)
#define cairo_scaled_font_text_to_glyphs QOLMAR_FIGURE_CALL(cairo_scaled_font_text_to_glyphs)
#define cairo_set_font_face QOLMAR_FIGURE_CALL(cairo_set_font_face)
#define cairo_set_font_size QOLMAR_FIGURE_CALL(cairo_set_font_size)
#define cairo_set_line_cap QOLMAR_FIGURE_CALL(cairo_set_line_cap)
#define cairo_set_line_join QOLMAR_FIGURE_CALL(cairo_set_line_join)
#define cairo_set_line_width QOLMAR_FIGURE_CALL(cairo_set_line_width)
#define cairo_set_source_rgb QOLMAR_FIGURE_CALL(cairo_set_source_rgb)
#define cairo_show_text QOLMAR_FIGURE_CALL(cairo_show_text)
#define cairo_status QOLMAR_FIGURE_CALL(cairo_status)
#define cairo_stroke QOLMAR_FIGURE_CALL(cairo_stroke)
#define cairo_surface_destroy QOLMAR_FIGURE_CALL(cairo_surface_destroy)
#define cairo_surface_finish QOLMAR_FIGURE_CALL(cairo_surface_finish)
#define cairo_surface_status QOLMAR_FIGURE_CALL(cairo_surface_status)
#define cairo_surface_write_to_png_stream QOLMAR_FIGURE_CALL(cairo_surface_write_to_png_stream)
#define cairo_svg_surface_create_for_stream QOLMAR_FIGURE_CALL(cairo_svg_surface_create_for_stream)
#define cairo_svg_surface_set_document_unit QOLMAR_FIGURE_CALL(cairo_svg_surface_set_document_unit)
#define cairo_text_extents QOLMAR_FIGURE_CALL(cairo_text_extents)
#define cairo_toy_font_face_create QOLMAR_FIGURE_CALL(cairo_toy_font_face_create)
#define FT_Done_Face QOLMAR_FIGURE_CALL(FT_Done_Face)
#define FT_Get_Char_Index QOLMAR_FIGURE_CALL(FT_Get_Char_Index)
#define FT_Init_FreeType QOLMAR_FIGURE_CALL(FT_Init_FreeType)
#define FT_Load_Glyph QOLMAR_FIGURE_CALL(FT_Load_Glyph)
#define FT_New_Face QOLMAR_FIGURE_CALL(FT_New_Face)
#define FT_Outline_Decompose QOLMAR_FIGURE_CALL(FT_Outline_Decompose)
#define FT_Outline_Transform QOLMAR_FIGURE_CALL(FT_Outline_Transform)
#define FT_Set_Char_Size QOLMAR_FIGURE_CALL(FT_Set_Char_Size)
