# Run by CPack once the files are staged: Debian keeps the programs of a game in /usr/games.
# The data stays in /usr/share/avilowin, which is ../share/avilowin from there as well.
file(RENAME ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games)
