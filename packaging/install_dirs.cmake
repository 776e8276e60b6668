# Where an install puts the show, the way Debian lays out games: tavir in the
# games folder, tavir-render with the other programs, ibo.mod in the games'
# data folder. The show finds its module there relative to itself, so an
# unpacked or relocated package plays as installed.
include(GNUInstallDirs)
set(TAVIR_GAMES_BINDIR games)
set(TAVIR_DATADIR ${CMAKE_INSTALL_DATADIR}/games/tavir)
file(RELATIVE_PATH TAVIR_DATADIR_FROM_GAMES_BINDIR
     ${CMAKE_INSTALL_PREFIX}/${TAVIR_GAMES_BINDIR} ${CMAKE_INSTALL_PREFIX}/${TAVIR_DATADIR})
