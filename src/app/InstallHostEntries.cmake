# Runs at install time with CMAKE_INSTALL_PREFIX as given to the install.
set(executable "${CMAKE_INSTALL_PREFIX}/${NETINFO_INSTALL_ROOT}/bin/netinfo-host")

set(NETINFO_HOST_EXECUTABLE "${executable}")
set(desktop "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${NETINFO_DATADIR}/applications/netinfo-host.desktop")
message(STATUS "Installing: ${desktop}")
configure_file("${NETINFO_DESKTOP_TEMPLATE}" "${desktop}" @ONLY)

set(bindir "${CMAKE_INSTALL_PREFIX}/${NETINFO_BINDIR}")
set(link "$ENV{DESTDIR}${bindir}/netinfo-host")
file(RELATIVE_PATH target "${bindir}" "${executable}")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${bindir}")
message(STATUS "Installing: ${link} -> ${target}")
file(CREATE_LINK "${target}" "${link}" SYMBOLIC)

list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${desktop}" "${link}")
