// Standard output and error of the Windows runner in binary mode: the
// run-time library would otherwise write every line feed as CR LF, and the
// transcripts of the two builds would differ by that alone.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>

namespace {

struct BinaryStdio {
    BinaryStdio()
    {
        _setmode(_fileno(stdout), _O_BINARY);
        _setmode(_fileno(stderr), _O_BINARY);
    }
} binaryStdio;

} // namespace
