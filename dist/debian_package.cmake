# The Debian package, built from the tree by `cpack -G DEB` in a configured build folder:
# both binaries, the man page, the completions, the user units and the copyright file, its
# dependencies as dpkg-shlibdeps finds them in the binaries.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/brindlemark)
install(FILES debian/copyright DESTINATION ${doc_dir})
# Debian keeps a package's changelog compressed, and without a time in it so that two
# builds give the same bytes; a package made from its own tree (a version without a Debian
# revision) names it changelog.gz.
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog > ${changelog}
  DEPENDS debian/changelog)
add_custom_target(brindlemark_changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${doc_dir})

set(CPACK_PACKAGE_NAME brindlemark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Brindlemark developers")
set(CPACK_PACKAGE_CONTACT "Brindlemark developers <dev@brindlemark.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desk calendar for the terminal with short dated messages")
set(CPACK_PACKAGE_DESCRIPTION "One month on an 80 x 25 colour text screen, the days that carry a message
highlighted, a message editor one key away; a command line to read, add and
search the messages, iCalendar export and import, a two-way sync with a vdir,
and a reminder each morning through a systemd user timer.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libnotify-bin")
set(CPACK_STRIP_FILES ON)
include(CPack)
