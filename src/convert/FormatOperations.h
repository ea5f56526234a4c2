// The eighteen operations through which the Converter reads and writes one file format, as one
// interface: a family implements it once (formats/<family>/) and formats/FormatRegistry.h maps
// the format code to that implementation. A run names, at each step, the format whose
// operations act on the state of the conversion (convert/ConversionState.h): the input format for
// reading, the output format for writing, the overlay's format for laying the in-memory header over
// the input.
//
//   slot  operation         base behaviour (what a format does not replace)
//      0  OpenInputData     opens the named file as the first input (an empty name: nothing)
//      1  OpenOutputData    creates the named file as the first output (an empty name: nothing)
//      2  ReadBlock         reads BlockPoints values, decodes them, zeroes a FID's values beyond
//                           the time domain, and counts them up to count
//      3  WriteBlock        encodes the block and writes it; pads with zero values when the
//                           input delivered nothing more
//      4  ReadHeader        opens the input parameter name and reads HeaderSize bytes
//      5  WriteHeader       creates the output parameter name and writes HeaderSize bytes
//      6  DecodeValues      nothing
//      7  EncodeValues      nothing
//      8  PointSize         (each format) bytes of a stored value
//      9  HeaderSize        (each format) bytes of the header buffer
//     10  DictionaryRows    the rows of the dictionary
//     11  DecodeParam       nothing
//     12  EncodeParam       nothing
//     13  SelectDictionary  (each format) the parameter dictionary
//     14  BlockPoints       8192
//     15  RecordSize        1
//     16  SeekData          counter := 0
//     17  SetHeaderBytes    header bytes := the number given
//
// Besides the slots, a format answers six questions the driver asks of whichever format is
// current: whether the driver writes it at all, whether its "size" counts points of complex
// values (so NormalizeParameters doubles it), whether an input's processed spectrum has an
// imaginary part of its own, whether an input's values are 32-bit integers, which adjustments it
// makes to the parameters read from its files, and which output adjustments it makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/ByteOrder.h"
#include "convert/ConversionState.h"
#include "convert/ExportStatus.h"
#include "spectrum/FileFormat.h"
#include "spectrum/ParamDef.h"

namespace qolmar {

class FormatOperations {
  public:
    virtual ~FormatOperations() = default;

    virtual FileFormat Format() const = 0;

    /*  0 */ virtual ExportStatus OpenInputData(ConversionState& c, std::string_view name) const;
    /*  1 */ virtual ExportStatus OpenOutputData(ConversionState& c, std::string_view name) const;
    /*  2 */ virtual ExportStatus ReadBlock(ConversionState& c) const;
    /*  3 */ virtual ExportStatus WriteBlock(ConversionState& c) const;
    /*  4 */ virtual ExportStatus ReadHeader(ConversionState& c) const;
    /*  5 */ virtual ExportStatus WriteHeader(ConversionState& c) const;
    // n is the number of values; a format may change it (one that stores real values only
    // pairs each with a zero).
    /*  6 */ virtual void DecodeValues(ConversionState& c, const std::uint8_t* raw, double* values,
                                       std::size_t& n) const;
    /*  7 */ virtual void EncodeValues(ConversionState& c, const double* values, std::uint8_t* raw,
                                       std::size_t& n) const;
    /*  8 */ virtual std::size_t PointSize() const = 0;
    /*  9 */ virtual std::size_t HeaderSize() const = 0;
    /* 10 */ virtual std::size_t DictionaryRows() const { return SelectDictionary().size(); }
    // header is the bytes read (or the overlay); the row index is below DictionaryRows().
    /* 11 */ virtual void DecodeParam(ConversionState& c, ByteView header, std::size_t row) const;
    // Writes into the state's header buffer (at its header position, for keyword formats).
    /* 12 */ virtual void EncodeParam(ConversionState& c, std::size_t row) const;
    /* 13 */ virtual std::span<const ParamDef> SelectDictionary() const = 0;
    /* 14 */ virtual std::size_t BlockPoints(const ConversionState& c) const;
    /* 15 */ virtual std::size_t RecordSize() const { return 1; }
    /* 16 */ virtual ExportStatus SeekData(ConversionState& c) const;
    /* 17 */ virtual void SetHeaderBytes(ConversionState& c, std::size_t n) const;

    // False for a format whose files the driver reads but does not write (one that has a
    // writer of its own).
    virtual bool WritesOutput() const { return true; }
    // True when "size" counts points of complex values while the data hold two values a point,
    // so that NormalizeParameters doubles it before the range arithmetic.
    virtual bool SizeCountsPairs(const ConversionState& c) const;
    // Called with this format as the input, once its data are open: whether the imaginary
    // values of a processed spectrum come from the input (false: they read as zero). The base
    // answer is true for a processed spectrum, whose stored values are pairs.
    virtual bool HasImaginaryPart(const ConversionState& c) const;
    // Called with this format as the input, once its data are open: whether every value it
    // passes is an integer that a 32-bit integer holds (the base answer: no).
    virtual bool StoresIntegers(const ConversionState&) const { return false; }
    // Called with this format as the input, after the DecodeParam pass over the header its
    // ReadHeader read (never over an overlay), before the data are opened.
    virtual void AdjustForInput(ConversionState& c, ByteView header) const;
    // Called with this format as the output, just before the EncodeParam pass.
    virtual void AdjustForOutput(ConversionState& c) const;
    // Called with this format as the output: the values its largest data file holds for the
    // run's count, and the fewest a data file must hold for the family to be recognised again
    // (a headerless data file is known by its first 128 bytes).
    virtual std::int64_t DataFileValues(const ConversionState& c) const;
    virtual std::int64_t MinimumDataFileValues() const { return 1; }
    // Every file a run writes for the output name (the name pair's parameter name) of a
    // processed spectrum or a decay, as the writer names them; a superset where the writer
    // decides by what it reads (an imaginary part). The base answer: the one file, name.
    virtual std::vector<std::string> OutputFiles(std::string_view name, bool processed) const;
};

// Where a Converter finds the operations of a format code. The engine names no family: the
// registry of the families (formats/FormatRegistry.h) is the catalog every Converter is given.
class FormatCatalog {
  public:
    virtual ~FormatCatalog() = default;
    // The operations of target, or null for a code without them.
    virtual const FormatOperations* Operations(ExportTarget target) const = 0;
};

// The fixed-layout parameters: the value of row's description stored as row's
// type at offset. A field that lies partly outside the header reads its missing bytes as zero;
// an entry that does not exist leaves the bytes at offset as they are.
void decodeFixedParam(ConversionState& c, ByteView header, const ParamDef& row, std::size_t offset);
void encodeFixedParam(ConversionState& c, std::span<std::uint8_t> header, const ParamDef& row,
                      std::size_t offset);

// The seek of the single-file formats: the first input at byte offset, counter := 0.
ExportStatus seekSingleFile(ConversionState& c, std::int64_t offset);

}  // namespace qolmar
