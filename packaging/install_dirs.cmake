# Where an install puts the show, the way Debian lays out games: tavir in the
# games folder, tavir-render with the other programs, ibo.mod in the games'
# data folder. The show finds its module there relative to itself, so an
# unpacked or relocated package plays as installed.
#
# Every build is made for /usr, as the package installs it, unless
# CMAKE_INSTALL_PREFIX says otherwise: the data directory a development build's
# --help names is the one the README, the man page and the package name.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "Where cmake --install puts the show" FORCE)
endif()
include(GNUInstallDirs)
set(TAVIR_GAMES_BINDIR games)
set(TAVIR_DATADIR ${CMAKE_INSTALL_DATADIR}/games/tavir)
file(RELATIVE_PATH TAVIR_DATADIR_FROM_GAMES_BINDIR
     ${CMAKE_INSTALL_PREFIX}/${TAVIR_GAMES_BINDIR} ${CMAKE_INSTALL_PREFIX}/${TAVIR_DATADIR})
# The show's icons in the desktop's theme, one folder a size; the largest is
# the art the desktop's media controls show beside the title.
set(TAVIR_ICONDIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(TAVIR_ART_ICON 256x256/apps/tavir.png)
file(RELATIVE_PATH TAVIR_ICONDIR_FROM_GAMES_BINDIR
     ${CMAKE_INSTALL_PREFIX}/${TAVIR_GAMES_BINDIR} ${CMAKE_INSTALL_PREFIX}/${TAVIR_ICONDIR})
