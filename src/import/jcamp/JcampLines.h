// The lines of a JCAMP-DX file as they come: LF, CRLF or CR line ends, a UTF-8 byte-order mark
// before the first line dropped, every other byte passed as it is (Latin-1 and UTF-8 text alike).
// The file is read 32 KiB at a time; only the current line is held, and a line longer than
// kMaxLineBytes is refused rather than held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/HostFile.h"

namespace qolmar {

class JcampLines {
  public:
    static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

    enum class Status : std::uint8_t { Line, End, IoError, TooLong };

    // False when the file cannot be opened.
    bool open(std::string_view path);
    // The next line, without its line end, in line(); its number (from 1) in number().
    Status next();
    std::string_view line() const { return line_; }
    std::int64_t number() const { return number_; }

  private:
    bool fill();

    HostFile file_;
    std::string buffer_;
    std::size_t at_ = 0;
    std::string line_;
    std::int64_t number_ = 0;
    bool eof_ = false;
    bool first_ = true;
};

}  // namespace qolmar
