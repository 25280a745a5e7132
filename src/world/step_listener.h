#pragma once

namespace avilo {

// Hears the flight after each flight step of a tick and once the tick has been drawn, with the
// tick lock held; the window's sound installs one to synthesise what the pilot hears. Neither call
// allocates or waits, since both run inside the tick.
class StepListener {
public:
    virtual void step_done() = 0;
    virtual void tick_done() = 0;

protected:
    ~StepListener() = default;
};

}  // namespace avilo
