# True in out_var when a source of the target, or the header of the same name beside it (the
# files AUTOMOC would read), declares a Qt meta-object.
function(orv_uses_moc target out_var)
  get_target_property(sources ${target} SOURCES)
  foreach(src IN LISTS sources)
    get_filename_component(path ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(dir ${path} DIRECTORY)
    get_filename_component(stem ${path} NAME_WLE)
    foreach(file IN ITEMS ${path} ${dir}/${stem}.h)
      if(EXISTS ${file} AND NOT IS_DIRECTORY ${file})
        file(STRINGS ${file} hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
        if(hits)
          set(${out_var} ON PARENT_SCOPE)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  set(${out_var} OFF PARENT_SCOPE)
endfunction()

# AUTOMOC only for targets that need it: a moc step costs a scan of every source even when
# nothing is found, and it is one more step in the build graph.
function(orv_automoc target)
  orv_uses_moc(${target} uses)
  set_target_properties(${target} PROPERTIES AUTOMOC ${uses})
endfunction()

# orv_library(<target> SOURCES ... [DEPS ...])
#   One static library per folder. DEPS are linked PUBLIC.
function(orv_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  orv_automoc(${target})
endfunction()

# orv_tests(<target> SOURCES ... [DEPS ...])
#   One GoogleTest executable per library, run by ctest offscreen.
function(orv_tests target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} orv_test_main GTest::gtest GTest::gmock)
  orv_automoc(${target})
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORV_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output;ORV_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 600)
endfunction()
