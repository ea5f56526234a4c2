// Settings files built byte by byte in the layout of "qolmar.sta", for tests and fuzz seeds:
// the built-in settings unless a field is given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qolmar::test {

struct SettingsRecord {
    std::uint8_t spectrumColor = 3;
    std::uint8_t cursorColor = 5;
    std::uint8_t scaleColor = 2;
    std::uint8_t markColor = 14;
    std::uint16_t mouseDelay = 200;
    std::uint16_t beepDelay = 300;
    std::string sortOrderName = "Name";
    std::uint8_t exportStandard = 1;
    std::uint8_t sortOrderCode = 1;
    std::uint16_t axisRow = 292;
    std::uint8_t axisUnit = 1;
    std::string directory = {};
};

// The fields one after another: bytes, 16-bit values little-endian, strings as a length byte
// (the string's length, whatever it is, cut to a byte) and the characters.
inline std::vector<std::uint8_t> settingsBytes(const SettingsRecord& r) {
    std::vector<std::uint8_t> b = {r.spectrumColor, r.cursorColor, r.scaleColor, r.markColor};
    const auto word = [&b](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v & 0xFF));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const auto text = [&b](const std::string& s) {
        b.push_back(static_cast<std::uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
    };
    word(r.mouseDelay);
    word(r.beepDelay);
    text(r.sortOrderName);
    b.push_back(r.exportStandard);
    b.push_back(r.sortOrderCode);
    word(r.axisRow);
    b.push_back(r.axisUnit);
    text(r.directory);
    return b;
}

}  // namespace qolmar::test
