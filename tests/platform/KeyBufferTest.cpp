// The windowed backends' keyboard buffer: the BIOS byte stream, its fifteen places, and flushing.
#include "platform/KeyBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Backend.h"

namespace qolmar {
namespace {

std::vector<int> drain(KeyBuffer& keys) {
    std::vector<int> bytes;
    while (keys.waiting())
        bytes.push_back(keys.read());
    return bytes;
}

TEST(KeyBuffer, KeysComeOutAsTheBiosStream) {
    KeyBuffer keys;
    EXPECT_TRUE(keys.putChar('a'));
    EXPECT_TRUE(keys.putExtended(kScanUp));
    EXPECT_TRUE(keys.putChar(kKeyEnter));
    EXPECT_FALSE(keys.putChar(0));  // not a key
    EXPECT_EQ(drain(keys), (std::vector<int>{'a', 0, kScanUp, 13}));
    EXPECT_EQ(keys.read(), 0);
}

TEST(KeyBuffer, FifteenKeysFitAndTheSixteenthIsLost) {
    KeyBuffer keys;
    const std::string typed = "abcdefghijklmnop";
    for (const char c : typed)
        keys.putChar(static_cast<std::uint8_t>(c));
    EXPECT_EQ(keys.size(), KeyBuffer::kCapacity);
    std::string got;
    for (const int k : drain(keys))
        got += static_cast<char>(k);
    EXPECT_EQ(got, typed.substr(0, 15));

    // The places come free again as keys are read (the buffer wraps round).
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 10; ++i)
            EXPECT_TRUE(keys.putExtended(static_cast<std::uint8_t>(0x3B + i)));
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(keys.read(), 0);
            EXPECT_EQ(keys.read(), 0x3B + i);
        }
    }
}

TEST(KeyBuffer, FlushKeepsTheScanCodeOfAKeyWhoseZeroWasRead) {
    KeyBuffer keys;
    keys.putExtended(kScanDown);
    keys.putChar('x');
    EXPECT_EQ(keys.read(), 0);
    keys.flush();
    EXPECT_TRUE(keys.waiting());
    EXPECT_EQ(keys.read(), kScanDown);
    EXPECT_FALSE(keys.waiting());
}

}  // namespace
}  // namespace qolmar
