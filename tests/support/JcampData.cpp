/*
 * Parses in one pass over the lines: a "##" line is stored as a label and switches the table on or
 * off, and a table line is cut into tokens, which are then decoded into ordinates. Whether a line
 * ended in DIF form is carried over to the next one, whose first ordinate is then compared and not
 * added. The first reported error stops the parse; what was read up to there stays in the result.
 */
#include "support/JcampData.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace qolmar::test {

namespace {

enum class Kind { Affn, Sqz, Dif, Dup };

// The meaning of value depends on kind: the ordinate itself for Affn and Sqz, the step from the
// previous ordinate for Dif, a repeat count for Dup.
struct Token {
    Kind kind;
    std::int64_t value;
};

// The kind and the first digit of a pseudo-digit; false for another character.
bool pseudoDigit(char c, Kind& kind, int& digit) {
    if (c == '@' || c == '%') {
        kind = c == '@' ? Kind::Sqz : Kind::Dif;
        digit = 0;
        return true;
    }
    if (c >= 'A' && c <= 'I') {
        kind = Kind::Sqz;
        digit = c - 'A' + 1;
    } else if (c >= 'a' && c <= 'i') {
        kind = Kind::Sqz;
        digit = -(c - 'a' + 1);
    } else if (c >= 'J' && c <= 'R') {
        kind = Kind::Dif;
        digit = c - 'J' + 1;
    } else if (c >= 'j' && c <= 'r') {
        kind = Kind::Dif;
        digit = -(c - 'j' + 1);
    } else if (c >= 'S' && c <= 'Z') {
        kind = Kind::Dup;
        digit = c - 'S' + 1;
    } else if (c == 's') {
        // S to Z cover the counts 1 to 8, so 9 takes the lower-case letter, which lies just
        // outside the range j to r.
        kind = Kind::Dup;
        digit = 9;
    } else {
        return false;
    }
    return true;
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    const auto e = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace

// Reads the leading number and ignores what follows, so "400.13 MHz" gives 400.13. A missing label
// and a value that does not start with a number both give nullopt.
std::optional<double> JcampData::number(const std::string& label) const {
    const auto it = values.find(label);
    if (it == values.end())
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(it->second.c_str(), &end);
    return end != it->second.c_str() ? std::optional<double>(v) : std::nullopt;
}

JcampData parseJcamp(const std::string& text) {
    JcampData d;
    d.carriageReturns = text.find('\r') != std::string::npos;
    std::istringstream in(text);
    std::string line;
    bool inTable = false;
    bool lastWasDif = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        d.longestLine = std::max(d.longestLine, line.size());
        if (line.rfind("##", 0) == 0) {
            const auto eq = line.find('=');
            const std::string label = line.substr(0, eq);
            d.labels.push_back(label);
            // A repeated label overwrites its earlier value here, while labels keeps both entries.
            // Without "=" the whole line is the label and the value is empty.
            d.values[label] = eq == std::string::npos ? "" : trim(line.substr(eq + 1));
            // Another label, such as "##END", closes the table.
            inTable = label == "##XYDATA";
            continue;
        }
        if (!inTable)
            continue;
        // The abscissa: an AFFN number up to the first other character (no exponent: "E" and
        // "e" are SQZ digits).
        std::size_t p = 0;
        while (p < line.size() && line[p] == ' ')
            ++p;
        const std::size_t xStart = p;
        while (p < line.size() && (std::isdigit(static_cast<unsigned char>(line[p])) ||
                                   line[p] == '.' || line[p] == '-' || line[p] == '+'))
            ++p;
        if (p == xStart) {
            d.error = "a data line without an abscissa: " + line;
            return d;
        }
        d.lineX.push_back(std::strtod(line.substr(xStart, p - xStart).c_str(), nullptr));
        std::vector<Token> tokens;
        while (p < line.size()) {
            const char c = line[p];
            if (c == ' ' || c == ',') {
                ++p;
                continue;
            }
            Kind kind = Kind::Affn;
            int first = 0;
            std::int64_t sign = 1;
            std::string digits;
            if (pseudoDigit(c, kind, first)) {
                sign = first < 0 ? -1 : 1;
                // The letter holds the sign and the leading digit, and the digits behind it extend
                // the number: "B34" is 234, and "k5" is a difference of -25.
                digits = std::to_string(first < 0 ? -first : first);
                ++p;
            } else if (c == '-' || c == '+' || std::isdigit(static_cast<unsigned char>(c))) {
                sign = c == '-' ? -1 : 1;
                if (std::isdigit(static_cast<unsigned char>(c)))
                    digits += c;
                ++p;
            } else {
                d.error = std::string("an unknown character '") + c + "' in: " + line;
                return d;
            }
            while (p < line.size() && std::isdigit(static_cast<unsigned char>(line[p])))
                digits += line[p++];
            tokens.push_back({kind, sign * std::stoll(digits)});
        }
        // Provisional: if the line opens with a Y check, this moves back by one to the ordinate
        // that the check repeats.
        d.lineStart.push_back(d.y.size());
        // The Y check: after a line that ended in DIF form the first ordinate repeats the last.
        bool check = lastWasDif;
        Kind previous = Kind::Affn;
        std::int64_t lastDif = 0;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const Token& t = tokens[i];
            switch (t.kind) {
                case Kind::Affn:
                case Kind::Sqz:
                    // After a line "0A0J", which gives 10 and 11, the next line must open with 11,
                    // for example as "A1". That 11 is not stored a second time.
                    if (check) {
                        check = false;
                        if (d.y.empty() || d.y.back() != t.value) {
                            d.error = "a Y check that fails: " + line;
                            return d;
                        }
                        d.lineStart.back() = d.y.size() - 1;
                    } else {
                        d.y.push_back(t.value);
                    }
                    previous = t.kind;
                    break;
                case Kind::Dif:
                    if (d.y.empty()) {
                        d.error = "a DIF without an ordinate before it";
                        return d;
                    }
                    d.y.push_back(d.y.back() + t.value);
                    lastDif = t.value;
                    previous = Kind::Dif;
                    break;
                case Kind::Dup:
                    // The count includes the ordinate already stored, hence the start at 1. After
                    // a DIF the step is repeated, not the value: "A0JU" gives 10, 11, 12, 13,
                    // whereas "A0U" gives 10 three times.
                    for (std::int64_t k = 1; k < t.value; ++k)
                        d.y.push_back(previous == Kind::Dif ? d.y.back() + lastDif : d.y.back());
                    break;
            }
        }
        // DUP leaves previous alone, so a line that ends in a DIF followed by a DUP still calls
        // for a check on the next line.
        lastWasDif = previous == Kind::Dif;
    }
    return d;
}

}  // namespace qolmar::test
