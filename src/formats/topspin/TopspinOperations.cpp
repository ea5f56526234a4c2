#include "formats/topspin/TopspinOperations.h"

#include <array>
#include <string>

#include "convert/ConversionState.h"
#include "formats/uxnmr/UxnmrLayout.h"
#include "platform/HostFile.h"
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

// Digital quadrature detection, today's acquisition mode; the modes 0 to 3 are today's codes.
constexpr double kDigitalQuadrature = 3.0;
constexpr double kLastAcquisitionMode = 3.0;

constexpr std::size_t kAcquisitionRows = 18;

// The rows of both files, in the order current software writes them (alphabetical): the
// ParamList entry, the label, the type the value is written as (formats/uxnmr/UxnmrParamFiles.cpp)
// and the value written when the list has no such entry, the one current software writes.
// clang-format off
constexpr std::array<ParamDef, kAcquisitionRows + 15> kRows = {{
    {"acqus header"sv, "TITLE"sv, 0, ValueType::LongInt, 0.0f},
    {param::kAcquisitionMode, "$AQ_mod"sv, 0, ValueType::LongInt, 3.0f},
    {kBasicFrequency, "$BF1"sv, 0, ValueType::Double, 1.0f},
    {kByteOrder, "$BYTORDA"sv, 0, ValueType::LongInt, 0.0f},
    {"acquisition date"sv, "$DATE"sv, 0, ValueType::LongInt, 0.0f},
    {"dummy scans"sv, "$DS"sv, 0, ValueType::LongInt, 0.0f},
    {kValueType, "$DTYPA"sv, 0, ValueType::LongInt, 0.0f},
    {param::kNumberScans, "$NS"sv, 0, ValueType::LongInt, 1.0f},
    {"nucleus"sv, "$NUC1"sv, 0, ValueType::String, 0.0f},
    {"nucleus"sv, "$NUCLEUS"sv, 0, ValueType::String, 0.0f},
    {param::kTransmitterOffset, "$O1"sv, 0, ValueType::Double, 0.0f},
    {"pulse program"sv, "$PULPROG"sv, 0, ValueType::String, 0.0f},
    {"receiver gain"sv, "$RG"sv, 0, ValueType::Double, 1.0f},
    {kTransmitterFrequency, "$SFO1"sv, 0, ValueType::Double, 1.0f},
    {param::kWidthPpm, "$SW"sv, 0, ValueType::Double, 1.0f},
    {param::kWidthHz, "$SW_h"sv, 0, ValueType::Double, 1.0f},
    {param::kTimeDomain, "$TD"sv, 0, ValueType::LongInt, 1.0f},
    {"internal flag"sv, "END"sv, 0, ValueType::LongInt, 0.0f},
    {"procs header"sv, "TITLE"sv, 0, ValueType::LongInt, 0.0f},
    {"nucleus"sv, "$AXNUC"sv, 0, ValueType::String, 0.0f},
    {kByteOrder, "$BYTORDP"sv, 0, ValueType::LongInt, 0.0f},
    {kValueType, "$DTYPP"sv, 0, ValueType::LongInt, 0.0f},
    {param::kSize, "$FTSIZE"sv, 0, ValueType::LongInt, 1.0f},
    {"GM broadening factor"sv, "$GB"sv, 0, ValueType::Double, 0.0f},
    {"EM broadening factor"sv, "$LB"sv, 0, ValueType::Double, 0.0f},
    {"NC_PROC"sv, "$NC_proc"sv, 0, ValueType::LongInt, 0.0f},
    {param::kOffsetHz, "$OFFSET"sv, 0, ValueType::Double, 0.0f},
    {"phase correction 0"sv, "$PHC0"sv, 0, ValueType::Double, 0.0f},
    {"phase correction 1"sv, "$PHC1"sv, 0, ValueType::Double, 0.0f},
    {param::kSpecFreq, "$SF"sv, 0, ValueType::Double, 1.0f},
    {param::kSize, "$SI"sv, 0, ValueType::LongInt, 1.0f},
    {param::kWidthHz, "$SW_p"sv, 0, ValueType::Double, 1.0f},
    {"internal flag"sv, "END"sv, 0, ValueType::LongInt, 0.0f},
}};
// clang-format on
static_assert(kRows[kAcquisitionRows - 1].key == "END"sv);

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

    const double f = p.Number(param::kSpecFreq).value_or(1.0);
    const double o1 = p.Number(param::kTransmitterOffset).value_or(0.0) / 1e6;  // MHz
    const double basic = c.processed == 1 ? f : f - o1;
    p.SetNumber(kBasicFrequency, basic);
    p.SetNumber(kTransmitterFrequency, basic + o1);

    p.SetNumber(kByteOrder, static_cast<double>(ByteOrderCode::LittleEndian), kInt);
    p.SetNumber(kValueType, static_cast<double>(SampleTypeCode::Int32), kInt);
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
