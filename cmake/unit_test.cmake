# add_unit_test(name source... LIBS lib...): one GoogleTest executable, registered with CTest.
find_package(GTest REQUIRED)
include(GoogleTest)

function(add_unit_test name)
  cmake_parse_arguments(UT "QT" "" "LIBS" ${ARGN})
  add_executable(${name} ${UT_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${UT_LIBS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    TEST_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  csv2vinorel_warnings(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(UT_QT)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# add_unit_tests(TESTS name... LIBS lib... [QT]): one add_unit_test per name, from name.cpp.
function(add_unit_tests)
  cmake_parse_arguments(UTS "QT" "" "TESTS;LIBS" ${ARGN})
  foreach(test ${UTS_TESTS})
    if(UTS_QT)
      add_unit_test(${test} ${test}.cpp LIBS ${UTS_LIBS} QT)
    else()
      add_unit_test(${test} ${test}.cpp LIBS ${UTS_LIBS})
    endif()
  endforeach()
endfunction()
