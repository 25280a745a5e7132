// Main window: to be written.
