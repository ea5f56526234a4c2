// Work in child processes: answers come back whole, a child that dies is reported as such and
// costs nothing else, and a log of lines stays whole under several writers.
#include "platform/ChildPool.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <set>

#include "platform/FileStamp.h"
#include "support/TempDir.h"

namespace qolmar {
namespace {

TEST(ChildPool, AnswersComeBackAndADeadChildIsReported) {
    ChildPool pool(2);
    std::string why;
    ASSERT_TRUE(pool.start(
        1, [] { return std::string("one"); }, why))
        << why;
    ASSERT_TRUE(pool.start(
        2, []() -> std::string { std::abort(); }, why))
        << why;
    // An answer larger than a pipe holds is cut, and the child does not wait on the parent.
    ASSERT_TRUE(pool.start(
        3, [] { return std::string(1 << 20, 'x'); }, why))
        << why;
    std::set<std::uint64_t> seen;
    ChildResult r;
    while (pool.next(r)) {
        seen.insert(r.tag);
        if (r.tag == 1) {
            EXPECT_TRUE(r.completed);
            EXPECT_EQ(r.text, "one");
        } else if (r.tag == 2) {
            EXPECT_FALSE(r.completed);
            EXPECT_EQ(r.text, "the conversion ended on signal " + std::to_string(SIGABRT));
        } else {
            EXPECT_TRUE(r.completed);
            EXPECT_EQ(r.text.size(), ChildPool::kMaxAnswer);
        }
    }
    EXPECT_EQ(seen, (std::set<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(pool.running(), 0);
}

TEST(LineLog, LinesOfSeveralWritersStayWhole) {
    test::TempDir dir;
    const std::string path = dir.file("log.jsonl");
    ChildPool pool(4);
    std::string why;
    for (int w = 0; w < 4; ++w) {
        ASSERT_TRUE(pool.start(
            w,
            [&, w] {
                LineLog log;
                if (!log.open(path, false))
                    return std::string("no");
                for (int i = 0; i < 200; ++i)
                    log.append(std::string(3000, static_cast<char>('a' + w)));
                return std::string("yes");
            },
            why));
    }
    ChildResult r;
    while (pool.next(r))
        EXPECT_EQ(r.text, "yes");
    std::ifstream in(path);
    int count = 0;
    for (std::string line; std::getline(in, line); ++count)
        ASSERT_EQ(line, std::string(3000, line.empty() ? '?' : line[0])) << "line " << count;
    EXPECT_EQ(count, 800);

    LineLog fresh;
    ASSERT_TRUE(fresh.open(path, true));
    EXPECT_EQ(fileStamp(path)->size, 0);
}

}  // namespace
}  // namespace qolmar
