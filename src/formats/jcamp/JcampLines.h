// The lines of a JCAMP-DX file as they come: LF, CRLF or CR line ends, a UTF-8 byte-order mark
// before the first line dropped, every other byte passed as it is (Latin-1 and UTF-8 text alike).
// The file is read 32 KiB at a time into one buffer, and a line is a view into it: only the
// current line and what follows it in the chunk are held, and a line longer than kMaxLineBytes
// is refused rather than held. The byte after every line is readable and ends it: its CR or LF,
// or a NUL after the last line of a file without a line end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/HostFile.h"

namespace qolmar {

class JcampLines {
  public:
    static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

    enum class Status : std::uint8_t { Line, End, IoError, TooLong };

    // False when the file cannot be opened.
    bool open(std::string_view path);
    // The next line, without its line end, in line(); its number (from 1) in number(). The view
    // holds until the next call.
    Status next();
    std::string_view line() const { return line_; }
    std::int64_t number() const { return number_; }

  private:
    bool fill();
    const char* lineEnd(const char* begin, const char* end);

    HostFile file_;
    // The bytes read and not yet passed as lines: [at_, size_) of the capacity_ at buffer_.
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0, size_ = 0, at_ = 0;
    // The next LF and CR at or after the last line's start, or the end of the buffer when there
    // is none; null when not yet searched in the buffer as it stands.
    const char* nextLf_ = nullptr;
    const char* nextCr_ = nullptr;
    std::string_view line_;
    std::int64_t number_ = 0;
    bool eof_ = false;
    bool first_ = true;
};

}  // namespace qolmar
