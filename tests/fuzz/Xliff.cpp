// The XLIFF reader and writer on any bytes: see XliffRoundTrip.h. Its corpus
// holds files of both versions.
#include "XliffRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Init();
    return XliffFuzz::CheckRoundTrip(Fuzz::Bytes(data, size));
}
