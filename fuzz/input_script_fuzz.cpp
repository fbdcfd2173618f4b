// The desktop host's input script: parsed, and its events taken due over the run.

#include "fuzz_support.h"
#include "input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputScript script;
    std::string error;
    if (!script.parse(fuzz::Text(data, size), error)) return 0;
    for (double now = 0; now < 100; now += 1.0 / 60) script.takeDue(now);
    script.takeDue(1e300);
    return 0;
}
