#include "formats/jcamp/JcampLines.h"

#include <algorithm>
#include <cstring>

namespace qolmar {

namespace {
constexpr std::size_t kChunkBytes = 32768;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The first c in [begin, end); end when there is none.
const char* find(const char* begin, const char* end, char c) {
    if (begin == end)
        return end;
    const void* at = std::memchr(begin, c, static_cast<std::size_t>(end - begin));
    return at != nullptr ? static_cast<const char*>(at) : end;
}
}  // namespace

bool JcampLines::open(std::string_view path) {
    size_ = at_ = 0;
    nextLf_ = nextCr_ = nullptr;
    line_ = {};
    number_ = 0;
    eof_ = false;
    first_ = true;
    return file_.open(path);
}

bool JcampLines::fill() {
    size_ -= at_;
    if (size_ > 0)
        std::memmove(buffer_.get(), buffer_.get() + at_, size_);
    at_ = 0;
    nextLf_ = nextCr_ = nullptr;
    // The buffer grows only for a line longer than a chunk, to at most twice the longest line.
    if (capacity_ - size_ < kChunkBytes) {
        const std::size_t capacity = std::max(size_ + kChunkBytes, 2 * capacity_);
        // One byte more for the NUL after the bytes read.
        auto grown = std::make_unique_for_overwrite<char[]>(capacity + 1);
        if (size_ > 0)
            std::memcpy(grown.get(), buffer_.get(), size_);
        buffer_ = std::move(grown);
        capacity_ = capacity;
    }
    const std::int64_t got = file_.read(buffer_.get() + size_, kChunkBytes);
    if (got < 0)
        return false;
    size_ += static_cast<std::size_t>(got);
    buffer_[size_] = '\0';
    if (got == 0)
        eof_ = true;
    return true;
}

// The first CR or LF in [begin, end), or end. Each kind is searched for once per buffer and
// line by line only past the last found, so that a file of CR ends is not searched for LF anew
// at every line.
const char* JcampLines::lineEnd(const char* begin, const char* end) {
    if (nextLf_ == nullptr || nextLf_ < begin)
        nextLf_ = find(begin, end, '\n');
    if (nextCr_ == nullptr || nextCr_ < begin)
        nextCr_ = find(begin, end, '\r');
    return nextLf_ < nextCr_ ? nextLf_ : nextCr_;
}

JcampLines::Status JcampLines::next() {
    line_ = {};
    for (;;) {
        const char* begin = buffer_.get() + at_;
        const char* stop = buffer_.get() + size_;
        const char* end = lineEnd(begin, stop);
        // A CR at the end of what is read may be the first half of a CRLF.
        const bool openCr = end != stop && *end == '\r' && end + 1 == stop && !eof_;
        const auto n = static_cast<std::size_t>(end - begin);
        if (n > kMaxLineBytes)
            return Status::TooLong;
        if (end != stop && !openCr) {
            line_ = std::string_view(begin, n);
            at_ += n + 1;
            if (*end == '\r' && at_ < size_ && buffer_[at_] == '\n')
                ++at_;
            break;
        }
        if (eof_) {
            if (n == 0)
                return Status::End;
            line_ = std::string_view(begin, n);
            at_ = size_;
            break;
        }
        if (!fill())
            return Status::IoError;
    }
    ++number_;
    if (first_) {
        first_ = false;
        if (line_.substr(0, kUtf8Mark.size()) == kUtf8Mark)
            line_.remove_prefix(kUtf8Mark.size());
    }
    return Status::Line;
}

}  // namespace qolmar
