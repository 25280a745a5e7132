// About dialog: to be written.
