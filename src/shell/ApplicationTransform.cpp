// The viewer's Transform command (key T): a loaded decay becomes its processed spectrum, made
// with its own processing parameters (or the defaults) by the processing layer and loaded from
// the set that layer writes, so the plot, the read-out and Export treat it as any processed
// spectrum; T again loads the decay back. The set lives in a temporary folder for as long as it
// is shown.
#include "formats/DetectFormat.h"
#include "platform/HostFile.h"
#include "processing/DecayProcessing.h"
#include "shell/Application.h"
#include "shell/Messages.h"

namespace qolmar {

void Application::TransformCommand() {
    if (!spectrum_.loaded) {
        messages_.NoSpectrum();
        return;
    }
    if (transform_.shown && spectrum_.fileName == transform_.set.realFile()) {
        // Back to the decay, as it was loaded.
        if (LoadSpectrum(transform_.decayFile, transform_.decayFormat)) {
            transform_.shown = false;
            transform_.set.remove();
            drawLoaded();
        }
        return;
    }
    if (spectrum_.header.ftDone != 0) {
        messages_.Warning(kNotADecayItem);
        return;
    }
    std::string error;
    auto result = processLoadedDecay(spectrum_, ProcessingChoices{}, spectrum_.heap(), error);
    if (!result) {
        messages_.Warning(kTransformFailedItem);
        return;
    }
    const std::string decayFile = spectrum_.fileName;
    const FileFormat decayFormat = spectrum_.sourceFormat;
    const std::string realFile = result->set.realFile();
    HostFile file;
    const std::int64_t size = file.open(realFile) ? file.size() : -1;
    file.close();
    if (size < 0 || !LoadSpectrum(realFile, detectFormat(realFile, size)))
        return;
    transform_.set = std::move(result->set);
    transform_.decayFile = decayFile;
    transform_.decayFormat = decayFormat;
    transform_.shown = true;
    settings_.axisUnit = kAxisPpm;
    drawLoaded();
}

}  // namespace qolmar
