// The settings file on arbitrary bytes: the whole input is qolmar.sta. A file is taken only
// whole: when it is, its values are all within their ranges and writing them again gives the
// same bytes; when it is not, every setting is as it was before.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzFiles.h"
#include "shell/Settings.h"
#include "shell/SettingsFile.h"
#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qolmar;
    const std::string path = fuzz::writeFile("qolmar.sta", data, size);
    HeapBudget heap;
    Spectrum spectrum(heap);
    Settings settings;
    SettingsFile file(spectrum, settings);
    file.directory = "/start";
    const std::vector<std::uint8_t> before = file.Serialise();
    const SettingsFile::ReadResult result = file.Read(path);
    const std::vector<std::uint8_t> after = file.Serialise();
    if (result == SettingsFile::ReadResult::Taken) {
        if (after != std::vector<std::uint8_t>(data, data + size) ||
            spectrum.spectrumColor > kMaxColor || settings.cursorColor > kMaxColor ||
            settings.scaleColor > kMaxColor || settings.markColor > kMaxColor ||
            settings.mouseDelay > kMaxDelayMs || settings.beepDelay > kMaxDelayMs ||
            settings.exportStandard > static_cast<std::uint8_t>(kLastExportStandard) ||
            settings.axisUnit > kAxisPpm || static_cast<int>(file.sortOrder()) > 2)
            std::abort();
    } else if (after != before) {
        std::abort();
    }
    return 0;
}
