// The format operations of a file whose parameters are one header of a fixed size, described
// by a dictionary, before the values in the same file. The layout is given once, at
// construction: the format code, the bytes of a value and of the header, the dictionary, how a
// value is decoded and encoded, and, for a header whose fields stand at fixed places, where
// each row's field stands. The values start right after the header (SeekData). Such fields
// are read and written where they stand in their stored form (decodeFixedParam,
// encodeFixedParam); a format whose records must be searched for replaces DecodeParam and
// EncodeParam.
#pragma once

#include <cstddef>
#include <span>

#include "convert/FormatOperations.h"

namespace qolmar {

class HeaderFileOperations : public FormatOperations {
  public:
    struct Layout {
        FileFormat format = FileFormat::Default;
        std::size_t valueBytes = 0;
        std::size_t headerBytes = 0;
        std::span<const ParamDef> dictionary;
        // DecodeValues and EncodeValues of the format.
        void (*decodeValues)(ConversionState& c, const std::uint8_t* raw, double* values,
                             std::size_t& n) = nullptr;
        void (*encodeValues)(ConversionState& c, const double* values, std::uint8_t* raw,
                             std::size_t& n) = nullptr;
        // The byte offset of a row's field; null for a header whose records are searched.
        std::size_t (*fieldOffset)(const ParamDef& row) = nullptr;
        // The values are integers a 32-bit integer holds (StoresIntegers).
        bool storesIntegers = false;
    };

    explicit HeaderFileOperations(const Layout& layout) : layout_(layout) {}

    FileFormat Format() const override { return layout_.format; }
    std::size_t PointSize() const override { return layout_.valueBytes; }
    std::size_t HeaderSize() const override { return layout_.headerBytes; }
    std::span<const ParamDef> SelectDictionary() const override { return layout_.dictionary; }
    bool StoresIntegers(const ConversionState&) const override { return layout_.storesIntegers; }
    void DecodeValues(ConversionState& c, const std::uint8_t* raw, double* values,
                      std::size_t& n) const override;
    void EncodeValues(ConversionState& c, const double* values, std::uint8_t* raw,
                      std::size_t& n) const override;
    void DecodeParam(ConversionState& c, ByteView header, std::size_t row) const override;
    void EncodeParam(ConversionState& c, std::size_t row) const override;
    // The first input at the header's end plus start values.
    ExportStatus SeekData(ConversionState& c) const override;

  private:
    Layout layout_;
};

}  // namespace qolmar
