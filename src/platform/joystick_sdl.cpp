// SDL joystick: to be written.
