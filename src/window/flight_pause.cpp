#include "window/flight_pause.h"

#include "game/application.h"

namespace avilo {

FlightPause::DialogHold::DialogHold(FlightPause& pause) : pause_(pause) {
    ++pause_.dialogs_open_;
    pause_.apply();
}

FlightPause::DialogHold::~DialogHold() {
    --pause_.dialogs_open_;
    pause_.apply();
}

void FlightPause::set_pilot_paused(bool paused) {
    pilot_paused_ = paused;
    apply();
}

void FlightPause::apply() {
    const bool held = pilot_paused_ || dialogs_open_ > 0;
    // The clock is told only of a change, so that a nested dialog takes no tick lock.
    if (held != held_) {
        held_ = held;
        hold_command(held);
        if (changed_) {
            changed_(held);
        }
    }
}

}  // namespace avilo
