#pragma once

#include <functional>
#include <utility>

namespace avilo {

// What holds the flight while the window stays shown: the pilot's own pause (P, Flight > Pause)
// and each of the program's modal dialogs while it is open. The flight is held while any of them
// is, so a dialog's end does not end the pilot's pause, nor the pilot's "go on" a dialog's. A
// minimised window pauses apart from these, through the frame clock's own pause.
class FlightPause {
public:
    // Held for as long as it lives: made on the window thread, never with the tick lock held.
    class DialogHold {
    public:
        explicit DialogHold(FlightPause& pause);
        ~DialogHold();
        DialogHold(const DialogHold&) = delete;
        DialogHold& operator=(const DialogHold&) = delete;

    private:
        FlightPause& pause_;
    };

    bool pilot_paused() const { return pilot_paused_; }
    bool dialog_open() const { return dialogs_open_ > 0; }
    void set_pilot_paused(bool paused);
    // Whether the flight is held now, by the pilot or a dialog.
    bool held() const { return held_; }
    // Called with the new hold each time the flight comes to be held or goes on.
    void on_hold_change(std::function<void(bool)> changed) { changed_ = std::move(changed); }

private:
    void apply();

    bool pilot_paused_ = false;
    int dialogs_open_ = 0;
    bool held_ = false;  // what the frame clock was last told
    std::function<void(bool)> changed_;
};

}  // namespace avilo
