# The compressed man page, installed by `cmake --install`, and the .deb that `cpack -G DEB`
# makes of the same installation with the Debian documents added.

find_program(WAYP_GZIP gzip REQUIRED)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
# -n leaves the name and time out of the archive, so a rebuild gives the same bytes.
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/wayp.1.gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  COMMAND ${WAYP_GZIP} -9n -c wayp.1 > wayp.1.gz
  COMMAND ${WAYP_GZIP} -9n -c changelog > changelog.gz
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/wayp.1 ${CMAKE_CURRENT_BINARY_DIR}/changelog
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_custom_target(wayp_documents ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/wayp.1.gz
                                             ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/wayp.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The Debian files belong in the package only: `cmake --install` leaves them out, and the
# package takes them with everything else (CPACK_INSTALL_CMAKE_PROJECTS below).
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
if(WAYP_LINK STREQUAL "STATIC")
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME wayp
          COMPONENT debian EXCLUDE_FROM_ALL)
endif()
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};wayp;Unspecified;/"
                                 "${CMAKE_BINARY_DIR};wayp;debian;/")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wayp)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The wayp authors")
set(CPACK_PACKAGE_CONTACT "The wayp authors <wayp@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "least-cost route through a staged network")
# The extended description; CPack puts the summary before it and indents its lines.
set(CPACK_PACKAGE_DESCRIPTION
    "wayp solves the stagecoach problem, the multistage shortest-route problem
of operations research. It reads a network of numbered stages from a data
file, finds the cheapest route from the origin to the destination by
backward recursion over the stages, and writes one report to the terminal
and to a result file. It can also show the recursion as tables, a picture
of the network, or the problem and its solution in JSON.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# A static program needs no shared library; a dynamic one gets its dependencies found.
if(WAYP_LINK STREQUAL "DYNAMIC" OR WAYP_SANITIZE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
