#include "shell/SpectrumLoad.h"

#include "common/Numeric.h"
#include "import/Readers.h"
#include "platform/HostFile.h"
#include "shell/PlotView.h"

namespace qolmar {

void applyLoadingLimits(Spectrum& spectrum) {
    SpectrumHeader& h = spectrum.header;
    h.specFreq = clampTo(h.specFreq, kMinSpecFreq, kMaxSpecFreq);
    h.offsetHz = clampTo(h.offsetHz, kMinOffsetHz, kMaxOffsetHz);
    const double width = clampTo(h.widthHz, kMinWidthHz, kMaxWidthHz);
    if (width != h.widthHz && h.size > 1)
        spectrum.setHzPerPoint(width / (static_cast<double>(h.size) - 1.0));
    h.widthHz = width;
}

ReadStatus readWithinLimits(Spectrum& spectrum, std::string_view path, FileFormat format) {
    if (pathExists(path) && !fileExists(path))
        return ReadStatus::IoError;
    const ReadStatus status = readSpectrum(spectrum, path, format);
    if (status == ReadStatus::Success)
        applyLoadingLimits(spectrum);
    return status;
}

}  // namespace qolmar
