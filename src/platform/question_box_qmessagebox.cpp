// Qt question box: to be written.
