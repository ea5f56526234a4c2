// Work in worker processes: answers come back whole, a worker that dies is reported as such and
// the next request goes to a new one, and a log of lines stays whole under several writers.
#include "platform/ChildPool.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/FileStamp.h"
#include "support/TempDir.h"

namespace qolmar {
namespace {

TEST(ChildPool, AnswersComeBackAndADeadWorkerIsReplaced) {
    // The function runs in a worker process, so the abort ends that worker and not the test.
    ChildPool pool(2, [](const std::string& request) {
        if (request == "die")
            std::abort();
        if (request == "large")
            return std::string(1 << 20, 'x');
        return "re: " + request;
    });
    // Answers may arrive in another order than the requests, so they are filed under the tag given
    // to start.
    std::map<std::uint64_t, ChildResult> results;
    const char* requests[] = {"one", "die", "large", "two", "three"};
    std::uint64_t tag = 0;
    for (const char* request : requests) {
        ChildResult r;
        // At the limit of two, one answer has to be taken before the next request can start.
        while (pool.running() >= pool.limit() && pool.next(r))
            results[r.tag] = r;
        std::string why;
        ASSERT_TRUE(pool.start(tag++, request, why)) << why;
    }
    // Collects what is still running; next returns false when nothing is left.
    for (ChildResult r; pool.next(r);)
        results[r.tag] = r;
    ASSERT_EQ(results.size(), 5u);
    EXPECT_TRUE(results[0].completed);
    EXPECT_EQ(results[0].text, "re: one");
    EXPECT_FALSE(results[1].completed);
    EXPECT_EQ(results[1].text, "the conversion ended on signal " + std::to_string(SIGABRT));
    // The request asks for 1 << 20 characters and must yield exactly the largest answer the pool
    // allows.
    EXPECT_EQ(results[2].text.size(), ChildPool::kMaxAnswer);
    EXPECT_EQ(results[3].text, "re: two");
    EXPECT_EQ(results[4].text, "re: three");
    EXPECT_EQ(pool.running(), 0);
}

TEST(LineLog, LinesOfSeveralWritersStayWhole) {
    test::TempDir dir;
    const std::string path = dir.file("log.jsonl");
    // Each worker opens the log for itself, without emptying it, so four processes append to one
    // file at the same time.
    ChildPool pool(4, [&](const std::string& letter) {
        LineLog log;
        if (!log.open(path, false))
            return std::string("no");
        for (int i = 0; i < 200; ++i)
            log.append(std::string(3000, letter[0]));
        return std::string("yes");
    });
    std::string why;
    for (int w = 0; w < 4; ++w)
        ASSERT_TRUE(pool.start(w, std::string(1, static_cast<char>('a' + w)), why)) << why;
    for (ChildResult r; pool.next(r);)
        EXPECT_EQ(r.text, "yes");
    std::ifstream in(path);
    int count = 0;
    // A line mixed from two writers, or cut short, differs from 3000 copies of its first letter.
    // The '?' makes an empty line fail without reading line[0].
    for (std::string line; std::getline(in, line); ++count)
        ASSERT_EQ(line, std::string(3000, line.empty() ? '?' : line[0])) << "line " << count;
    // 4 workers with 200 lines each.
    EXPECT_EQ(count, 800);

    // Opening with true empties the existing file.
    LineLog fresh;
    ASSERT_TRUE(fresh.open(path, true));
    EXPECT_EQ(fileStamp(path)->size, 0);
}

}  // namespace
}  // namespace qolmar
