// The libzip functions the game and the content tool call, forwarded to the library loaded on
// first use.
#include <zip.h>

#include "platform/remote/zip_library.h"

namespace Quillon::Platform {

// The library object is a function-local static, built during the first call and shared by all the
// forwarders below. C++ makes that first call safe to race: a second thread waits until the object
// is ready, then gets the same one.
LazyLibrary& ZipLibrary() {
    // The 4 is the library's binary interface number. The forwarders are compiled against the
    // types and signatures of zip.h, so the header used for the build and this name must stand for
    // the same interface.
    static LazyLibrary library("libzip.so.4");
    return library;
}

}  // namespace Quillon::Platform

using Quillon::Platform::ZipLibrary;

// Each line gives the library, the return type, the function's name, its parameters with types and
// the same parameters as bare arguments. The argument list must keep the order of the parameters,
// as zip_open passes (path, flags, error). These stand at global scope because zip.h declares its
// C functions there, hence the using-declaration above.
ESCAPE_FORWARD(ZipLibrary(), int, zip_close, (zip_t* archive), (archive))
ESCAPE_FORWARD(ZipLibrary(), void, zip_discard, (zip_t* archive), (archive))
ESCAPE_FORWARD(ZipLibrary(), void, zip_error_fini, (zip_error_t* error), (error))
ESCAPE_FORWARD(ZipLibrary(), void, zip_error_init_with_code, (zip_error_t* error, int code), (error, code))
ESCAPE_FORWARD(ZipLibrary(), const char*, zip_error_strerror, (zip_error_t* error), (error))
ESCAPE_FORWARD(ZipLibrary(), int, zip_fclose, (zip_file_t* file), (file))
ESCAPE_FORWARD(ZipLibrary(), zip_int64_t, zip_file_add, (zip_t* archive, const char* name, zip_source_t* source, zip_flags_t flags), (archive, name, source, flags))
ESCAPE_FORWARD(ZipLibrary(), int, zip_file_set_mtime, (zip_t* archive, zip_uint64_t index, time_t mtime, zip_flags_t flags), (archive, index, mtime, flags))
ESCAPE_FORWARD(ZipLibrary(), const char*, zip_file_strerror, (zip_file_t* file), (file))
ESCAPE_FORWARD(ZipLibrary(), zip_file_t*, zip_fopen_index, (zip_t* archive, zip_uint64_t index, zip_flags_t flags), (archive, index, flags))
ESCAPE_FORWARD(ZipLibrary(), zip_int64_t, zip_fread, (zip_file_t* file, void* buffer, zip_uint64_t count), (file, buffer, count))
ESCAPE_FORWARD(ZipLibrary(), const char*, zip_get_name, (zip_t* archive, zip_uint64_t index, zip_flags_t flags), (archive, index, flags))
ESCAPE_FORWARD(ZipLibrary(), zip_int64_t, zip_get_num_entries, (zip_t* archive, zip_flags_t flags), (archive, flags))
ESCAPE_FORWARD(ZipLibrary(), zip_t*, zip_open, (const char* path, int flags, int* error), (path, flags, error))
ESCAPE_FORWARD(ZipLibrary(), int, zip_set_file_compression, (zip_t* archive, zip_uint64_t index, zip_int32_t method, zip_uint32_t level), (archive, index, method, level))
ESCAPE_FORWARD(ZipLibrary(), zip_source_t*, zip_source_file, (zip_t* archive, const char* path, zip_uint64_t start, zip_int64_t length), (archive, path, start, length))
ESCAPE_FORWARD(ZipLibrary(), void, zip_source_free, (zip_source_t* source), (source))
ESCAPE_FORWARD(ZipLibrary(), int, zip_stat_index, (zip_t* archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t* stat), (archive, index, flags, stat))
ESCAPE_FORWARD(ZipLibrary(), void, zip_stat_init, (zip_stat_t* stat), (stat))
ESCAPE_FORWARD(ZipLibrary(), const char*, zip_strerror, (zip_t* archive), (archive))
