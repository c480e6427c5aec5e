# The bundle identities live here and nowhere else; code reads them from the generated header.
set(ZENTILE_BUNDLE_ID "org.zentile.Zentile")
set(ZENTILE_BUNDLE_NAME "Zentile")
set(ZENTILE_PREFS_BUNDLE_ID "org.zentile.ZentilePreferences")
set(ZENTILE_PREFS_BUNDLE_NAME "Zentile Preferences")
set(ZENTILE_VERSION "${PROJECT_VERSION}")
# The commands an installed copy puts on the search path.
set(ZENTILE_COMMAND "zentile")
set(ZENTILE_PREFS_COMMAND "zentile-preferences")

set(ZENTILE_RESOURCES_DIR "${CMAKE_SOURCE_DIR}/resources")
set(ZENTILE_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
set(ZENTILE_APP_DIR "${CMAKE_BINARY_DIR}/Zentile.app")
set(ZENTILE_PREFS_APP_DIR "${ZENTILE_APP_DIR}/Contents/Preferences/Zentile Preferences.app")

configure_file(${CMAKE_SOURCE_DIR}/platform/bundle_identity.h.in
  ${ZENTILE_GENERATED_DIR}/platform/bundle_identity.h @ONLY)

function(zentile_write_info dir id name)
  file(WRITE "${dir}/Contents/Info.json"
    "{\n  \"CFBundleIdentifier\": \"${id}\",\n  \"CFBundleName\": \"${name}\",\n"
    "  \"CFBundleExecutable\": \"${name}\",\n  \"CFBundleShortVersionString\": \"${ZENTILE_VERSION}\"\n}\n")
endfunction()

# A desktop entry for each program in its bundle (Contents/<identifier>.desktop), so a desktop's menu
# can start it; scripts/run puts them in the user's applications folder. The program's path is quoted
# with the characters the desktop-entry format escapes inside quotes.
function(zentile_write_desktop_entry dir id name comment)
  set(path "${dir}/Contents/MacOS/${name}")
  string(REPLACE "\\" "\\\\" path "${path}")
  foreach(c "\"" "`" "$")
    string(REPLACE "${c}" "\\${c}" path "${path}")
  endforeach()
  string(REPLACE "\\" "\\\\" path "${path}")
  file(WRITE "${dir}/Contents/${id}.desktop"
    "[Desktop Entry]\nType=Application\nName=${name}\nComment=${comment}\n"
    "Exec=\"${path}\"\nTerminal=false\nCategories=Utility;\n")
endfunction()

