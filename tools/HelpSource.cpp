/*
 * Compiles the text source of the help into the bytes of the help file and stops at the first
 * fault. compileHelpSource cuts the source into lines and passes each item line to parseItemLine,
 * which pulls the fields out of a LineParser. Each read consumes the front of the same remaining
 * text, so the order of the calls is the order of the fields on the line. Faults travel up as an
 * empty optional with a message, and the line number is added at the top. Once all lines are read,
 * buildHelpImage lays out the items, and an item it rejects is traced back to its source line.
 */
#include "HelpSource.h"

#include <charconv>
#include <optional>

namespace qolmar {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The result is a view into the same characters; a text of blanks alone gives an empty view.
std::string_view skipBlanks(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    return s.substr(i);
}

std::string quoted(std::string_view word) {
    return "'" + std::string(word) + "'";
}

// Reads the fields of one item line from left to right. The first fault is kept and every later
// read returns nothing.
class LineParser {
  public:
    // Only a view is kept, so the characters of the line must outlive the parser.
    explicit LineParser(std::string_view rest) : rest_(rest) {}

    const std::string& error() const { return error_; }
    // An empty message means no fault, which works because each call of fail passes a text that is
    // not empty.
    bool failed() const { return !error_.empty(); }

    // A decimal number in min..max; name is used in the message.
    std::optional<unsigned> number(const char* name, unsigned min, unsigned max) {
        const std::optional<std::string_view> word = nextWord();
        if (!word)
            return std::nullopt;
        unsigned value = 0;
        const char* end = word->data() + word->size();
        const auto [ptr, ec] = std::from_chars(word->data(), end, value);
        // from_chars accepts no sign for an unsigned value, so "-1" stops at its first character
        // and "12x" at the x. Both leave ptr short of the end and are reported as not a number.
        if (ptr != end)
            return fail(std::string(name) + " " + quoted(*word) + " is not a number");
        // On overflow from_chars consumes all the digits but leaves value at 0, which is a valid x
        // or y. Without the test of ec, a far too large coordinate would pass as 0.
        if (ec == std::errc::result_out_of_range || value < min || value > max) {
            return fail(std::string(name) + " " + std::string(*word) + " is out of range " +
                        std::to_string(min) + ".." + std::to_string(max));
        }
        return value;
    }

    // One of the letters of choices; the result is its position there.
    std::optional<unsigned> letter(const char* name, std::string_view choices,
                                   const char* spelled) {
        const std::optional<std::string_view> word = nextWord();
        if (!word)
            return std::nullopt;
        // The word must be exactly one character long and match in case. In "LCR" the word C gives
        // 1, while "LC" and "c" are refused.
        const std::size_t at = word->size() == 1 ? choices.find((*word)[0]) : choices.npos;
        if (at == choices.npos) {
            return fail(std::string(name) + " " + quoted(*word) + " is not " + spelled);
        }
        return static_cast<unsigned>(at);
    }

    // The double-quoted text that ends the line.
    std::optional<std::string> text() {
        // The other reads learn of an earlier fault from nextWord; this one does not call it and
        // has to ask for itself.
        if (failed())
            return std::nullopt;
        rest_ = skipBlanks(rest_);
        if (rest_.empty())
            return fail(kExpected);
        if (rest_[0] != '"')
            return fail("the text must start with a double quote");
        std::string out;
        // Position 0 is the opening quote. The loop ends at the first quote that no backslash
        // precedes as an escape, or at the end of the line.
        std::size_t i = 1;
        for (; i < rest_.size() && rest_[i] != '"'; ++i) {
            char c = rest_[i];
            if (c == '\\') {
                // A backslash at the very end has no partner. The zero character stands in for it
                // and is refused as an unknown escape, so nothing past the end is read.
                c = i + 1 < rest_.size() ? rest_[i + 1] : '\0';
                if (c != '"' && c != '\\') {
                    return fail("unknown escape in the text: only \\\" and \\\\ are known");
                }
                // Steps over the escaped character, so that an escaped quote does not end the
                // text.
                ++i;
            }
            // Plain char may be signed, which would make bytes above 127 negative. As unsigned,
            // the first byte of a UTF-8 é is reported as 195.
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte > 0x7E) {
                return fail("the text holds a character that is not printable ASCII (byte " +
                            std::to_string(byte) + ")");
            }
            out.push_back(c);
        }
        if (i >= rest_.size())
            return fail("the text has no closing double quote");
        const std::string_view after = skipBlanks(rest_.substr(i + 1));
        if (!after.empty())
            return fail("unexpected " + quoted(after) + " after the text");
        // The length is checked after the escapes are resolved, so \" counts as one character.
        if (out.size() > HelpItem::kMaxTextLength) {
            return fail("the text is " + std::to_string(out.size()) +
                        " characters long; an item holds at most 255");
        }
        return out;
    }

  private:
    static constexpr const char* kExpected =
        "expected: item x y hjust vjust colour font size direction \"text\"";

    // Cuts the next word off the front of rest_. It fails at the end of the line and also at a
    // double quote: there the text has begun while a field is still missing, so the message shows
    // the whole form of a line.
    std::optional<std::string_view> nextWord() {
        if (failed())
            return std::nullopt;
        rest_ = skipBlanks(rest_);
        std::size_t i = 0;
        while (i < rest_.size() && !isBlank(rest_[i]))
            ++i;
        if (i == 0 || rest_[0] == '"')
            return fail(kExpected);
        const std::string_view word = rest_.substr(0, i);
        rest_.remove_prefix(i);
        return word;
    }

    // Returning nullopt_t lets readers with different optional types all leave with "return
    // fail(...)".
    std::nullopt_t fail(std::string message) {
        if (error_.empty())
            error_ = std::move(message);
        return std::nullopt;
    }

    std::string_view rest_;
    std::string error_;
};

// Starts from a new result, so items gathered before the fault are not handed out.
HelpSourceResult failure(std::size_t line, std::string message) {
    HelpSourceResult result;
    result.errorLine = line;
    result.error = std::move(message);
    return result;
}

// Parses one item line; the message of the first fault goes to error.
std::optional<HelpSourceItem> parseItemLine(std::string_view content, std::size_t line,
                                            unsigned& number, std::string& error) {
    LineParser p(content);
    // The reads follow one another without checks, because after a fault the later ones return
    // nothing and keep the first message.
    const auto item = p.number("item number", 1, 0xFFFF);
    const auto x = p.number("x", 0, HelpItem::kMaxCoordinate);
    const auto y = p.number("y", 0, HelpItem::kMaxCoordinate);
    // The position of the letter is cast to the enum further down, so the order of letters here
    // must match the values of HelpItem::HJustify. The same holds for the vertical justification
    // and the direction.
    const auto h = p.letter("horizontal justification", "LCR", "L, C or R");
    const auto v = p.letter("vertical justification", "BCT", "B, C or T");
    const auto color = p.number("colour", 0, HelpItem::kMaxColor);
    const auto font = p.number("font", 0, HelpItem::kMaxFont);
    // The test for a value comes first, so a fault in an earlier field keeps its own message. Font
    // 1 lies between the two permitted numbers, so a range alone could not exclude it.
    if (font && *font != 0 && *font != 2) {
        error = "font " + std::to_string(*font) +
                " is not available: use 0 (8 x 8 bitmap) or 2 (small stroked)";
        return std::nullopt;
    }
    const auto size = p.number("size", 1, HelpItem::kMaxSize);
    const auto direction = p.letter("direction", "HV", "H or V");
    std::optional<std::string> text = p.text();
    // This one check covers all ten reads. Past it every optional holds a value and may be
    // dereferenced.
    if (p.failed()) {
        error = p.error();
        return std::nullopt;
    }
    // The number goes back separately because HelpSourceItem has no place for it; the caller
    // compares it with the position in the list.
    number = *item;
    HelpSourceItem entry;
    entry.line = line;
    entry.item.x = static_cast<std::uint16_t>(*x);
    entry.item.y = static_cast<std::uint16_t>(*y);
    entry.item.hJustify = static_cast<HelpItem::HJustify>(*h);
    entry.item.vJustify = static_cast<HelpItem::VJustify>(*v);
    entry.item.color = static_cast<std::uint8_t>(*color);
    entry.item.font = static_cast<std::uint8_t>(*font);
    entry.item.size = static_cast<std::uint8_t>(*size);
    entry.item.direction = static_cast<HelpItem::Direction>(*direction);
    entry.item.text = std::move(*text);
    return entry;
}

}  // namespace

HelpSourceResult compileHelpSource(std::string_view source) {
    HelpSourceResult result;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    while (pos < source.size()) {
        // Counted before blank lines and comments are skipped, so messages give the line number an
        // editor shows.
        ++lineNumber;
        const std::size_t newline = source.find('\n', pos);
        const std::size_t end = newline == source.npos ? source.size() : newline;
        std::string_view line = source.substr(pos, end - pos);
        // For a last line without a newline this lands one past the size, which also ends the
        // loop.
        pos = end + 1;
        // With CRLF line ends the carriage return would otherwise be reported as something
        // unexpected after the closing quote.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string_view content = skipBlanks(line);
        if (content.empty() || content[0] == '#')
            continue;

        unsigned number = 0;
        std::string error;
        std::optional<HelpSourceItem> entry = parseItemLine(content, lineNumber, number, error);
        if (!entry)
            return failure(lineNumber, error);
        const std::size_t expected = result.items.size() + 1;
        // The parser refuses 0, so a number below the expected one always has an entry. With three
        // items read, a second item 2 finds its first line in items[1].
        if (number < expected) {
            return failure(lineNumber, "item " + std::to_string(number) +
                                           " is listed again (first on line " +
                                           std::to_string(result.items[number - 1].line) + ")");
        }
        if (number > expected) {
            return failure(lineNumber, "item " + std::to_string(number) + " follows item " +
                                           std::to_string(expected - 1) + ": item " +
                                           std::to_string(expected) + " is missing");
        }
        result.items.push_back(std::move(*entry));
    }

    // The builder takes bare items. The list with the line numbers stays in result, in the same
    // order, so that a failed item can be looked up there.
    std::vector<HelpItem> items;
    items.reserve(result.items.size());
    for (const HelpSourceItem& e : result.items)
        items.push_back(e.item);
    HelpBuild build = buildHelpImage(items);
    switch (build.error) {
        case HelpBuildError::None:
            break;
        case HelpBuildError::NoItems:
            return failure(0, "the source holds no items");
        case HelpBuildError::TooManyItems:
            return failure(0, "more than 65535 items");
        // failedItem counts from 1, hence the subtraction for the index.
        case HelpBuildError::FieldRange:
            return failure(result.items[build.failedItem - 1].line,
                           "item " + std::to_string(build.failedItem) + " does not fit a record");
        case HelpBuildError::StartTooFar:
            return failure(result.items[build.failedItem - 1].line,
                           "item " + std::to_string(build.failedItem) +
                               " would start at or beyond offset 32768, where no item can be "
                               "reached; shorten the texts before it");
    }
    result.image = std::move(build.bytes);
    return result;
}

}  // namespace qolmar
