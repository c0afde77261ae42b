# What `cmake --install` puts next to the two programs, and the Debian packages
# CPack makes of it: `marevo` (the client) and `marevo-demo-server`.

include(GNUInstallDirs)

install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/marevo-launcher DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT marevo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/marevo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT marevo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/marevo-256.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME marevo.png COMPONENT marevo)
install(FILES ${PROJECT_SOURCE_DIR}/assets/images/marevo_blue.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps RENAME marevo.png COMPONENT marevo)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/security.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT marevo)

set(MAREVO_PACKAGE_MAINTAINER "Marevo maintainers <maintainers@marevo.example>"
    CACHE STRING "The Maintainer field of the Debian packages")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marevo)
set(CPACK_PACKAGE_VENDOR Marevo)
set(CPACK_PACKAGE_CONTACT "${MAREVO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_MAREVO_PACKAGE_NAME marevo)
# Qt loads its window-system plugins and OpenSSL at run time, out of dpkg-shlibdeps' sight.
set(CPACK_DEBIAN_MAREVO_PACKAGE_DEPENDS "qt6-qpa-plugins, libssl3")
set(CPACK_DEBIAN_MAREVO_PACKAGE_RECOMMENDS "ca-certificates, fonts-dejavu-core")
# CPack indents the lines after the first (the summary) itself.
set(CPACK_COMPONENT_MAREVO_DESCRIPTION "exam client for school computers
Marevo copies the school server's classes, exams and questions into a local
database at every start. A student signs in, starts an exam with its password,
answers free-text questions under a countdown and submits the answers in one
request. It runs as one full-screen window and warns on every switch to
another window.")

set(CPACK_DEBIAN_DEMO_SERVER_PACKAGE_NAME marevo-demo-server)
set(CPACK_COMPONENT_DEMO_SERVER_DESCRIPTION "demo school server for the Marevo exam client
Serves a small sample school (accounts, classes, exams) over HTTPS on
localhost, with a certificate authority of its own, and can write the
marevo.ini that points Marevo at it. For trying Marevo out and for tests.")

include(CPack)
