# Third-party libraries, all from Debian packages (scripts/setup.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(simdjson REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
# The process allocator of every program (see cmake/escape_target.cmake). The sanitizers bring
# their own allocator to watch the heap, so their builds keep it.
if(NOT ESCAPE_SANITIZE)
  find_package(mimalloc 2 REQUIRED)
endif()
if(ESCAPE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ESCAPE_BENCH)
  find_package(benchmark REQUIRED)
endif()
# SDL2: the window, drawing and audio output of the desktop build (platform/render, platform/audio).
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
