// Qt surface: to be written.
