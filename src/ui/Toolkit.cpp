/*
 * Runs modal windows and blocking waits on one backend and input manager. RunModal loops until a
 * handler called from Dispatch sets the done flag; the two key waits read the backend directly
 * instead.
 */
#include "ui/Toolkit.h"

#include "ui/HelpFile.h"

namespace qolmar {

Toolkit::Toolkit(Graphics& graphics, Backend& backend, HeapBudget& heap)
    : graphics_(graphics),
      backend_(backend),
      heap_(heap),
      mouse_(backend.resetMouse()),
      input_(*this) {}

void Toolkit::BindDelays(const std::uint16_t* mouseDelayMs, const std::uint16_t* beepDelayMs) {
    // The pointer is kept, not the number, so a changed setting counts at the next read and its
    // variable must outlive its use here.
    mouseDelay_ = mouseDelayMs != nullptr ? mouseDelayMs : &defaultMouseDelay_;
    beepDelay_ = beepDelayMs != nullptr ? beepDelayMs : &defaultBeepDelay_;
}

void Toolkit::IdleIfQuiet(const Event& event) {
    if (event.character != 0 || event.scanCode != 0 || event.left || event.middle || event.right ||
        event.wheel != 0 || input_.MovedAtLastPoll()) {
        return;
    }
    backend_.idle(kWaitForInput);
}

void Toolkit::RunModal(Group& window, HelpFile* text, int firstItem, int itemCount) {
    // Clears the done flag for this run and restores the outer one on return, so closing a nested
    // window does not end the run around it.
    const ModalScope scope(*this);
    input_.SetLiveRegions(modalRegions);
    saveMode_ = SaveMode::Memory;
    window.Draw();
    if (text != nullptr && itemCount > 0) {
        if (View* body = window.Child(0))
            text->Show(*body, 0, 0, firstItem, itemCount);
    }
    while (!done_) {
        const Event event = input_.PollEvent();
        // Dispatch may set the done flag; idling after that would keep the closed window up until
        // more input came.
        window.Dispatch(event);
        if (!done_)
            IdleIfQuiet(event);
    }
    saveMode_ = SaveMode::RestoreAndDiscard;
    window.Hide();
    input_.SetLiveRegions(mainRegions);
    backend_.delay(MouseDelay());
}

std::uint8_t Toolkit::WaitForAnyKey() {
    // A first byte of 0 announces an extended key, whose code is the second read.
    const std::uint8_t k = backend_.readKey();
    return k != 0 ? k : backend_.readKey();
}

std::uint8_t Toolkit::WaitForKeyOrClick() {
    bool armed = backend_.readMouse().buttons == 0;
    bool pressed = false;
    for (;;) {
        if (backend_.keyWaiting())
            return WaitForAnyKey();
        const MouseState mouse = backend_.readMouse();
        if (mouse.buttons == 0) {
            if (pressed)
                return 0;
            armed = true;
        } else if (armed) {
            pressed = true;
        }
        // While a button is down its release is looked for; otherwise nothing is pending.
        backend_.idle(mouse.buttons != 0 ? kIdleWaitMs : kWaitForInput);
    }
}

}  // namespace qolmar
