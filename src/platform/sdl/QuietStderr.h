// Keeps what host libraries print to the terminal off it for a while. The audio and display
// libraries SDL loads report their own trouble on stderr (ALSA lists eight lines when a machine
// has no sound card, Wayland one when it has no session); the program says itself, on one line,
// what it could not do. While a QuietStderr lives, file descriptor 2 goes to the null device.
#pragma once

namespace qolmar {

class QuietStderr {
  public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;  // the descriptor stderr had, -1 when it was not redirected
};

}  // namespace qolmar
