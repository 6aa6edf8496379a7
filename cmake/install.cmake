# Installation and the Debian package.
#
# The program lists the tests lying in its own folder (the folder of the real
# executable), so the binary and the sample tests share one folder,
# <prefix>/lib/kvarnet. <prefix>/bin/kvarnet is a relative symlink to it: the
# program resolves its own path through the link and still finds its tests.

set(KV_APP_DIR lib/kvarnet)

install(TARGETS kvarnet RUNTIME DESTINATION ${KV_APP_DIR})
install(FILES ${KV_SAMPLE_TESTS} DESTINATION ${KV_APP_DIR})
install(TARGETS kvarnet-check RUNTIME DESTINATION bin)
foreach(mo IN LISTS KV_CHECK_MO)
  get_filename_component(dir ${mo} DIRECTORY)
  get_filename_component(dir ${dir} DIRECTORY)
  get_filename_component(lang ${dir} NAME)
  install(FILES ${mo} DESTINATION share/locale/${lang}/LC_MESSAGES)
endforeach()

set(KV_LAUNCHER ${CMAKE_BINARY_DIR}/launcher/kvarnet)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/launcher)
file(CREATE_LINK ../${KV_APP_DIR}/kvarnet ${KV_LAUNCHER} SYMBOLIC)
install(FILES ${KV_LAUNCHER} DESTINATION bin)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/kvarnet.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/icon0.png DESTINATION share/icons/hicolor/64x64/apps
        RENAME kvarnet.png)

# The licence agreement in the Debian copyright format, and how a test file
# is written (for those who write tests), under share/doc/kvarnet.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_SOURCE_DIR}/samples/README.md
        DESTINATION share/doc/kvarnet)

# cpack -G DEB (in the build folder) makes kvarnet_<version>_<arch>.deb from
# the same rules, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kvarnet)
set(CPACK_PACKAGE_VENDOR "Kvarnet developers")
set(CPACK_PACKAGE_CONTACT "Kvarnet developers <dev@kvarnet.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quiz for engineers who design gas-supply systems")
set(CPACK_PACKAGE_DESCRIPTION
    "Kvarnet (Кварнет) lists the tests lying beside it and in the user's own folder ~/.local/share/kvarnet/tests, asks their multiple-choice questions under a time limit and shows the result as an IQ on a dial, followed by a verdict. Sample tests are included; kvarnet-check checks test files for their authors.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://livarta.example/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the libraries' packages, found by dpkg-shlibdeps
# libasound2 is loaded at the first tone, so dpkg-shlibdeps does not see it;
# the rising tones are part of the program, so it is a dependency.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libasound2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, xdg-utils")
include(CPack)
