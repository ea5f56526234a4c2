#include "formats/jcamp/JcampAsdf.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/HeapBudget.h"

namespace qolmar {
namespace {

// What decoding a table's lines gives: the values, the warnings and the first error with the
// line it came at (0 for none).
struct Decoded {
    std::vector<double> values;
    std::vector<std::string> warnings;
    std::string error;
    std::size_t failedAt = 0;
};

Decoded decode(const std::vector<std::string>& lines, AsdfReading reading) {
    HeapBudget heap;
    JcampValues values(heap);
    AsdfDecoder decoder(values, reading);
    Decoded out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // As JcampLines passes a line: a line end after it.
        const std::string text = lines[i] + "\n";
        const std::string_view line(text.data(), lines[i].size());
        if (!decoder.decodeLine(line, static_cast<std::int64_t>(i + 1), out.error, out.warnings)) {
            out.failedAt = i + 1;
            break;
        }
    }
    for (std::size_t i = 0; i < values.size(); ++i)
        out.values.push_back(values[i]);
    return out;
}

// v in a compressed form: its first digit as the letter of digits[first digit], or of
// negativeDigits for a negative v, then the rest of its digits.
std::string compressed(long v, std::string_view digits, std::string_view negativeDigits) {
    const std::string written = std::to_string(v < 0 ? -v : v);
    const std::string_view letters = v < 0 ? negativeDigits : digits;
    return letters[static_cast<std::size_t>(written[0] - '0')] + written.substr(1);
}

// DIF lines of count differences of both signs and up to limit in size after a first value,
// perLine to a line, each line after the first starting with its check value.
std::vector<std::string> difLines(int count, int perLine, long limit) {
    std::vector<std::string> lines;
    long y = 7;
    std::string line = "0 G";
    for (int i = 0; i < count; ++i) {
        if (i % perLine == 0 && i > 0) {
            lines.push_back(line);
            line = std::to_string(i) + " " + compressed(y, "@ABCDEFGHI", "@abcdefghi");
        }
        const long d = (i * 7919L) % (2 * limit + 1) - limit;
        line += compressed(d, "%JKLMNOPQR", "%jklmnopqr");
        y += d;
    }
    lines.push_back(line);
    return lines;
}

// The quick run of differences gives what the general reading gives, value for value and
// message for message, on the lines where the two part: runs across line ends and chunks,
// long and decimal differences in the middle of a run, repeats and mixed forms, and errors.
TEST(JcampAsdfTest, TheQuickRunOfDifferencesReadsAsTheGeneralReading) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<double> expected;  // empty: only the two readings compared
    };
    const std::vector<Case> cases = {
        {"DIF across line ends with the check", {"10 AJJ", "8 CJj", "6 C"}, {1, 2, 3, 4, 3}},
        {"DUP of a difference", {"1 AJ1U"}, {1, 12, 23, 34}},
        {"DUP of a value and of a zero difference", {"1 A T%T"}, {1, 1, 1, 1}},
        {"a check value that differs", {"10 AJJ", "8 DJ"}, {1, 2, 3, 5}},
        {"mixed forms on a line",
         {"5 1 +2-3 A J K% a Sj.5", "0 b.5"},
         {1, 2, -3, 1, 2, 4, 4, -1, -2.5}},
        {"a number cut at the end of the table", {"1 A J12"}, {1, 113}},
        {"long differences in a run", {"1 AJ123456789KJ1j2J12345678901234567890K1"}, {}},
        {"decimal differences in a run", {"1 A.5J.5KJ.25j"}, {1.5, 3, 5, 6.25, 5.25}},
        {"a difference with no value before it", {"1 J1"}, {}},
        {"a difference that is no number", {"1 AJ1.2.3"}, {}},
        {"a repeat that follows no value", {"1 S"}, {}},
        {"many runs across chunks", difLines(20000, 37, 99999), {}},
        {"small differences across chunks", difLines(9000, 80, 9), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded quick = decode(c.lines, AsdfReading::Quick);
        const Decoded general = decode(c.lines, AsdfReading::General);
        EXPECT_EQ(quick.values, general.values);
        EXPECT_EQ(quick.warnings, general.warnings);
        EXPECT_EQ(quick.error, general.error);
        EXPECT_EQ(quick.failedAt, general.failedAt);
        if (!c.expected.empty()) {
            EXPECT_EQ(quick.values, c.expected);
            EXPECT_EQ(quick.failedAt, 0u) << quick.error;
        }
    }
}

}  // namespace
}  // namespace qolmar
