# Third-party libraries, all from Debian packages (scripts/setup.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
if(ESCAPE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ESCAPE_BENCH)
  find_package(benchmark REQUIRED)
endif()
# SDL2: the window, drawing and audio output of the desktop build (platform/render, platform/audio).
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
