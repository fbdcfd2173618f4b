// The packed data-file reader and the list and number helpers every table reader uses.

#include <cstring>

#include "common/tools.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string raw = fuzz::Text(data, size);
    const std::string plain = DecodeEncFileData(raw);
    // The round trip starts from decoded text because the raw input need not be in packed form. A
    // mismatch traps, which the fuzzer records as a crash.
    if (DecodeEncFileData(EncodeEncFileData(plain)) != plain) __builtin_trap();
    engine::FileUtils::getInstance()->addMemoryFile("Config/Fuzz.xml", raw);
    GetEncFileData("Config/Fuzz.xml");
    for (char sep : {',', '|', '#', '&'}) {
        Func_Split(plain, sep);
        Func_Split_Int(plain, sep);
        Func_Split_Int64(plain, sep);
        Func_Split_Float(plain, sep);
    }
    GetNumberFromString(plain);
    // Shorter inputs cannot fill the 64-bit value; memcpy also avoids reading it through a
    // misaligned pointer.
    if (size >= 8) {
        int64_t value = 0;
        memcpy(&value, data, 8);
        GetMoneyString(value);
        GetNumberString(value, ',');
        char unit = ' ';
        Get4NumMoney(value, &unit);
    }
    return 0;
}
