// Ends the test process with a message when the work under it takes too long: a test of
// something that used to wait for ever (an open of a named pipe) fails then instead of hanging
// the test run. One guard at a time.
#pragma once

namespace qolmar::test {

class HangGuard {
  public:
    // what names the work in the message: "qolmar test: hung for 10 s: <what>".
    explicit HangGuard(const char* what, unsigned seconds = 10);
    ~HangGuard();
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

}  // namespace qolmar::test
