// The XLIFF 2.x reader and writer on any content of a unit (original data,
// notes, segments and ignorables with their inline codes), inside a root and
// a file that read: see XliffRoundTrip.h.
#include "XliffRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Init();
    return XliffFuzz::CheckRoundTrip(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xliff version=\"2.0\" "
        "xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" srcLang=\"en\" trgLang=\"de\">\n"
        "<file id=\"f\" original=\"fuzz.lng\">\n<unit id=\"u\" name=\"Common\\OK\">" +
        Fuzz::Bytes(data, size) + "</unit>\n</file>\n</xliff>\n");
}
