/*
 * Splits a file into lines from a buffer that is refilled as needed. next() copies text into line_
 * until it meets a line end, calling fill() when the buffer runs out; at_ marks the first unread
 * byte. open() must come first and resets the reading state.
 */
#include "import/jcamp/JcampLines.h"

namespace qolmar {

namespace {
constexpr std::size_t kChunkBytes = 32768;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The first CR or LF of the n bytes at p; null when there is none.
const char* lineEnd(const char* p, std::size_t n) {
    for (const char* end = p + n; p != end; ++p) {
        if (*p == '\n' || *p == '\r')
            return p;
    }
    return nullptr;
}
}  // namespace

bool JcampLines::open(std::string_view path) {
    buffer_.clear();
    at_ = 0;
    number_ = 0;
    eof_ = false;
    first_ = true;
    return file_.open(path);
}

bool JcampLines::fill() {
    // Drops the consumed bytes and appends a chunk behind the rest, so pointers into the buffer
    // taken before the call are no longer valid. A short read is accepted; only 0 bytes mark the
    // end.
    buffer_.erase(0, at_);
    at_ = 0;
    const std::size_t had = buffer_.size();
    buffer_.resize(had + kChunkBytes);
    const std::int64_t got = file_.read(buffer_.data() + had, kChunkBytes);
    if (got < 0) {
        buffer_.resize(had);
        return false;
    }
    buffer_.resize(had + static_cast<std::size_t>(got));
    if (got == 0)
        eof_ = true;
    return true;
}

JcampLines::Status JcampLines::next() {
    line_.clear();
    for (;;) {
        const char* begin = buffer_.data() + at_;
        const std::size_t left = buffer_.size() - at_;
        const char* end = lineEnd(begin, left);
        if (end != nullptr) {
            const auto n = static_cast<std::size_t>(end - begin);
            if (line_.size() + n > kMaxLineBytes)
                return Status::TooLong;
            line_.append(begin, n);
            // A CR at the end of what is read may be the first half of a CRLF.
            if (*end == '\r' && n + 1 == left && !eof_) {
                // Keeps the CR as byte 0, so that the byte after it lands at index 1. An LF there
                // is skipped too; otherwise it would count as an empty line.
                at_ += n;
                if (!fill())
                    return Status::IoError;
                if (buffer_.size() > 1 && buffer_[1] == '\n')
                    at_ = 2;
                else
                    at_ = 1;
            } else {
                at_ += n + 1;
                if (*end == '\r' && at_ < buffer_.size() && buffer_[at_] == '\n')
                    ++at_;
            }
            break;
        }
        if (line_.size() + left > kMaxLineBytes)
            return Status::TooLong;
        line_.append(begin, left);
        at_ = buffer_.size();
        // Text after the last line end is still a line, while a file ending in a line end gives no
        // extra empty one.
        if (eof_) {
            if (line_.empty())
                return Status::End;
            break;
        }
        if (!fill())
            return Status::IoError;
    }
    ++number_;
    if (first_) {
        first_ = false;
        if (std::string_view(line_).substr(0, kUtf8Mark.size()) == kUtf8Mark)
            line_.erase(0, kUtf8Mark.size());
    }
    return Status::Line;
}

}  // namespace qolmar
