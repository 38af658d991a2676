# Shared compile settings for every target of the project.
add_library(escape_options INTERFACE)
target_compile_options(escape_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(ESCAPE_WERROR)
  target_compile_options(escape_options INTERFACE -Werror)
endif()
# Every test program links the static libraries it needs with their debug information; written
# compressed, the two builds take a third of the disk, and debuggers and the sanitizers'
# symbolizers read the sections as they are.
target_link_options(escape_options INTERFACE -Wl,--compress-debug-sections=zlib)
# mimalloc replaces malloc and free in every program that links our libraries (it overrides them
# for the whole process, the C libraries we call included). glibc's allocator made releasing and
# rebuilding a large scene grow faster than the scene: freeing big blocks consolidates all the
# small chunks a teardown has just freed, and the next build sorts them back out of its bins,
# so a 10,000-object scene cost 15-40 times a 1,000-object one instead of 10. Its settings are in
# platform/allocator.
if(ESCAPE_SANITIZE)
  target_compile_options(escape_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(escape_options INTERFACE -fsanitize=address,undefined)
else()
  target_link_libraries(escape_options INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,escape_allocator>" mimalloc)
endif()

# escape_library(NAME SOURCES... DEPS ...): one library target per folder.
function(escape_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC escape_options ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()
