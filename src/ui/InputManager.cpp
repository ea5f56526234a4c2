#include "ui/InputManager.h"

#include <utility>

#include "ui/Toolkit.h"

namespace qolmar {

InputManager::InputManager(Toolkit& toolkit)
    : Group(toolkit, kDefaultGroupCapacity), procs_(kDefaultGroupCapacity) {
    characters_.Reset();
    extended_.Reset();
    toolkit.backend().setMouseRange(0, Graphics::getMaxX() - 1, 0, Graphics::getMaxY() - 5);
}

bool InputManager::AddRegion(View& area, int saveFlag, PointerProc show, PointerProc hide,
                             PointerProc move) {
    if (procs_.count() >= procs_.capacity() || !Add(area, saveFlag))
        return false;
    return procs_.append({std::move(show), std::move(hide), std::move(move)});
}

bool InputManager::AddDriverRegion(View& area, int saveFlag) {
    Backend& backend = toolkit().backend();
    return AddRegion(
        area, saveFlag, [&backend](int, int) { backend.showPointer(); },
        [&backend](int, int) { backend.hidePointer(); }, NoPointerProc);
}

void InputManager::call(const PointerProc& proc, int px, int py) {
    if (!proc)
        return;
    ++inProcedure_;
    proc(px, py);
    --inProcedure_;
}

void InputManager::SetLiveRegions(const ChildSet& set) {
    const bool wasShown = shown_;
    Hide();
    SetEnabled(set);
    if (wasShown)
        Show();
}

void InputManager::Show() {
    if (shown_)
        return;
    shown_ = true;
    hitIndex = FindAt(x_, y_);
    if (hitIndex >= 0)
        call(procs_.at(hitIndex)->show, x_, y_);
}

void InputManager::Hide() {
    if (!shown_)
        return;
    shown_ = false;
    hitIndex = FindAt(x_, y_);
    if (hitIndex >= 0)
        call(procs_.at(hitIndex)->hide, x_, y_);
}

void InputManager::move() {
    if (!shown_)
        return;
    // The pointer is still drawn at the old place; the move procedure's own drawing must not
    // touch it, so it runs with the pointer marked as not shown.
    shown_ = false;
    if (hitIndex >= 0)
        call(procs_.at(hitIndex)->move, newX_, newY_);
    shown_ = true;
    Hide();
    x_ = newX_;
    y_ = newY_;
    Show();
}

void InputManager::SetPosition(int px, int py) {
    if (inProcedure_ > 0) {
        PlacePointer(px, py);
        return;
    }
    newX_ = px;
    newY_ = py;
    toolkit().backend().setMousePosition(px, py);
    if (shown_) {
        move();
    } else {
        // Nothing is drawn for a hidden pointer: it is at the new place at once, so the next
        // show draws it there and whatever reads the position meanwhile (the cursor read-out of
        // a spectrum loaded at start-up) sees where it really is.
        x_ = px;
        y_ = py;
    }
}

void InputManager::PlacePointer(int px, int py) {
    newX_ = px;
    newY_ = py;
    x_ = px;
    y_ = py;
    toolkit().backend().setMousePosition(px, py);
}

void InputManager::Poll() {
    left_ = middle_ = right_ = false;
    wheel_ = 0;
    const MouseState m = toolkit().backend().readMouse();
    // Without a mouse the position stays where it was put and no button is ever held.
    if (toolkit().mousePresent()) {
        newX_ = m.x;
        newY_ = m.y;
        left_ = m.left();
        middle_ = m.middle();
        right_ = m.right();
        wheel_ = m.wheel;
    }
    moved_ = newX_ != x_ || newY_ != y_;
    if (shown_ && moved_)
        move();
    x_ = newX_;
    y_ = newY_;
    drainKeyboard();
}

void InputManager::drainKeyboard() {
    Backend& backend = toolkit().backend();
    while (backend.keyWaiting()) {
        const std::uint8_t k = backend.readKey();
        if (k != 0) {
            characters_.Put(k);
        } else {
            extended_.Put(backend.readKey());
        }
    }
}

std::uint8_t InputManager::NextCharacter() {
    drainKeyboard();
    return characters_.Get();
}

std::uint8_t InputManager::NextExtendedKey() {
    drainKeyboard();
    return extended_.Get();
}

Event InputManager::PollEvent() {
    Poll();
    Event e;
    e.scanCode = NextExtendedKey();
    e.character = NextCharacter();
    e.x = x_;
    e.y = y_;
    e.left = left_;
    e.middle = middle_;
    e.right = right_;
    e.wheel = wheel_;
    return e;
}

}  // namespace qolmar
