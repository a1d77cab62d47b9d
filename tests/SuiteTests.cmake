# One CTest test per GoogleTest suite instead of one per test case: each test binary starts
# once a suite, not once a case, which keeps process start-up (Qt and its fonts, the
# sanitizers' shadow memory) from dominating the run. A failing suite's output ends with
# the name of each failed case.
#
# sorvane_suite_tests(TARGET [ENVIRONMENT VAR=VALUE...]) lists TARGET's suites after every
# build of it and adds a test TARGET.<suite> that runs --gtest_filter=<suite>.*

set(_sorvane_suite_list_script ${CMAKE_CURRENT_LIST_DIR}/SuiteTestsList.cmake)

function(sorvane_suite_tests target)
  cmake_parse_arguments(arg "" "" "ENVIRONMENT" ${ARGN})
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suite_tests.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS "${list_file}"
    COMMAND "${CMAKE_COMMAND}" -D "EXECUTABLE=$<TARGET_FILE:${target}>" -D "OUTPUT=${list_file}"
            -P "${_sorvane_suite_list_script}"
    VERBATIM)
  file(GENERATE OUTPUT "${include_file}" CONTENT
"if(NOT EXISTS [==[${list_file}]==])
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
  return()
endif()
include([==[${list_file}]==])
foreach(suite IN LISTS suites)
  add_test(${target}.\${suite} [==[$<TARGET_FILE:${target}>]==] --gtest_filter=\${suite}.*)
  set_tests_properties(${target}.\${suite} PROPERTIES ENVIRONMENT [==[${arg_ENVIRONMENT}]==])
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
