#include "formats/topspin/TopspinOperations.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "convert/ConversionState.h"
#include "formats/uxnmr/UxnmrLayout.h"
#include "platform/HostFile.h"
#include "spectrum/DataScaling.h"
#include "spectrum/ParamNames.h"

namespace qolmar {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kTitleLines =
    "##TITLE= Parameter file, QOLMAR\n"
    "##JCAMPDX= 5.0\n"
    "##DATATYPE= Parameter Values\n"
    "##ORIGIN= QOLMAR, Vantrell\n";
constexpr std::string_view kLineEnd = "\n";

// The ParamList entries the writer derives; no input dictionary has them.
constexpr std::string_view kBasicFrequency = "basic frequency";
constexpr std::string_view kTransmitterFrequency = "transmitter freq";
constexpr std::string_view kByteOrder = "data byte order";
constexpr std::string_view kValueType = "data value type";
constexpr std::string_view kAcquisitionDate = "acquisition date";

// Digital quadrature detection, today's acquisition mode; the modes 0 to 3 are today's codes.
constexpr double kDigitalQuadrature = 3.0;
constexpr double kLastAcquisitionMode = 3.0;

constexpr std::size_t kAcquisitionRows = 21;

// The scaling exponents: the data file's integers times 2^NC (a decay) or 2^NC_proc (a processed
// spectrum) are the values. Values that are not integers are scaled by a power of two so that
// the maximum amplitude lies between 2^29 and 2^30, leaving room for values up to twice it.
constexpr std::string_view kDecayExponent = "normalization const";
constexpr std::string_view kSpectrumExponent = "NC_PROC";
constexpr int kFullScaleBits = 30;

// The labels of the parameter files that frame them rather than describe the data; the input's
// are kept.
constexpr std::string_view kFramingLabels[] = {"TITLE", "JCAMPDX", "DATATYPE", "ORIGIN", "OWNER"};
constexpr std::string_view kEndLabel = "END";
// The older nucleus label, which an input may state "off" beside its "$NUC1": the input's stays.
constexpr std::string_view kOlderNucleusLabel = "NUCLEUS";

// The rows of both files, in the order current software writes them (alphabetical): the
// ParamList entry, the label, the type the value is written as (formats/uxnmr/UxnmrParamFiles.cpp)
// and the value written when the list has no such entry, the one current software writes. The
// texts are listed under their labels, as the readers of the JCAMP-DX forms list them.
// clang-format off
constexpr std::array<ParamDef, kAcquisitionRows + 18> kRows = {{
    {"acqus header"sv, "TITLE"sv, 0, ValueType::LongInt, 0.0f},
    {param::kAcquisitionMode, "$AQ_mod"sv, 0, ValueType::LongInt, 3.0f},
    {kBasicFrequency, "$BF1"sv, 0, ValueType::Double, 1.0f},
    {kByteOrder, "$BYTORDA"sv, 0, ValueType::LongInt, 0.0f},
    {kAcquisitionDate, "$DATE"sv, 0, ValueType::LongInt, 0.0f},
    {"dummy scans"sv, "$DS"sv, 0, ValueType::LongInt, 0.0f},
    {kValueType, "$DTYPA"sv, 0, ValueType::LongInt, 0.0f},
    {kDecayExponent, "$NC"sv, 0, ValueType::LongInt, 0.0f},
    {"number scans"sv, "$NS"sv, 0, ValueType::LongInt, 1.0f},
    {"nucleus"sv, "$NUC1"sv, 0, ValueType::String, 0.0f},
    {"nucleus"sv, "$NUCLEUS"sv, 0, ValueType::String, 0.0f},
    {"transmitter offset"sv, "$O1"sv, 0, ValueType::Double, 0.0f},
    {"PULPROG"sv, "$PULPROG"sv, 0, ValueType::String, 0.0f},
    {"receiver gain"sv, "$RG"sv, 0, ValueType::Double, 1.0f},
    {kTransmitterFrequency, "$SFO1"sv, 0, ValueType::Double, 1.0f},
    {"SOLVENT"sv, "$SOLVENT"sv, 0, ValueType::String, 0.0f},
    {param::kWidthPpm, "$SW"sv, 0, ValueType::Double, 1.0f},
    {param::kWidthHz, "$SW_h"sv, 0, ValueType::Double, 1.0f},
    {param::kTimeDomain, "$TD"sv, 0, ValueType::LongInt, 1.0f},
    {"temperature"sv, "$TE"sv, 0, ValueType::Double, 0.0f},
    {"internal flag"sv, "END"sv, 0, ValueType::LongInt, 0.0f},
    {"procs header"sv, "TITLE"sv, 0, ValueType::LongInt, 0.0f},
    {"nucleus"sv, "$AXNUC"sv, 0, ValueType::String, 0.0f},
    {kByteOrder, "$BYTORDP"sv, 0, ValueType::LongInt, 0.0f},
    {kValueType, "$DTYPP"sv, 0, ValueType::LongInt, 0.0f},
    {"size"sv, "$FTSIZE"sv, 0, ValueType::LongInt, 1.0f},
    {"GM broadening factor"sv, "$GB"sv, 0, ValueType::Double, 0.0f},
    {"EM broadening factor"sv, "$LB"sv, 0, ValueType::Double, 0.0f},
    {kSpectrumExponent, "$NC_proc"sv, 0, ValueType::LongInt, 0.0f},
    {param::kOffsetHz, "$OFFSET"sv, 0, ValueType::Double, 0.0f},
    {"phase correction 0"sv, "$PHC0"sv, 0, ValueType::Double, 0.0f},
    {"phase correction 1"sv, "$PHC1"sv, 0, ValueType::Double, 0.0f},
    {param::kSpecFreq, "$SF"sv, 0, ValueType::Double, 1.0f},
    {"size"sv, "$SI"sv, 0, ValueType::LongInt, 1.0f},
    {"STSI"sv, "$STSI"sv, 0, ValueType::LongInt, 0.0f},
    {"STSR"sv, "$STSR"sv, 0, ValueType::LongInt, 0.0f},
    {param::kWidthHz, "$SW_p"sv, 0, ValueType::Double, 1.0f},
    {"TDeff"sv, "$TDeff"sv, 0, ValueType::LongInt, 0.0f},
    {"internal flag"sv, "END"sv, 0, ValueType::LongInt, 0.0f},
}};
// clang-format on
static_assert(kRows[kAcquisitionRows - 1].key == "END"sv);

std::optional<double> numberIn(std::string_view text) {
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return v;
}

// Whether the value the rows formed (written) says what the input's (kept) says, in the form the
// rows write: the input's number with as many decimals as the written one has.
bool sameValue(std::string_view kept, std::string_view written) {
    if (kept == written)
        return true;
    const auto a = numberIn(kept), b = numberIn(written);
    if (!a || !b)
        return false;
    const std::size_t point = written.find('.');
    const int decimals =
        point == std::string_view::npos ? 0 : static_cast<int>(written.size() - point - 1);
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, *a);
    return written == text;
}

bool isFraming(std::string_view label) {
    return std::find(std::begin(kFramingLabels), std::end(kFramingLabels), label) !=
           std::end(kFramingLabels);
}

// The exponent that brings the maximum amplitude of values that are not integers between 2^29
// and 2^30.
int fittedExponent(const ConversionState& c) {
    const double m = std::fabs(static_cast<double>(c.maximumAmplitude));
    if (!(m > 0.0) || !std::isfinite(m))
        return 0;
    int bits = 0;
    std::frexp(m, &bits);  // m < 2^bits
    return bits - kFullScaleBits;
}

std::string folder(std::string dir, std::string_view name) {
    return dir.append(name) + kPathSeparator;
}

std::string processedFolder(std::string_view name) {
    return folder(folder(splitPath(name).dir, kProcessedFolder), kFirstProcessing);
}

}  // namespace

UxnmrFamilyOperations::FileNames TopspinOperations::Names(std::string_view name) const {
    const std::string dir = splitPath(name).dir;
    const std::string processed = processedFolder(name);
    return FileNames{dir + std::string(kAcquisitionFiles[0]),
                     processed + std::string(kProcessingFiles[0]), dir + std::string(kFidFile),
                     processed + std::string(kRealFile), processed + std::string(kImaginaryFile)};
}

UxnmrFamilyOperations::ParamFiles TopspinOperations::ParamFileCopies(std::string_view name) const {
    return ParamFiles{splitPath(name).dir + std::string(kAcquisitionFiles[1]),
                      processedFolder(name) + std::string(kProcessingFiles[1])};
}

std::span<const ParamDef> TopspinOperations::SelectDictionary() const {
    return kRows;
}

TopspinOperations::TopspinOperations()
    : UxnmrOperations(FileFormat::UxnmrAscii, kDigitalQuadrature) {}

UxnmrFamilyOperations::TextForm TopspinOperations::Text() const {
    return TextForm{kTitleLines, kLineEnd, kAcquisitionRows};
}

void TopspinOperations::AdjustForOutput(ConversionState& c) const {
    constexpr ValueType kInt = ValueType::LongInt;
    ParamList& p = c.params;
    const auto mode = p.Number(param::kAcquisitionMode, kInt);
    UxnmrFamilyOperations::AdjustForOutput(c);
    if (mode && *mode >= 0.0 && *mode <= kLastAcquisitionMode)
        p.SetNumber(param::kAcquisitionMode, *mode, kInt);

    c.nameNucleus();

    // The input's own basic and transmitter frequencies where it states them; else from the axis
    // frequency and the transmitter offset.
    const double f = p.Number(param::kSpecFreq).value_or(1.0);
    const double o1 = p.Number("transmitter offset").value_or(0.0) / 1e6;  // MHz
    const auto statedBasic = parameterNumber(c.inputAcquisitionText, "BF1");
    const double basic = statedBasic ? *statedBasic : c.processed == 1 ? f : f - o1;
    const double transmitter = parameterNumber(c.inputAcquisitionText, "SFO1").value_or(basic + o1);
    p.SetNumber(kBasicFrequency, basic);
    p.SetNumber(kTransmitterFrequency, transmitter);
    // The acquisition's width in PPM is of the transmitter frequency, not of the axis.
    if (const auto width = p.Number(param::kWidthHz); width && std::fabs(transmitter) > 1.0)
        p.SetNumber(param::kWidthPpm, *width / transmitter);
    if (const auto date = parameterNumber(c.inputAcquisitionText, "DATE"))
        p.SetNumber(kAcquisitionDate, *date, kInt);

    // Integers are written as they are, with the input's exponent; other values scaled by a power
    // of two, which the exponent states, so that the absolute intensity stays.
    const std::string_view exponent = c.processed == 1 ? kSpectrumExponent : kDecayExponent;
    if (c.integerInput) {
        if (c.processed == 1) {
            if (const auto stated = parameterNumber(c.inputProcessingText, "NC_proc"))
                p.SetNumber(exponent, *stated, kInt);
        }
    } else {
        p.SetNumber(exponent, fittedExponent(c), kInt);
    }

    p.SetNumber(kByteOrder, static_cast<double>(ByteOrderCode::LittleEndian), kInt);
    p.SetNumber(kValueType, static_cast<double>(SampleTypeCode::Int32), kInt);
}

void TopspinOperations::EncodeValues(ConversionState& c, const double* values, std::uint8_t* raw,
                                     std::size_t& n) const {
    const double factor = c.integerInput ? 1.0 : std::ldexp(1.0, -fittedExponent(c));
    doubleToInt32(values, c.processed + 1u, raw, n, factor);
}

std::string TopspinOperations::KeptText(const ConversionState& c, std::string_view written,
                                        std::string_view input, bool acquisition) const {
    // Every record of the input in its order, each replaced by the written one of its label
    // where the run changed its value; then the written records the input lacks, the list's
    // texts that nothing holds, and the end.
    const std::vector<ParamRecord> ours = parameterRecords(written);
    const auto find = [](const std::vector<ParamRecord>& records, std::string_view label) {
        return std::find_if(records.begin(), records.end(),
                            [&](const ParamRecord& r) { return r.label == label; });
    };
    const std::vector<ParamRecord> theirs = parameterRecords(input);
    std::string text;
    for (const ParamRecord& r : theirs) {
        if (r.label == kEndLabel)
            continue;
        const auto own = find(ours, r.label);
        // A text the rows do not carry ("<>") keeps the input's.
        const bool keep = own == ours.end() || isFraming(r.label) || own->value == "<>" ||
                          r.label == kOlderNucleusLabel || sameValue(r.value, own->value);
        appendRecord(text, keep ? r.text : own->text);
    }
    for (const ParamRecord& r : ours) {
        const bool framing = isFraming(r.label) && !theirs.empty();
        if (r.label != kEndLabel && !framing && find(theirs, r.label) == theirs.end())
            text.append(r.text);
    }
    if (acquisition)
        text += listedTextRecords(c, kRows, kLineEnd);
    const auto end = find(theirs, kEndLabel);
    appendRecord(text, end != theirs.end() ? end->text : find(ours, kEndLabel)->text);
    return text;
}

ExportStatus TopspinOperations::WriteHeader(ConversionState& c) const {
    const FileNames names = Names(c.outputParameterName);
    const ParamFiles copies = ParamFileCopies(c.outputParameterName);
    const bool processed = c.processed == 1;
    // What the folder holds that this set would leave beside its new parameters.
    std::array<std::string_view, 4> others{};
    std::size_t n = 0;
    if (processed) {
        others[n++] = names.fid;
        if (!c.inputHasImaginary)
            others[n++] = names.imaginary;
    } else {
        others = {names.real, names.imaginary, names.writtenProcessing, copies.processing};
        n = others.size();
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (fileExists(others[i]))
            return ExportStatus::OtherDataInOutput;
    }
    if (processed) {
        // Both folder names end in the separator.
        const std::string pdata = folder(splitPath(c.outputParameterName).dir, kProcessedFolder);
        const std::string procno = processedFolder(c.outputParameterName);
        ExportStatus status =
            c.createOutputFolder(std::string_view(pdata).substr(0, pdata.size() - 1));
        if (status == ExportStatus::Success)
            status = c.createOutputFolder(std::string_view(procno).substr(0, procno.size() - 1));
        if (status != ExportStatus::Success)
            return status;
    }
    return UxnmrFamilyOperations::WriteHeader(c);
}

ExportStatus TopspinOperations::OpenOutputData(ConversionState& c, std::string_view name) const {
    c.closeOutputs();
    if (name.empty())
        return ExportStatus::Success;
    const FileNames names = Names(name);
    if (c.processed != 1)
        return c.createOutput(ConversionState::Slot::First, names.fid);
    const ExportStatus status = c.createOutput(ConversionState::Slot::First, names.real);
    if (status != ExportStatus::Success || !c.inputHasImaginary)
        return status;
    return c.createOutput(ConversionState::Slot::Second, names.imaginary);
}

}  // namespace qolmar
