# Shared build helpers: one interface target with the language level and warnings,
# model libraries with an optional sanitized twin, and one way to register tests.

option(TELLARY_WERROR "Treat compiler warnings as errors" OFF)
option(TELLARY_SANITIZE "Build sanitized twins of the model libraries for the tests" ON)

add_library(tellary_options INTERFACE)
target_compile_features(tellary_options INTERFACE cxx_std_20)
target_compile_options(tellary_options INTERFACE -Wall -Wextra -Wold-style-cast -Wnon-virtual-dtor
    -Woverloaded-virtual -pedantic $<$<BOOL:${TELLARY_WERROR}>:-Werror>)
target_compile_definitions(tellary_options INTERFACE QT_NO_CONTEXTLESS_CONNECT
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
# A program records only the libraries it calls into: the model libraries carry libcurl and
# SQLite to every program that links them, and the simulated core or tellary-render must not load
# (nor their packages depend on) what they never call.
target_link_options(tellary_options INTERFACE LINKER:--as-needed)

set(TELLARY_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)

# tellary_model_library(<name> SOURCES ... [DEPS <model libs>] [LIBS <other libs>])
# Model code is plain C++ without Qt. With TELLARY_SANITIZE a twin <name>_san is built with
# ASan/UBSan so that model tests run sanitized while the programs stay fast.
function(tellary_model_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC tellary_options ${ARG_DEPS} ${ARG_LIBS})
    if(TELLARY_SANITIZE AND BUILD_TESTING)
        set(san_deps)
        foreach(dep IN LISTS ARG_DEPS)
            list(APPEND san_deps ${dep}_san)
        endforeach()
        add_library(${name}_san STATIC ${ARG_SOURCES})
        target_include_directories(${name}_san PUBLIC ${PROJECT_SOURCE_DIR})
        target_compile_options(${name}_san PUBLIC ${TELLARY_SAN_FLAGS})
        target_link_options(${name}_san PUBLIC ${TELLARY_SAN_FLAGS})
        target_link_libraries(${name}_san PUBLIC tellary_options ${san_deps} ${ARG_LIBS})
    endif()
endfunction()

# tellary_add_test(<name> SOURCES ... [LIBS ...] [MODEL_LIBS ...] [ENV K=V ...] [LABELS ...] [TIMEOUT s]
#                  [LAUNCHER program args...])
# MODEL_LIBS are linked in their sanitized twins when those exist. Every test gets a private
# HOME/XDG folder, the offscreen Qt platform and a fixed time zone unless it sets its own.
#
# A suite that skipped tests and failed none exits with 77 (tests/support/gtest_run.h), which
# CTest reports as "Not Run"/skipped instead of passed. GoogleTest's own main cannot do that,
# so GTest::gtest_main in LIBS stands for tellary_gtest_main; a suite with a main of its own
# ends it with tellary::test::RunAllTests(). The skip is told by the exit code, not by a
# SKIP_REGULAR_EXPRESSION, because a matching output would hide a failure in the same suite.
set(TELLARY_TEST_SKIP_CODE 77)
# LAUNCHER runs the test program through another one (which gets the program's path last), for
# tests that need a peer set up around the whole run; it reports a skip with the same code.
function(tellary_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;MODEL_LIBS;ENV;LABELS;LAUNCHER" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set(model_libs)
    foreach(lib IN LISTS ARG_MODEL_LIBS)
        if(TARGET ${lib}_san)
            list(APPEND model_libs ${lib}_san)
        else()
            list(APPEND model_libs ${lib})
        endif()
    endforeach()
    list(TRANSFORM ARG_LIBS REPLACE "^GTest::gtest_main$" "tellary_gtest_main")
    target_link_libraries(${name} PRIVATE tellary_options ${model_libs} ${ARG_LIBS} tellary_gtest_run)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    if(ARG_LAUNCHER)
        add_test(NAME ${name} COMMAND ${ARG_LAUNCHER} $<TARGET_FILE:${name}>)
    else()
        add_test(NAME ${name} COMMAND ${name})
    endif()
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE ${TELLARY_TEST_SKIP_CODE})
    set(home ${CMAKE_BINARY_DIR}/test-home/${name})
    file(MAKE_DIRECTORY ${home})
    set(env
        HOME=${home}
        XDG_CONFIG_HOME=${home}/.config
        XDG_CACHE_HOME=${home}/.cache
        XDG_DATA_HOME=${home}/.local/share
        XDG_RUNTIME_DIR=${home}/run
        QT_QPA_PLATFORM=offscreen
        TELLARY_SOURCE_DIR=${PROJECT_SOURCE_DIR}
        TELLARY_BIN_DIR=${CMAKE_BINARY_DIR}/bin
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
    list(APPEND env ${ARG_ENV})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
    if(ARG_TIMEOUT)
        set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    else()
        set_tests_properties(${name} PROPERTIES TIMEOUT 300)
    endif()
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
endfunction()
