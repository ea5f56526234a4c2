#include "import/Readers.h"

#include "import/calm/CalmReader.h"
#include "import/disnmr/DisnmrReader.h"
#include "import/pcnmr/PcnmrReader.h"
#include "import/uxnmr/UxnmrReader.h"
#include "import/winnmr/WinnmrReader.h"

namespace qolmar {

ReadStatus readSpectrum(Spectrum& spectrum, std::string_view path, FileFormat format) {
    switch (format) {
        case FileFormat::Calm:
            return readCalm(spectrum, path);
        case FileFormat::Pcnmr:
            return readPcnmr(spectrum, path);
        case FileFormat::Disnmr:
            return readDisnmr(spectrum, path);
        case FileFormat::Winnmr:
        case FileFormat::WinnmrAscii:
            return readWinnmr(spectrum, path, format);
        case FileFormat::UxnmrBinary:
        case FileFormat::UxnmrAscii:
            return readUxnmr(spectrum, path, format);
        case FileFormat::Default:
        case FileFormat::Xl100:
            break;
    }
    return ReadStatus::NoFormat;
}

}  // namespace qolmar
