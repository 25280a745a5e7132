# Run by CPack once the files are staged: Debian keeps the programs of a game in /usr/games.
# The data stays in /usr/share/avilowin, which is ../share/avilowin from there as well.
file(RENAME ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games)
# The menu entry names the program by its path, which moves with it.
set(entry_file ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/share/applications/avilowin.desktop)
file(READ ${entry_file} entry)
string(REPLACE "Exec=/usr/bin/avilowin " "Exec=/usr/games/avilowin " entry "${entry}")
file(WRITE ${entry_file} "${entry}")
