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
# A stripped install (the package's) also drops the compilers' notes, as Debian's own strip does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program \"${ZENTILE_INSTALL_APP_DIR}/Contents/MacOS/Zentile\"
        \"${ZENTILE_INSTALL_PREFS_APP_DIR}/Contents/MacOS/Zentile Preferences\")
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\" RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR \"strip failed on \${program}\")
      endif()
    endforeach()
  endif()")
install(FILES "${ZENTILE_APP_DIR}/Contents/Info.json" DESTINATION "${ZENTILE_INSTALL_APP_DIR}/Contents")
install(FILES "${ZENTILE_PREFS_APP_DIR}/Contents/Info.json" DESTINATION "${ZENTILE_INSTALL_PREFS_APP_DIR}/Contents")
# The resources as the build put them in the bundles: the string tables and the drawn operation icons.
# Both programs draw the same icons; the settings application's folder links to Zentile's copy of
# each file that is the same in both, and holds only its own string table.
install(DIRECTORY "${ZENTILE_APP_DIR}/Contents/Resources/" DESTINATION "${ZENTILE_INSTALL_RESOURCES_DIR}/zentile")
install(CODE "
  set(shared \"${ZENTILE_APP_DIR}/Contents/Resources\")
  set(own \"${ZENTILE_PREFS_APP_DIR}/Contents/Resources\")
  set(dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ZENTILE_INSTALL_RESOURCES_DIR}/preferences\")
  file(MAKE_DIRECTORY \"\${dir}\")
  file(GLOB names RELATIVE \"\${own}\" \"\${own}/*\")
  set(linked 0)
  foreach(name IN LISTS names)
    file(REMOVE \"\${dir}/\${name}\")
    set(same OFF)
    if(EXISTS \"\${shared}/\${name}\")
      file(SHA256 \"\${own}/\${name}\" a)
      file(SHA256 \"\${shared}/\${name}\" b)
      if(a STREQUAL b)
        set(same ON)
      endif()
    endif()
    if(same)
      file(CREATE_LINK \"../zentile/\${name}\" \"\${dir}/\${name}\" SYMBOLIC)
      math(EXPR linked \"\${linked} + 1\")
    else()
      file(COPY \"\${own}/\${name}\" DESTINATION \"\${dir}\")
      message(STATUS \"Installing: \${dir}/\${name}\")
    endif()
  endforeach()
  message(STATUS \"Installing links: \${linked} shared resources in \${dir}\")")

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
zentile_install_link("${CMAKE_INSTALL_BINDIR}" "${ZENTILE_INSTALL_APP_DIR}/Contents/MacOS/Zentile" "${ZENTILE_COMMAND}")
zentile_install_link("${CMAKE_INSTALL_BINDIR}" "${ZENTILE_INSTALL_PREFS_APP_DIR}/Contents/MacOS/Zentile Preferences"
  "${ZENTILE_PREFS_COMMAND}")

# The installed desktop entries start the commands in bin/ by name, found on the search path; each
# program has its own icon.
set(zentile_installed_entries "${CMAKE_BINARY_DIR}/installed")
function(zentile_write_installed_entry id name command comment categories keywords)
  file(WRITE "${zentile_installed_entries}/${id}.desktop"
    "[Desktop Entry]\nType=Application\nName=${name}\nComment=${comment}\nExec=${command}\nTryExec=${command}\n"
    "Icon=${id}\nTerminal=false\nCategories=${categories}\nKeywords=${keywords}\n")
endfunction()
zentile_write_installed_entry("${ZENTILE_BUNDLE_ID}" "${ZENTILE_BUNDLE_NAME}" "${ZENTILE_COMMAND}"
  "Find, switch and arrange the windows of every application" "Utility;"
  "window;switcher;alt-tab;tiling;snap;arrange;")
zentile_write_installed_entry("${ZENTILE_PREFS_BUNDLE_ID}" "${ZENTILE_PREFS_BUNDLE_NAME}" "${ZENTILE_PREFS_COMMAND}"
  "Change Zentile's settings" "Settings;" "window;settings;preferences;hot key;shortcut;")
install(FILES "${zentile_installed_entries}/${ZENTILE_BUNDLE_ID}.desktop"
  "${zentile_installed_entries}/${ZENTILE_PREFS_BUNDLE_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${ZENTILE_RESOURCES_DIR}/icons/${ZENTILE_BUNDLE_ID}.svg" "${ZENTILE_RESOURCES_DIR}/icons/${ZENTILE_PREFS_BUNDLE_ID}.svg"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

# What Debian asks of every package: the copyright and the changelog under doc/, and a manual page
# for each command, compressed as dpkg-dev compresses them (gzip -9n: no name, no time stamp, so the
# package is the same from build to build).
set(zentile_packaging "${CMAKE_SOURCE_DIR}/packaging")
file(STRINGS "${zentile_packaging}/changelog" zentile_changelog_head LIMIT_COUNT 1)
if(NOT zentile_changelog_head MATCHES "^zentile \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog has no entry for version ${PROJECT_VERSION} at its top")
endif()
find_program(GZIP_PROGRAM gzip REQUIRED)
function(zentile_gzip source target)
  get_filename_component(dir "${target}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  execute_process(COMMAND "${GZIP_PROGRAM}" -9nc "${source}" OUTPUT_FILE "${target}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${source}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
endfunction()
zentile_gzip("${zentile_packaging}/changelog" "${zentile_installed_entries}/changelog.gz")
foreach(command "${ZENTILE_COMMAND}" "${ZENTILE_PREFS_COMMAND}")
  configure_file("${zentile_packaging}/${command}.1" "${zentile_installed_entries}/man/${command}.1" @ONLY)
  zentile_gzip("${zentile_installed_entries}/man/${command}.1" "${zentile_installed_entries}/man/${command}.1.gz")
endforeach()
# The package's documentation folder is named after the package.
install(FILES "${zentile_packaging}/copyright" "${zentile_installed_entries}/changelog.gz"
  DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/zentile")
install(FILES "${zentile_installed_entries}/man/${ZENTILE_COMMAND}.1.gz"
  "${zentile_installed_entries}/man/${ZENTILE_PREFS_COMMAND}.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

# The Debian package. Its dependencies are the Debian packages that hold the libraries the programs
# link (dpkg-shlibdeps reads them from the installed executables).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentile)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Zentile developers <zentile@zentile.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Find, switch and arrange the windows of every application")
# Debian's policy keeps the description's lines within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "A tray program for X11 desktops: a window list, a grid of the desktop's\n\
windows, window operations, snapping, presets, split assist, hot corners and\n\
mouse gestures, with Zentile Preferences, its settings application.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Other applications' in-window elements are read over the accessibility bus it starts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "at-spi2-core")
include(CPack)
