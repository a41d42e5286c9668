# The browser build's dependencies (emcmake cmake -B build-web).
#
# Emscripten compiles against its own system root, so the Debian headers of the header-only
# libraries we use (fmt in its header-only form, nlohmann-json, glm, CLI11, stb) are linked into one
# folder of the build tree and added from there: adding /usr/include itself would bring the host's C
# library along. SDL, SQLite, SDL_mixer, Dear ImGui, GoogleTest and Google Benchmark do not port; the
# modules that need them stay out of this build (see each module's CMakeLists.txt).
set(WAYFARE_WEB_INCLUDE "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${WAYFARE_WEB_INCLUDE}")
foreach(dir fmt nlohmann glm CLI stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "The browser build needs the headers in /usr/include/${dir} (scripts/bootstrap.sh installs them)")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${WAYFARE_WEB_INCLUDE}/${dir}" SYMBOLIC)
endforeach()

# The targets the modules name stand for those headers, which every target of this build sees.
foreach(name fmt::fmt nlohmann_json::nlohmann_json glm::glm CLI11::CLI11)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
endforeach()

# Every target of this build: the <coroutine> names and the floating-point <charconv> its C++ library
# lacks (cmake/web), WebAssembly tail calls, which a coroutine's hand-over to the next one needs, and
# exceptions that can be caught: Emscripten's default turns every throw into an abort, and a damaged
# save or content file is reported by the JSON reader's throw, which the game catches and answers
# (a copy kept aside, a clear error) as it does on the desktop.
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web" "${WAYFARE_WEB_INCLUDE}")
add_compile_definitions(FMT_HEADER_ONLY=1)
add_compile_options(-Wno-deprecated-experimental-coroutine -mtail-call -fexceptions)
add_link_options(-mtail-call -fexceptions)
