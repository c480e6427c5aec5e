# What `cmake --install` puts where, and the Debian package made of it (scripts/package).
#
# The two programs keep the bundle layout they run from in the build tree, as an application's own
# files under libexec: Zentile finds its settings application and its resources from its own
# executable, the same way wherever it stands. The architecture-independent parts go under the XDG
# data folders: each bundle's Contents/Resources is a link to the program's resources there, and the
# desktop entries and the icon stand where a desktop's menu looks for them. bin/ gets a command for
# each program. The package is made from the default build of static layer libraries: with
# ZENTILE_SHARED_LIBS the programs would look for the layers in the build folder.
include(GNUInstallDirs)

set(ZENTILE_INSTALL_APP_DIR "${CMAKE_INSTALL_LIBEXECDIR}/zentile/Zentile.app")
set(ZENTILE_INSTALL_PREFS_APP_DIR "${ZENTILE_INSTALL_APP_DIR}/Contents/Preferences/Zentile Preferences.app")
set(ZENTILE_INSTALL_RESOURCES_DIR "${CMAKE_INSTALL_DATADIR}/zentile")

install(TARGETS program_Zentile RUNTIME DESTINATION "${ZENTILE_INSTALL_APP_DIR}/Contents/MacOS")
install(TARGETS program_Zentile_Preferences RUNTIME DESTINATION "${ZENTILE_INSTALL_PREFS_APP_DIR}/Contents/MacOS")
install(FILES "${ZENTILE_APP_DIR}/Contents/Info.json" DESTINATION "${ZENTILE_INSTALL_APP_DIR}/Contents")
install(FILES "${ZENTILE_PREFS_APP_DIR}/Contents/Info.json" DESTINATION "${ZENTILE_INSTALL_PREFS_APP_DIR}/Contents")
# The resources as the build put them in the bundles: the string tables and the drawn operation icons.
install(DIRECTORY "${ZENTILE_APP_DIR}/Contents/Resources/" DESTINATION "${ZENTILE_INSTALL_RESOURCES_DIR}/zentile")
install(DIRECTORY "${ZENTILE_PREFS_APP_DIR}/Contents/Resources/"
  DESTINATION "${ZENTILE_INSTALL_RESOURCES_DIR}/preferences")

# Relative links, so that the tree works wherever it is unpacked (DESTDIR, a package's root).
function(zentile_install_link link_dir target_path link_name)
  file(RELATIVE_PATH relative "/prefix/${link_dir}" "/prefix/${target_path}")
  install(CODE "
    set(dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${link_dir}\")
    file(MAKE_DIRECTORY \"\${dir}\")
    file(REMOVE_RECURSE \"\${dir}/${link_name}\")
    file(CREATE_LINK \"${relative}\" \"\${dir}/${link_name}\" SYMBOLIC)
    message(STATUS \"Installing link: \${dir}/${link_name} -> ${relative}\")")
endfunction()
zentile_install_link("${ZENTILE_INSTALL_APP_DIR}/Contents" "${ZENTILE_INSTALL_RESOURCES_DIR}/zentile" Resources)
zentile_install_link("${ZENTILE_INSTALL_PREFS_APP_DIR}/Contents" "${ZENTILE_INSTALL_RESOURCES_DIR}/preferences"
  Resources)
zentile_install_link("${CMAKE_INSTALL_BINDIR}" "${ZENTILE_INSTALL_APP_DIR}/Contents/MacOS/Zentile" zentile)
zentile_install_link("${CMAKE_INSTALL_BINDIR}" "${ZENTILE_INSTALL_PREFS_APP_DIR}/Contents/MacOS/Zentile Preferences"
  zentile-preferences)

# The installed desktop entries start the commands in bin/ by name, found on the search path.
set(zentile_installed_entries "${CMAKE_BINARY_DIR}/installed")
function(zentile_write_installed_entry id name command comment)
  file(WRITE "${zentile_installed_entries}/${id}.desktop"
    "[Desktop Entry]\nType=Application\nName=${name}\nComment=${comment}\nExec=${command}\nTryExec=${command}\n"
    "Icon=${ZENTILE_BUNDLE_ID}\nTerminal=false\nCategories=Utility;\n")
endfunction()
zentile_write_installed_entry("${ZENTILE_BUNDLE_ID}" "${ZENTILE_BUNDLE_NAME}" zentile
  "Find, switch and arrange the windows of every application")
zentile_write_installed_entry("${ZENTILE_PREFS_BUNDLE_ID}" "${ZENTILE_PREFS_BUNDLE_NAME}" zentile-preferences
  "Change Zentile's settings")
install(FILES "${zentile_installed_entries}/${ZENTILE_BUNDLE_ID}.desktop"
  "${zentile_installed_entries}/${ZENTILE_PREFS_BUNDLE_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${ZENTILE_RESOURCES_DIR}/icons/${ZENTILE_BUNDLE_ID}.svg"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

# The Debian package. Its dependencies are the Debian packages that hold the libraries the programs
# link (dpkg-shlibdeps reads them from the installed executables).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentile)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Zentile developers <zentile@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Find, switch and arrange the windows of every application")
set(CPACK_PACKAGE_DESCRIPTION "A tray utility for X11 desktops: a window list, a grid of the desktop's windows,\n\
window operations, snapping, presets, split assist, hot corners and mouse gestures, with Zentile\n\
Preferences, its settings application.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Other applications' in-window elements are read over the accessibility bus it starts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "at-spi2-core")
include(CPack)
