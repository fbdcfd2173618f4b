// Stored values from a damaged or forged settings file: the bytes stand as "GlobalData", "TowerData",
// "AccountData" and a formation, and are read through the envelope, the archive, the tower list and the
// account record by the saved-state manager, with and without a valid digest.

#include <cstring>

#include "data/account_info.h"
#include "data/data_archive.h"
#include "data/save_data_center.h"
#include "data/save_envelope.h"
#include "data/save_keys.h"
#include "data/tower_save_info.h"
#include "engine/storage/user_default.h"
#include "fuzz_support.h"

namespace {

void SetStored(const std::string& key, const std::string& bytes) {
    engine::UserDefault::getInstance()->setRawBytesForTest(
        key, engine::Data(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FreshGame();
    const std::string bytes = fuzz::Text(data, size);
    // As they are (the digest almost never holds), then wrapped so that the payload readers see them.
    for (const std::string& stored :
         {bytes, SaveEnvelope::Wrap(bytes.data(), static_cast<int>(bytes.size()), kSaveKey)}) {
        for (const char* key : {"GlobalData", "TowerData", "AccountData"}) SetStored(key, stored);
        SetStored("formation1",
                  SaveEnvelope::Wrap(bytes.data(), static_cast<int>(bytes.size()), kFormationKey));
        SaveDataCenter::GetInstance()->ResetForTest();
        SaveDataCenter::GetInstance()->Create();
        SaveDataCenter::GetInstance()->LoadFormation(1);
    }
    sTowerSaveInfo::WriteList(sTowerSaveInfo::ReadList(bytes));
    sAccountInfo account;
    account.ParseSaveData(bytes.data(), static_cast<int>(bytes.size()));
    std::string buffer = bytes;
    CDataArchive archive(buffer.empty() ? nullptr : &buffer[0], static_cast<int>(buffer.size()));
    for (size_t i = 0; i + 4 <= size; i += 4) {
        int32_t step = 0;
        memcpy(&step, data + i, 4);
        archive.Seek(step % 64);
        int32_t value = 0;
        archive.Read(&value, static_cast<int>(sizeof(value)));
        archive.SeekTo(step);
        archive.Write(&value, static_cast<int>(sizeof(value)));
    }
    return 0;
}
