// What a JCAMP-DX file holds for the reader and the converter: its labels, its "##$"
// parameters and its ordinates, read in one pass. A file is one block (##TITLE= .. ##END=) or
// a compound one (DATA TYPE=LINK) whose blocks follow; of those the first that holds the data
// of a one-dimensional NMR spectrum or FID is taken and the rest is not read. The data are the
// first (X++(Y..Y)) or (XY..XY) table, or an NTUPLES block's first real and first imaginary
// page; a PEAK TABLE is passed over. Two-dimensional data are refused.
//
// Once read, the values run from the highest abscissa to the lowest (a file whose X ascends is
// turned round), and the axis is in Hz (a ppm axis times the frequency of the ppm scale), or in
// seconds for a FID.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/jcamp/JcampValues.h"
#include "platform/HeapBudget.h"

namespace qolmar {

// A "##$" label as the file writes it ("SW_p", without the "$"), and its first line of value.
struct JcampParam {
    std::string name;
    std::string value;
};

struct JcampContent {
    explicit JcampContent(HeapBudget& heap) : real(heap), imaginary(heap) {}

    std::string title, dataType, nucleus, xUnits, yUnits;
    std::optional<double> observeFrequency, firstX, lastX, deltaX, firstY;
    std::optional<double> brukerOffset, brukerWidth, brukerFrequency, brukerScale;
    std::optional<std::int64_t> nPoints;
    double xFactor = 1.0, yFactor = 1.0, imaginaryFactor = 1.0;
    std::vector<JcampParam> params;
    // The ordinates as written; a value is the ordinate times its page's factor.
    JcampValues real, imaginary;
    int blocks = 0;  // of a compound file, as its BLOCKS label says; 0 for a simple one
    std::vector<std::string> warnings;

    // The axis, once the file is read: the abscissa of the first and the last value (Hz, or
    // seconds for a FID), and the frequency of the ppm scale (MHz, 0 when the file gives none).
    double firstAxis = 0.0, lastAxis = 0.0, frequency = 0.0;
    bool decay = false;

    // Where the real page's full chunks go as they fill, when set before the file is read (see
    // JcampValues::handTo): a table whose order the labels before it fix (FIRSTX above LASTX,
    // or a FID) and that is no NTUPLES page is handed over; any other is held whole.
    JcampChunkSink* realSink = nullptr;
    // Set when the file turned out to need its handed-over values in another order (labels
    // after the data): they must be read again without a sink.
    bool handedOutOfOrder = false;

    double realValue(std::size_t i) const { return real[i] * yFactor; }
    double imaginaryValue(std::size_t i) const {
        return i < imaginary.size() ? imaginary[i] * imaginaryFactor : 0.0;
    }
};

enum class JcampFault : std::uint8_t { None, IoError, NoMemory, Invalid };

struct JcampProblem {
    JcampFault fault = JcampFault::None;
    std::string message;  // what is wrong and, where one line is at fault, which
    explicit operator bool() const { return fault != JcampFault::None; }
};

JcampProblem readJcampFile(std::string_view path, JcampContent& out);

// Whether the first label of text (after a byte-order mark and blank lines) is ##TITLE= and
// text carries ##JCAMP-DX= (or ##JCAMPDX=): the start of a JCAMP-DX file.
bool looksLikeJcampText(std::string_view text);

}  // namespace qolmar
