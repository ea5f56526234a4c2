/*
 * Takes the text of one labelled line apart and tells which known label it carries. splitLabel
 * cuts the line into name and value, normalLabel brings the name to the form the table is written
 * in, and labelOf looks that form up; leadingNumber and fieldsOf then read the value. splitLabel
 * leaves "$$" comments in the value, so a caller that wants none passes the line through
 * withoutComment first. The string views returned point into the caller's text and hold no longer
 * than it does.
 */
#include "formats/jcamp/JcampLabels.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "common/TextCase.h"

namespace qolmar {

namespace {

using namespace std::string_view_literals;

// Names must stand here as normalLabel returns them, or labelOf cannot match them: "$SW_p" is
// listed as "$SWP".
constexpr std::array<std::pair<std::string_view, JcampLabel>, 37> kLabels = {{
    {"TITLE"sv, JcampLabel::Title},
    {"JCAMPDX"sv, JcampLabel::JcampDx},
    {"DATATYPE"sv, JcampLabel::DataType},
    {"DATACLASS"sv, JcampLabel::DataClass},
    {"BLOCKS"sv, JcampLabel::Blocks},
    {".OBSERVEFREQUENCY"sv, JcampLabel::ObserveFrequency},
    {".OBSERVENUCLEUS"sv, JcampLabel::ObserveNucleus},
    {"XUNITS"sv, JcampLabel::XUnits},
    {"YUNITS"sv, JcampLabel::YUnits},
    {"FIRSTX"sv, JcampLabel::FirstX},
    {"LASTX"sv, JcampLabel::LastX},
    {"DELTAX"sv, JcampLabel::DeltaX},
    {"XFACTOR"sv, JcampLabel::XFactor},
    {"YFACTOR"sv, JcampLabel::YFactor},
    {"NPOINTS"sv, JcampLabel::NPoints},
    {"FIRSTY"sv, JcampLabel::FirstY},
    {".SHIFTREFERENCE"sv, JcampLabel::ShiftReference},
    {"NUMDIM"sv, JcampLabel::NumDim},
    {"XYDATA"sv, JcampLabel::XyData},
    {"XYPOINTS"sv, JcampLabel::XyPoints},
    {"PEAKTABLE"sv, JcampLabel::PeakTable},
    {"NTUPLES"sv, JcampLabel::NTuples},
    {"VARNAME"sv, JcampLabel::VarName},
    {"SYMBOL"sv, JcampLabel::Symbol},
    {"VARDIM"sv, JcampLabel::VarDim},
    {"UNITS"sv, JcampLabel::Units},
    {"FIRST"sv, JcampLabel::First},
    {"LAST"sv, JcampLabel::Last},
    {"FACTOR"sv, JcampLabel::Factor},
    {"PAGE"sv, JcampLabel::Page},
    {"DATATABLE"sv, JcampLabel::DataTable},
    {"ENDNTUPLES"sv, JcampLabel::EndNTuples},
    {"END"sv, JcampLabel::End},
    {"$OFFSET"sv, JcampLabel::BrukerOffset},
    {"$SWP"sv, JcampLabel::BrukerWidth},
    {"$SF"sv, JcampLabel::BrukerFrequency},
    {"$NCPROC"sv, JcampLabel::BrukerScale},
}};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::string normalLabel(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        // '.' and '$' stay, so "$OFFSET" and a plain "OFFSET" remain different labels.
        if (c != ' ' && c != '\t' && c != '-' && c != '/' && c != '_')
            out += upperChar(c);
    }
    return out;
}

JcampLabel labelOf(std::string_view normalName) {
    for (const auto& [name, label] : kLabels) {
        if (name == normalName)
            return label;
    }
    return JcampLabel::Other;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view withoutComment(std::string_view line) {
    // Each '$' found by memchr, the only one most lines have being none.
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    for (const char* p = begin; p != end;) {
        const void* found = std::memchr(p, '$', static_cast<std::size_t>(end - p));
        if (found == nullptr)
            break;
        const char* dollar = static_cast<const char*>(found);
        // A single '$' is part of the text, as in "##$SF= 400.13", and the search goes on after
        // it. The end is tested first because the view may stop right at the '$'.
        if (dollar + 1 != end && dollar[1] == '$')
            return line.substr(0, static_cast<std::size_t>(dollar - begin));
        p = dollar + 1;
    }
    return line;
}

bool splitLabel(std::string_view line, LabelLine& out) {
    line = trimmed(line);
    if (line.size() < 2 || line[0] != '#' || line[1] != '#')
        return false;
    // The first '=' divides the line, so "##PAGE= N=1" gives "PAGE" and "N=1". It lies at index 2
    // or later, after the two '#', so equals - 2 cannot wrap.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    out.name = trimmed(line.substr(2, equals - 2));
    out.value = trimmed(line.substr(equals + 1));
    return true;
}

std::optional<double> leadingNumber(std::string_view value) {
    value = trimmed(value);
    // from_chars does not accept a leading '+'.
    if (!value.empty() && value.front() == '+')
        value.remove_prefix(1);
    double v = 0.0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), v);
    // Text after the number is ignored, but from_chars also reads "inf" and "nan", which are
    // refused here.
    if (error != std::errc() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Empty fields are kept so that positions still match the columns: ", , , 1" gives three empty
// fields and "1", and an empty value gives one empty field.
std::vector<std::string_view> fieldsOf(std::string_view value) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t comma = value.find(',');
        fields.push_back(trimmed(value.substr(0, comma)));
        if (comma == std::string_view::npos)
            break;
        value.remove_prefix(comma + 1);
    }
    return fields;
}

}  // namespace qolmar
