/*
 * Decides a file's format by a chain of tests in which the first match returns. The JCAMP test
 * works from the path; then one 128-byte head is read and shared by the tests on content, while
 * the name tests look for companion files. The order is part of the result, since a file may
 * satisfy more than one test.
 */
#include "import/DetectFormat.h"

#include <array>
#include <cmath>
#include <string>

#include "common/ByteOrder.h"
#include "common/Numeric.h"
#include "common/TextCase.h"
#include "import/KeywordHeader.h"
#include "import/UxnmrFiles.h"
#include "import/jcamp/JcampReader.h"
#include "import/uxnmr/UxnmrLayout.h"
#include "platform/HostFile.h"
#include "spectrum/SpectrumHeader.h"

namespace qolmar {

namespace {

constexpr std::size_t kHeadBytes = 128;
constexpr std::size_t kTitleProbeBytes = 12;
constexpr std::size_t kDisnmrHeaderBytes = 768;
constexpr std::size_t kDisnmrSizeOffset = 120;

// The size must match exactly: a count of 1024 needs a file of 1024 x 3 + 768 = 3840 bytes. A
// count of zero is refused, so a bare 768-byte file does not match.
bool looksLikeDisnmr(const std::uint8_t* head, std::int64_t fileSize) {
    const std::int64_t samples = loadBe24(head + kDisnmrSizeOffset);
    return samples > 0 && samples * 3 + static_cast<std::int64_t>(kDisnmrHeaderBytes) == fileSize;
}

// The CALM reader's header check, demanding dataType 1 and leaving the sign of size alone.
bool looksLikeCalm(const std::uint8_t* head) {
    SpectrumHeader h;
    if (!SpectrumHeader::read(ByteView(head, kHeadBytes), h))
        return false;
    return h.dataType == 1 && std::isfinite(h.widthHz) && std::isfinite(h.hzPerPoint) &&
           stepMatchesSize(h);
}

}  // namespace

bool startsWithTitle(std::string_view path) {
    HostFile file;
    std::array<char, kTitleProbeBytes> head{};
    if (!file.open(path))
        return false;
    // All 12 bytes must arrive although 7 are compared, so a file of 7 to 11 bytes is no title
    // even if it begins with one.
    if (file.read(head.data(), head.size()) != static_cast<std::int64_t>(head.size()))
        return false;
    return upper(std::string_view(head.data(), 7)) == "##TITLE";
}

FileFormat detectFormat(std::string_view path, std::int64_t fileSize) {
    if (isJcampFile(path))
        return FileFormat::Jcamp;
    // Comes after the JCAMP test, so that a short JCAMP file is still recognised.
    if (fileSize < static_cast<std::int64_t>(kHeadBytes))
        return FileFormat::Default;
    std::array<std::uint8_t, kHeadBytes> head{};
    {
        HostFile file;
        if (!file.open(path))
            return FileFormat::Default;
        if (file.read(head.data(), head.size()) != static_cast<std::int64_t>(head.size())) {
            return FileFormat::Default;
        }
    }

    if (isKeywordHeaderStart(head.data()))
        return FileFormat::Pcnmr;
    if (looksLikeDisnmr(head.data(), fileSize))
        return FileFormat::Disnmr;

    const PathParts parts = splitPath(path);
    const std::string ext = upper(parts.ext);
    if (ext == ".1R" || ext == ".FID") {
        const std::string aqs = parts.dir + parts.name + std::string(kAcquisitionExtension);
        // The companion's existence settles the family, and its title just picks text or binary.
        // Without the companion the later tests still get their turn.
        if (fileExists(aqs)) {
            return startsWithTitle(aqs) ? FileFormat::WinnmrAscii : FileFormat::Winnmr;
        }
    }

    if (looksLikeCalm(head.data()))
        return FileFormat::Calm;

    // A 1i counts only where the spectrometer puts it, in an experiment's pdata directory.
    const std::string whole = upper(parts.name + parts.ext);
    if (whole == "1R" || whole == "FID" || whole == "1I") {
        const AcquisitionFile acquisition = acquisitionFileOf(path);
        if (!acquisition.path.empty() && (whole != "1I" || acquisition.fromExperiment)) {
            return startsWithTitle(acquisition.path) ? FileFormat::UxnmrAscii
                                                     : FileFormat::UxnmrBinary;
        }
    }
    return FileFormat::Default;
}

}  // namespace qolmar
