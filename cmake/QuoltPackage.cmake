# The man pages and the Debian package (cmake --build DIR --target package).
# Included after src/, so the programs' targets exist.

# quolt_man_page(TARGET SUMMARY [SEE_ALSO other]): TARGET.1.gz from TARGET --help.
function(quolt_man_page target summary)
  set(page ${CMAKE_BINARY_DIR}/man/${target}.1.gz)
  set(see_also)
  if(ARGC GREATER 2)
    set(see_also -DSEE_ALSO=${ARGV2})
  endif()
  # The programs may be built with sanitizers; a leak report must not fail the build.
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DNAME=${target} "-DSUMMARY=${summary}"
            -DVERSION=${PROJECT_VERSION} ${see_also} -DOUTPUT=${page} -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS ${target} ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake VERBATIM)
  add_custom_target(${target}_man ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION share/man/man1)
endfunction()

if(QUOLT_GUI)
  quolt_man_page(quolt "load planner for freight containers" quolt-cli)
  quolt_man_page(quolt-cli "plan container loads without a display" quolt)
else()
  quolt_man_page(quolt-cli "plan container loads without a display")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quolt)
set(CPACK_PACKAGE_VENDOR "Quolt!")
set(CPACK_PACKAGE_CONTACT "Quolt! maintainers <maintainers@quolt.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "load planner for freight containers")
# Debian shows the description as it is: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Quolt! plans how goods are stowed in freight containers: keep a packing
list, choose containers from a library of container types, and let it
compute where every package goes. Includes quolt-cli for planning without
a display.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Depends is what dpkg-shlibdeps finds the programs linked against (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The control files 0644 whatever the umask of the build.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
