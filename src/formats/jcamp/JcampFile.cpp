/*
 * Reads a JCAMP-DX text into a JcampContent and tests whether a text looks like one. Parser::run
 * takes the lines in file order: a label line first closes the open table and then sets a field or
 * opens a new table, while any other line goes to the decoder of the table that is open. The
 * section, the target and the decoder carry over from line to line, so the order of these calls
 * matters. Blocks without usable data are dropped and the next one starts afresh. At the end
 * finish() settles factors, axis limits and point order, which depend on labels from the whole
 * block.
 */
#include "formats/jcamp/JcampFile.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "common/TextCase.h"
#include "formats/jcamp/JcampAsdf.h"
#include "formats/jcamp/JcampLabels.h"
#include "formats/jcamp/JcampLines.h"

namespace qolmar {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kTwoDimensional = "2D data are not supported";
// A file may hold any number of "##$" labels; more than this are not kept (the parameter list
// holds far fewer), nor more of a value than its first characters.
constexpr std::size_t kMaxParams = 1024;
constexpr std::size_t kMaxParamValue = 256;

std::string lineText(std::int64_t number) {
    return "line " + std::to_string(number) + ": ";
}

// A DATA TYPE or NTUPLES value that names data of two or more dimensions ("nD NMR SPECTRUM",
// "2D NMR FID").
bool namesSeveralDimensions(std::string_view value) {
    const std::string v = normalLabel(value);
    // The first two characters decide: "2D" to "9D" and "ND" count, "1D" does not, and "NMR..."
    // passes because its second character is an M.
    if (v.size() < 2 || v[1] != 'D')
        return false;
    return v[0] == 'N' || (v[0] >= '2' && v[0] <= '9');
}

// Whether the file's data are a free induction decay (its abscissa in seconds), whose points
// stay in the order written.
bool isDecay(const JcampContent& c) {
    // One sign is enough: units that begin with SEC, units that are exactly S, or FID in the data
    // type. A lone S must match whole, or other units with that initial would count as time.
    const std::string units = normalLabel(c.xUnits);
    return units.rfind("SEC", 0) == 0 || units == "S" ||
           normalLabel(c.dataType).find("FID") != std::string::npos;
}

// The columns of an NTUPLES block, one field per variable.
struct Columns {
    // Parallel lists: index i means the same variable in each. Every list comes from its own
    // label, so one may be shorter than another or empty, and an index found in symbol must be
    // checked before use elsewhere.
    std::vector<std::string> symbol, name, units, varDim, first, last, factor;

    // The column of symbol (any letter case); none when the block names no such symbol.
    std::optional<std::size_t> find(std::string_view s) const {
        for (std::size_t i = 0; i < symbol.size(); ++i) {
            if (equalsIgnoreCase(symbol[i], s))
                return i;
        }
        return std::nullopt;
    }
    // A missing field and one without a number both give nullopt, so callers can fall back with
    // value_or.
    static std::optional<double> number(const std::vector<std::string>& field, std::size_t i) {
        return i < field.size() ? leadingNumber(field[i]) : std::nullopt;
    }
};

// The columns are used in finish(), long after their line has been read, so they own their text
// instead of viewing it.
std::vector<std::string> ownFields(std::string_view value) {
    std::vector<std::string> out;
    for (const std::string_view f : fieldsOf(value))
        out.emplace_back(f);
    return out;
}

// Holds the state of one pass over one file. Methods return an empty JcampProblem for success, and
// run() stops at the first one that tests true.
class Parser {
  public:
    explicit Parser(JcampContent& out) : out_(out) {}
    JcampProblem run(std::string_view path);

  private:
    // None and Skip both drop data lines; Asdf and XyPoints promise that the matching decoder and
    // target_ are set.
    enum class Section : std::uint8_t { None, Asdf, XyPoints, Skip };
    enum class Page : std::uint8_t { Real, Imaginary };

    JcampProblem fail(JcampFault fault, std::string message) {
        return JcampProblem{fault, std::move(message)};
    }
    JcampProblem label(const LabelLine& l, std::int64_t number);
    JcampProblem dataLine(std::string_view text, std::int64_t number);
    JcampProblem startTable(std::string_view form, Page page, std::int64_t number);
    JcampProblem endSection(std::int64_t number);
    JcampProblem finish();
    void resetBlock();
    // True when the current block's data are not wanted. Its tables are then passed over
    // undecoded, so their contents cannot cause an error.
    bool skipping() const { return severalDimensions_ || notNmr_; }

    JcampContent& out_;
    // 0 before the first TITLE, 1 in the outermost block, 2 in a block nested in a LINK block.
    int depth_ = 0;
    bool link_ = false, done_ = false, sawTitle_ = false;
    bool severalDimensions_ = false, notNmr_ = false;
    // Unlike severalDimensions_, this outlives resetBlock(), so finish() can still give the reason
    // after the block itself was dropped.
    bool sawSeveralDimensions_ = false;
    std::string otherType_;
    bool ntuples_ = false;
    Columns columns_;
    // The column of the first real and the first imaginary table; finish() takes their factors
    // from it.
    std::optional<std::size_t> realColumn_, imaginaryColumn_;
    Section section_ = Section::None;
    // Points at out_.real or out_.imaginary, whichever the latest decoded table fills.
    JcampValues* target_ = nullptr;
    std::unique_ptr<AsdfDecoder> asdf_;
    std::unique_ptr<XyPointsDecoder> xy_;
};

// Forgets what a block stated, so nothing leaks into the next. The block count, the warnings,
// depth_, link_ and sawSeveralDimensions_ stay, since they concern the whole file.
void Parser::resetBlock() {
    out_.title.clear();
    out_.dataType.clear();
    out_.nucleus.clear();
    out_.xUnits.clear();
    out_.yUnits.clear();
    out_.observeFrequency = out_.firstX = out_.lastX = out_.deltaX = out_.firstY = std::nullopt;
    out_.brukerOffset = out_.brukerWidth = out_.brukerFrequency = out_.brukerScale = std::nullopt;
    out_.nPoints = std::nullopt;
    // A factor of 1 leaves values as written when the block gives none.
    out_.xFactor = out_.yFactor = out_.imaginaryFactor = 1.0;
    out_.params.clear();
    out_.real.clear();
    out_.imaginary.clear();
    severalDimensions_ = notNmr_ = ntuples_ = false;
    columns_ = Columns{};
    realColumn_ = imaginaryColumn_ = std::nullopt;
    asdf_.reset();
    xy_.reset();
    section_ = Section::None;
}

JcampProblem Parser::startTable(std::string_view form, Page page, std::int64_t number) {
    const std::string f = normalLabel(form);
    JcampValues& values = page == Page::Real ? out_.real : out_.imaginary;
    // The first table with values wins for each page; a later one for the same page is skipped
    // rather than appended. Peak lists are not evenly spaced curves and are skipped too.
    if (skipping() || !values.empty() || f.find("PEAK") != std::string::npos) {
        section_ = Section::Skip;
        return {};
    }
    target_ = &values;
    // The real values go to the sink as they come when nothing after them can turn them round.
    if (page == Page::Real && out_.realSink != nullptr && !ntuples_ && out_.firstX && out_.lastX &&
        (*out_.firstX > *out_.lastX || isDecay(out_)))
        values.handTo(*out_.realSink);
    if (f.find("(XY..XY)") != std::string::npos || f.find("XYPOINTS") != std::string::npos) {
        // Each table gets a new decoder, so the previous ordinate, the mismatch count and a
        // pending abscissa do not carry over.
        xy_ = std::make_unique<XyPointsDecoder>(values);
        section_ = Section::XyPoints;
    } else if (f.find("++(") != std::string::npos) {
        asdf_ = std::make_unique<AsdfDecoder>(values);
        section_ = Section::Asdf;
    } else {
        // An unknown form fails the whole read, because its lines could not be interpreted.
        return fail(JcampFault::Invalid,
                    lineText(number) + "the table form " + std::string(form) + " is not known");
    }
    return {};
}

// Takes what the decoder learned about the table before the next label can replace it. It adds
// warnings and missing axis limits, never a failure, and does nothing when no table is being
// decoded.
JcampProblem Parser::endSection(std::int64_t number) {
    if (section_ == Section::XyPoints && xy_ && !xy_->complete()) {
        out_.warnings.push_back(lineText(number) +
                                "the (XY..XY) table ends with an abscissa without its ordinate");
    }
    // The decoder has already warned of the first mismatch, so 4 mismatching lines are reported
    // here as 3 more.
    if (section_ == Section::Asdf && asdf_ && asdf_->mismatches() > 1) {
        out_.warnings.push_back("the check values of " + std::to_string(asdf_->mismatches() - 1) +
                                " more lines differ from the last Y of the line before");
    }
    // A stated FIRSTX wins over the abscissa of the first line. That abscissa is as written and
    // needs XFACTOR: 5000 with a factor of 0.002 gives 10. The last limit is not known here and is
    // left to finish().
    if (section_ == Section::Asdf && asdf_ && target_ == &out_.real && !out_.firstX &&
        asdf_->firstLineX()) {
        out_.firstX = *asdf_->firstLineX() * out_.xFactor;
    }
    // Point pairs give both ends of the axis, and each fills in only where its label was absent.
    if (section_ == Section::XyPoints && xy_ && target_ == &out_.real) {
        if (!out_.firstX && xy_->firstX())
            out_.firstX = *xy_->firstX() * out_.xFactor;
        if (!out_.lastX && xy_->lastX())
            out_.lastX = *xy_->lastX() * out_.xFactor;
    }
    // Data lines after this are ignored until a label opens another table.
    section_ = Section::None;
    return {};
}

JcampProblem Parser::label(const LabelLine& l, std::int64_t number) {
    const std::string name = normalLabel(l.name);
    const JcampLabel which = labelOf(name);
    const std::string_view v = l.value;
    if (which != JcampLabel::Title && !sawTitle_)
        return fail(JcampFault::Invalid,
                    lineText(number) + "the file does not begin with ##TITLE=");
    // Every "##$" parameter is kept under its own name, those the reader uses too.
    if (!name.empty() && name[0] == '$' && out_.params.size() < kMaxParams) {
        // The name is taken from the label as written, not from its normalized form, and loses
        // just the "$".
        std::string own(trimmed(l.name));
        own.erase(0, 1);
        out_.params.push_back({std::move(own), std::string(v.substr(0, kMaxParamValue))});
    }
    switch (which) {
        case JcampLabel::Title:
            sawTitle_ = true;
            // The first TITLE opens the outer block. Inside a LINK block the next one opens a
            // nested block, which inherits nothing. Any other TITLE means the block before had no
            // ##END=: with values read that block is the result, without them it is discarded.
            if (depth_ == 0) {
                depth_ = 1;
            } else if (link_ && depth_ == 1) {
                depth_ = 2;
                resetBlock();
            } else if (!out_.real.empty()) {
                done_ = true;  // a block that ended without ##END=
                return {};
            } else {
                resetBlock();
            }
            out_.title = std::string(v);
            break;
        case JcampLabel::End:
            // A nested block without usable real values is dropped and the search goes on in the
            // LINK block. Otherwise reading stops here, so blocks after the first usable one are
            // not read.
            if (depth_ == 2 && (out_.real.empty() || skipping())) {
                resetBlock();
                depth_ = 1;
            } else {
                done_ = true;
            }
            break;
        case JcampLabel::DataType: {
            out_.dataType = std::string(v);
            const std::string t = normalLabel(v);
            // LINK is accepted at the outer level only. A nested block that says LINK falls
            // through to the NMR test and is passed over.
            if (t == "LINK" && depth_ == 1) {
                link_ = true;
            } else if (namesSeveralDimensions(v)) {
                severalDimensions_ = sawSeveralDimensions_ = true;
            } else if (t.find("NMR") == std::string::npos) {
                // A block that states no DATA TYPE never gets here and is read as NMR data.
                notNmr_ = true;
                otherType_ = std::string(v);
            }
            break;
        }
        case JcampLabel::NumDim:
            // A value without a number counts as one dimension.
            if (leadingNumber(v).value_or(1.0) > 1.0)
                severalDimensions_ = sawSeveralDimensions_ = true;
            break;
        case JcampLabel::Blocks:
            // The count belongs to the outer block, so nested ones do not overwrite it. It is
            // clamped before the cast, since converting a double outside the range of int is
            // undefined.
            if (depth_ == 1)
                out_.blocks =
                    static_cast<int>(std::clamp(leadingNumber(v).value_or(0.0), 0.0, 1e6));
            break;
        case JcampLabel::ObserveFrequency:
            out_.observeFrequency = leadingNumber(v);
            break;
        case JcampLabel::ObserveNucleus: {
            std::string n(v);
            // Strips the isotope mark, so "^1H" becomes "1H".
            while (!n.empty() && (n.front() == '^' || n.front() == ' '))
                n.erase(0, 1);
            out_.nucleus = n;
            break;
        }
        case JcampLabel::XUnits:
            out_.xUnits = std::string(v);
            break;
        case JcampLabel::YUnits:
            out_.yUnits = std::string(v);
            break;
        case JcampLabel::FirstX:
            out_.firstX = leadingNumber(v);
            break;
        case JcampLabel::LastX:
            out_.lastX = leadingNumber(v);
            break;
        case JcampLabel::DeltaX:
            out_.deltaX = leadingNumber(v);
            break;
        case JcampLabel::XFactor:
            out_.xFactor = leadingNumber(v).value_or(1.0);
            break;
        case JcampLabel::YFactor:
            out_.yFactor = leadingNumber(v).value_or(1.0);
            break;
        case JcampLabel::FirstY:
            out_.firstY = leadingNumber(v);
            break;
        case JcampLabel::NPoints:
            // The range check keeps the cast defined; a negative, huge or unreadable count leaves
            // nPoints as it was.
            if (const auto n = leadingNumber(v); n && *n >= 0.0 && *n < 1e15)
                out_.nPoints = static_cast<std::int64_t>(*n);
            break;
        case JcampLabel::BrukerOffset:
            out_.brukerOffset = leadingNumber(v);
            break;
        case JcampLabel::BrukerWidth:
            out_.brukerWidth = leadingNumber(v);
            break;
        case JcampLabel::BrukerFrequency:
            out_.brukerFrequency = leadingNumber(v);
            break;
        case JcampLabel::BrukerScale:
            out_.brukerScale = leadingNumber(v);
            break;
        case JcampLabel::NTuples:
            ntuples_ = true;
            if (namesSeveralDimensions(v))
                severalDimensions_ = sawSeveralDimensions_ = true;
            break;
        case JcampLabel::Symbol:
            columns_.symbol = ownFields(v);
            break;
        case JcampLabel::VarName:
            columns_.name = ownFields(v);
            break;
        case JcampLabel::Units:
            columns_.units = ownFields(v);
            break;
        case JcampLabel::VarDim:
            columns_.varDim = ownFields(v);
            break;
        case JcampLabel::First:
            columns_.first = ownFields(v);
            break;
        case JcampLabel::Last:
            columns_.last = ownFields(v);
            break;
        case JcampLabel::Factor:
            columns_.factor = ownFields(v);
            break;
        case JcampLabel::XyData:
            return startTable(v, Page::Real, number);
        case JcampLabel::XyPoints:
            return startTable("(XY..XY)", Page::Real, number);
        case JcampLabel::PeakTable:
            section_ = Section::Skip;
            break;
        case JcampLabel::DataTable: {
            // "(X++(R..R)), XYDATA": the symbol of the ordinate names the column and the page.
            const std::string f = normalLabel(v);
            // In "(X++(R..R))" the text "++(" is found at 2, so the symbol is the character at 5,
            // R. Symbols are a single letter here.
            const std::size_t open = f.find("++(");
            std::string symbol = open != std::string::npos ? f.substr(open + 3, 1) : "";
            if (open == std::string::npos) {
                // A form of pairs has no "++(": in "(XR..XR)" the letter after "(X" is the symbol,
                // again R.
                const std::size_t xy = f.find("(X");
                symbol = xy != std::string::npos && xy + 2 < f.size() ? f.substr(xy + 2, 1) : "";
            }
            const auto column = columns_.find(symbol);
            const bool imaginary =
                symbol == "I" || (column && *column < columns_.name.size() &&
                                  upper(columns_.name[*column]).find("IMAG") != std::string::npos);
            // The first real table fixes the column. Later ones are skipped by startTable() once
            // values exist, so they must not move the factor to their own column.
            const bool firstPage = !realColumn_ && !imaginary;
            if (imaginary && !imaginaryColumn_ && column)
                imaginaryColumn_ = column;
            if (firstPage && column)
                realColumn_ = column;
            return startTable(v, imaginary ? Page::Imaginary : Page::Real, number);
        }
        // Nothing to store, but like all labels these have already ended the table before them.
        case JcampLabel::Page:
        case JcampLabel::EndNTuples:
        case JcampLabel::JcampDx:
        case JcampLabel::DataClass:
        case JcampLabel::ShiftReference:
            break;
        case JcampLabel::Other:
            break;
    }
    return {};
}

// Hands a line to the open decoder. On failure the target's refused() tells values that could not
// be stored from text that could not be read.
JcampProblem Parser::dataLine(std::string_view text, std::int64_t number) {
    std::string error;
    switch (section_) {
        case Section::Asdf:
            // This decoder is given the line number, so its error is passed on as it is; the pair
            // decoder is not, so its error gets the number here.
            if (!asdf_->decodeLine(text, number, error, out_.warnings))
                return fail(target_->refused() ? JcampFault::NoMemory : JcampFault::Invalid, error);
            break;
        case Section::XyPoints:
            if (!xy_->decodeLine(text, error)) {
                return fail(target_->refused() ? JcampFault::NoMemory : JcampFault::Invalid,
                            lineText(number) + error);
            }
            break;
        // Lines outside a decoded table, such as the continuation of a long text value, are
        // dropped.
        case Section::None:
        case Section::Skip:
            break;
    }
    return {};
}

JcampProblem Parser::run(std::string_view path) {
    JcampLines lines;
    if (!lines.open(path))
        return fail(JcampFault::IoError, "the file cannot be opened");
    // Tells a file that ran out from one that stopped at ##END= or at a new TITLE.
    bool ended = false;
    while (!done_) {
        const JcampLines::Status status = lines.next();
        if (status == JcampLines::Status::End) {
            ended = true;
            break;
        }
        if (status == JcampLines::Status::IoError)
            return fail(JcampFault::IoError, "the file cannot be read");
        if (status == JcampLines::Status::TooLong) {
            return fail(JcampFault::Invalid,
                        lineText(lines.number() + 1) + "the line is longer than " +
                            std::to_string(JcampLines::kMaxLineBytes) + " bytes");
        }
        const std::int64_t number = lines.number();
        const std::string_view text = withoutComment(lines.line());
        // Only a line that starts with "##" (after blanks) can be a label; data lines, nearly
        // all of a file, go straight to the table.
        const std::size_t start = text.find_first_not_of(" \t");
        LabelLine l;
        if (start != std::string_view::npos && text.substr(start, 2) == "##") {
            // This comes before endSection(), so such a line leaves an open table open.
            if (!splitLabel(text, l))
                continue;  // a label without "=": nothing to read
            // Must precede label(), which may replace the decoder or reset the block and so lose
            // the table's warnings and axis limits.
            if (JcampProblem p = endSection(number))
                return p;
            if (JcampProblem p = label(l, number))
                return p;
            continue;
        }
        if (JcampProblem p = dataLine(text, number))
            return p;
    }
    // Needed when the file runs out inside a table; after ##END= the section is already closed and
    // this has no effect. The result can be ignored, as endSection() reports no failures.
    endSection(lines.number());
    if (ended && !out_.real.empty()) {
        out_.warnings.push_back(lineText(lines.number()) +
                                "the file ends without ##END=; it may have been cut short");
    }
    return finish();
}

// Runs once, after the last label, because labels may follow the data they describe. It leaves
// first and last in the unit of the axis, with ppm turned into frequency.
JcampProblem Parser::finish() {
    JcampContent& c = out_;
    // The reasons are tried from the most telling to the most general, so a file of 2D data is not
    // reported merely as empty.
    if (c.real.empty() || skipping()) {
        if (sawSeveralDimensions_)
            return fail(JcampFault::Invalid, std::string(kTwoDimensional));
        if (notNmr_)
            return fail(JcampFault::Invalid, "not an NMR spectrum: the DATA TYPE is " + otherType_);
        if (!sawTitle_)
            return fail(JcampFault::Invalid, "the file does not begin with ##TITLE=");
        return fail(JcampFault::Invalid, "the file holds no XYDATA, XYPOINTS or NTUPLES data");
    }
    // An NTUPLES block states the factors and the abscissa per column.
    if (ntuples_) {
        // Without a symbol X the first column is taken as the abscissa.
        const std::size_t x = columns_.find("X").value_or(0);
        if (realColumn_) {
            // A factor of the column overrides YFACTOR, which remains the fallback.
            c.yFactor = Columns::number(columns_.factor, *realColumn_).value_or(c.yFactor);
            // NPOINTS wins over VAR_DIM. The cap at 1e15 keeps the cast within range.
            if (!c.nPoints) {
                if (const auto n = Columns::number(columns_.varDim, *realColumn_); n && *n >= 0)
                    c.nPoints = static_cast<std::int64_t>(std::min(*n, 1e15));
            }
        }
        if (imaginaryColumn_) {
            c.imaginaryFactor =
                Columns::number(columns_.factor, *imaginaryColumn_).value_or(c.imaginaryFactor);
        }
        if (const auto f = Columns::number(columns_.factor, x))
            c.xFactor = *f;
        // FIRST and LAST are used as written, without the factor, and replace FIRSTX and LASTX.
        if (const auto f = Columns::number(columns_.first, x); f)
            c.firstX = *f;
        if (const auto l = Columns::number(columns_.last, x); l)
            c.lastX = *l;
        if (x < columns_.units.size() && c.xUnits.empty())
            c.xUnits = columns_.units[x];
    }

    // At least 1, since an empty real part has failed above; the divisions and n - 1 below rely on
    // it.
    const std::size_t n = c.real.size();
    if (c.nPoints && static_cast<std::uint64_t>(*c.nPoints) != n) {
        c.warnings.push_back("NPOINTS is " + std::to_string(*c.nPoints) + " but the data hold " +
                             std::to_string(n) + " points; the data are used");
    }
    if (!c.imaginary.empty() && c.imaginary.size() != n) {
        c.warnings.push_back("the imaginary part holds " + std::to_string(c.imaginary.size()) +
                             " points of the " + std::to_string(n) + " of the real part");
    }

    const std::string units = normalLabel(c.xUnits);
    // Asked again because the columns may just have supplied the units.
    c.decay = isDecay(c);
    c.frequency = c.observeFrequency.value_or(c.brukerFrequency.value_or(0.0));
    std::optional<double> first = c.firstX, last = c.lastX;
    bool ppm = units == "PPM";
    // There are n - 1 steps between n points: from 10 with DELTAX -0.01 and 1001 points the last
    // is 0.
    if (first && !last && c.deltaX)
        last = *first + *c.deltaX * static_cast<double>(n - 1);
    if ((!first || !last) && c.brukerOffset && c.brukerWidth && c.brukerFrequency) {
        // The processing parameters: the ppm of the first point and the width of the spectrum.
        first = *c.brukerOffset * *c.brukerFrequency;
        // The width spans n steps, so the last point lies one step short of it. With offset 12,
        // frequency 500, width 6000 and 4 points, first is 6000 and last is 6000 - 4500 = 1500.
        last = *first - *c.brukerWidth * static_cast<double>(n - 1) / static_cast<double>(n);
        // These limits are already multiplied by the frequency and must not be scaled again below.
        ppm = false;
    }
    if (!first || !last)
        return fail(JcampFault::Invalid, "the file states no abscissa: FIRSTX or LASTX is missing");
    if (ppm) {
        // The processing frequency comes before the observe frequency here, the reverse of
        // c.frequency. At 400, 10 ppm becomes 4000.
        const double scale = c.brukerFrequency.value_or(c.frequency);
        if (!(scale > 0.0))
            return fail(JcampFault::Invalid,
                        "the abscissa is in ppm, but the file gives no .OBSERVE FREQUENCY");
        *first *= scale;
        *last *= scale;
    }
    // A spectrum must run from high to low, so an ascending one is turned round; a decay keeps its
    // time order.
    if (!c.decay && *first < *last) {
        // Values already given to the sink cannot be reversed. This arises when labels after the
        // table change the limits startTable() relied on. The return is not a failure and the axis
        // fields are not set, so the caller must check handedOutOfOrder first.
        if (c.real.handedOver() > 0) {
            c.handedOutOfOrder = true;
            return {};
        }
        // Both parts turn together, so that equal indices still belong to the same point.
        c.real.reverse();
        c.imaginary.reverse();
        std::swap(*first, *last);
    }
    c.firstAxis = *first;
    c.lastAxis = *last;
    return {};
}

}  // namespace

// The first TITLE does not reset the content, so out must come in fresh, with realSink set
// beforehand if values are to be streamed. After a failure it may be partly filled.
JcampProblem readJcampFile(std::string_view path, JcampContent& out) {
    Parser parser(out);
    return parser.run(path);
}

// Asks for two things: TITLE as the very first label, and a JCAMP-DX label somewhere in the text
// given.
bool looksLikeJcampText(std::string_view text) {
    if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark)
        text.remove_prefix(kUtf8Mark.size());
    std::size_t i = 0;
    while (i < text.size() &&
           (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    text.remove_prefix(i);
    const std::size_t equals = text.find('=');
    // The tests run in this order because the substr from 2 needs the two characters and the "="
    // to exist.
    if (text.substr(0, 2) != "##" || equals == std::string_view::npos ||
        normalLabel(text.substr(2, equals - 2)) != "TITLE")
        return false;
    for (std::size_t at = text.find("##"); at != std::string_view::npos;
         at = text.find("##", at + 2)) {
        const std::size_t eq = text.find('=', at);
        const std::size_t nl = text.find_first_of("\r\n", at);
        // The "=" must come before the line end, or it belongs to a later label. On a last line
        // without an end nl is npos, the largest value, so the comparison still holds.
        if (eq != std::string_view::npos && eq < nl &&
            normalLabel(text.substr(at + 2, eq - at - 2)) == "JCAMPDX")
            return true;
    }
    return false;
}

}  // namespace qolmar
