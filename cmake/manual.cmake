# The manual file qthelp, built from manual/manual.txt by the layout rules of
# manual/layout.cpp (chapter headings kept with their first lines, the
# contents given their pages, at most the 46 pages the viewer turns to).
# A manual that breaks a rule fails the build with the line to mend.
add_library(qtmanual STATIC ${CMAKE_SOURCE_DIR}/manual/layout.cpp)
target_include_directories(qtmanual PUBLIC ${CMAKE_SOURCE_DIR})
add_executable(qtmanual_build ${CMAKE_SOURCE_DIR}/manual/build_manual.cpp)
target_link_libraries(qtmanual_build PRIVATE qtmanual)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/bin/qthelp.manual
  COMMAND qtmanual_build ${CMAKE_SOURCE_DIR}/manual/manual.txt ${CMAKE_BINARY_DIR}/bin/qthelp.manual
  DEPENDS ${CMAKE_SOURCE_DIR}/manual/manual.txt qtmanual_build)
add_custom_target(manual ALL DEPENDS ${CMAKE_BINARY_DIR}/bin/qthelp.manual)

# The manual's tests in help_tests call the layout rules too; the test
# targets are made further down, so the link waits for the end.
function(qt_link_manual_tests)
  if(TARGET help_tests)
    target_link_libraries(help_tests PRIVATE qtmanual)
    add_dependencies(help_tests manual)
  endif()
endfunction()
cmake_language(DEFER CALL qt_link_manual_tests)
