/*
 * Turns labelled parameter text into a map of strings and answers lookups from it. addFile screens
 * and reads a whole file, then hands the bytes to addText, which cuts them into lines and stores a
 * record's key and value. number parses what text returns, so both go through the same upper-cased
 * key.
 */
#include "processing/ParameterText.h"

#include <charconv>
#include <cmath>

#include "common/TextCase.h"
#include "platform/HostFile.h"

namespace qolmar {

std::string ParameterText::keyOf(std::string_view key) {
    return upper(std::string(key));
}

bool ParameterText::addFile(std::string_view path) {
    HostFile file;
    if (!file.open(path))
        return false;
    const std::int64_t size = file.size();
    // The sign is tested first, since a negative size cast to unsigned would become a huge number.
    if (size <= 0 || static_cast<std::uint64_t>(size) > kMaxFileBytes)
        return false;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const std::int64_t got = file.read(bytes.data(), bytes.size());
    if (got < 0)
        return false;
    // A read can return fewer bytes than asked; the unread tail of zeros is cut off before
    // parsing.
    bytes.resize(static_cast<std::size_t>(got));
    if (bytes.rfind("##", 0) != 0)
        return false;  // a binary parameter file, or no parameter file at all
    addText(bytes);
    return true;
}

void ParameterText::addText(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // In a CR LF pair the LF leaves an empty line, which the "##" test skips.
        pos = end + 1;
        if (line.rfind("##", 0) != 0)
            continue;
        line.remove_prefix(2);
        if (!line.empty() && line.front() == '$')
            line.remove_prefix(1);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0)
            continue;
        std::string_view value = line.substr(eq + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.remove_suffix(1);
        // emplace leaves an existing key alone, which makes the first value win.
        values_.emplace(keyOf(line.substr(0, eq)), std::string(value));
    }
}

std::optional<std::string> ParameterText::text(std::string_view key) const {
    const auto it = values_.find(keyOf(key));
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

std::optional<double> ParameterText::number(std::string_view key) const {
    const auto value = text(key);
    if (!value || value->empty())
        return std::nullopt;
    double v = 0.0;
    const char* first = value->data();
    const char* last = first + value->size();
    // from_chars takes a minus sign but no plus.
    if (*first == '+')
        ++first;
    const auto [end, ec] = std::from_chars(first, last, v);
    // The whole value must be consumed: "12 Hz" stops at the blank and is refused. from_chars also
    // accepts "inf" and "nan", hence the finite test.
    if (ec != std::errc() || end != last || !std::isfinite(v))
        return std::nullopt;
    return v;
}

}  // namespace qolmar
