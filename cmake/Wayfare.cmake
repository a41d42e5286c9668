# Helpers that keep each module's CMakeLists.txt to a line or two.

# WAYFARE_MODULE_FILTER (a regular expression on the folder path below the source root) limits
# which modules are configured: a developer can build one corner of the tree while others are
# mid-edit elsewhere.
set(WAYFARE_MODULE_FILTER "" CACHE STRING "Only configure module folders matching this regex")

# Build speed: unity batches (WAYFARE_UNITY) and the lld linker where it is installed. A batch
# compiles the headers and the inline and template code its sources share once instead of once per
# source, which halves a clean build; a batch of 8 still leaves ccache and ninja some grain.
macro(wayfare_speed_up_builds)
  if(WAYFARE_UNITY)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
    # In a batch every source is an included file, so GCC takes the coroutine frames and the
    # anonymous-namespace types of each source for ones declared in a header and warns. Clang (the
    # sanitizer tree's and the browser build's compiler) has no such warning, and rejects the flag.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      add_compile_options(-Wno-subobject-linkage)
    endif()
  endif()
  include(CheckLinkerFlag)
  if(NOT EMSCRIPTEN) # emcc links with its own wasm-ld
    check_linker_flag(CXX -fuse-ld=lld WAYFARE_HAVE_LLD)
  endif()
  if(WAYFARE_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endmacro()

function(wayfare_add_modules root)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${root}/*/CMakeLists.txt")
  list(SORT lists)
  foreach(file IN LISTS lists)
    get_filename_component(dir "${file}" DIRECTORY)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${dir}")
    if(WAYFARE_MODULE_FILTER AND NOT rel MATCHES "${WAYFARE_MODULE_FILTER}")
      continue()
    endif()
    add_subdirectory("${dir}")
  endforeach()
endfunction()

# wayfare_library(NAME <target> [DEPS <targets>...] [EXCLUDE <file names>...])
# A static library of every .cpp in the calling folder but the excluded ones; headers are included as
# "folder/File.h" from src/.
function(wayfare_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(name IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${name}")
  endforeach()
  if(sources)
    add_library(${ARG_NAME} STATIC ${sources})
    target_include_directories(${ARG_NAME} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  else()
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# wayfare_test(NAME <target> [DEPS <targets>...] [HEAVY])
# One test program of every .cpp in the calling folder, run by ctest. HEAVY: the test's own code does
# heavy work (a CPU raster of every frame), so it keeps the tree's optimisation in the sanitizer tree.
function(wayfare_test)
  cmake_parse_arguments(ARG "HEAVY" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${ARG_NAME} ${sources})
  target_include_directories(${ARG_NAME} PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  if(WAYFARE_SANITIZE AND NOT ARG_HEAVY)
    # A test's own code is thin next to the game code it drives, which keeps the tree's -Og: at -O0
    # the instrumented tests compile three times faster and run about as fast.
    target_compile_options(${ARG_NAME} PRIVATE -O0)
  endif()
  add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME} --gtest_brief=1)
  set_tests_properties(${ARG_NAME} PROPERTIES
    ENVIRONMENT "WAYFARE_SOURCE_DIR=${CMAKE_SOURCE_DIR};WAYFARE_BINARY_DIR=${CMAKE_BINARY_DIR}"
    TIMEOUT 600)
endfunction()

# wayfare_bench(NAME <target> [DEPS <targets>...])
function(wayfare_bench)
  cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${ARG_NAME} ${sources})
  # bench/ too: bench/support holds what several benchmarks measure against (the streaming limit).
  target_include_directories(${ARG_NAME} PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/bench")
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# wayfare_fuzz(NAME <target> DEPS <targets>... COVER <sources>...)
# A libFuzzer program of every .cpp in the calling folder, built only with WAYFARE_FUZZ. COVER names
# the sources (from the source root) whose branches guide the fuzzer; only they are compiled with
# coverage, so the rest of the sanitizer tree runs its tests at full speed. ctest runs the program
# through scripts/fuzz.sh for WAYFARE_FUZZ_SECONDS, starting from the folder's corpus and
# regressions.
function(wayfare_fuzz)
  if(NOT WAYFARE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "NAME" "DEPS;COVER" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${ARG_NAME} ${sources})
  target_include_directories(${ARG_NAME} PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests")
  target_compile_options(${ARG_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_options(${ARG_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS})
  list(TRANSFORM ARG_COVER PREPEND "${CMAKE_SOURCE_DIR}/")
  # A source's options are kept by the folder that made its library: set them there. A source with
  # options of its own is compiled outside the unity batches.
  set_source_files_properties(${ARG_COVER} TARGET_DIRECTORY ${ARG_DEPS} PROPERTIES COMPILE_OPTIONS
                              -fsanitize=fuzzer-no-link)
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  add_test(NAME ${ARG_NAME} COMMAND "${CMAKE_SOURCE_DIR}/scripts/fuzz.sh" ${WAYFARE_FUZZ_SECONDS} ${folder})
  math(EXPR timeout "${WAYFARE_FUZZ_SECONDS} + 120")
  set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT "WAYFARE_FUZZ_BUILD=${CMAKE_BINARY_DIR}" TIMEOUT
                                              ${timeout} LABELS fuzz)
endfunction()
