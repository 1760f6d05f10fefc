// libjpeg reports fatal errors by calling a handler that must not return: the reader and the
// writer jump back to their set-up point with the library's message.
#pragma once

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace imagefiles {

struct JpegErrorManager {
    jpeg_error_mgr Base {};
    jmp_buf Jump {};
    char Message[JMSG_LENGTH_MAX] {};
};

inline void JpegErrorExit(j_common_ptr info)
{
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    info->err->format_message(info, manager->Message);
    longjmp(manager->Jump, 1);
}

} // namespace imagefiles
