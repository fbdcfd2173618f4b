/*
 * Stores placed-tower records in two forms, a "|"-joined text for one tower and a binary payload
 * for a map of towers keyed by base id. WriteList and ReadList handle the payload header and hand
 * each entry to WriteEntry and ReadEntry, which must agree on field order and width. Neither
 * ParseString nor ReadList calls ApplyRules or BoundNumbers, so loaded values stay as stored until
 * those passes are run on them.
 */
#include "data/tower_save_info.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "common/tools.h"
#include "data/data_archive.h"
#include "data/record_rules.h"

namespace {

const int kWordSaveType = 1;

std::string FormatDelay(float delay) {
    char text[48];
    // The longest finite float needs 44 characters here: a sign, 39 digits, the point, two
    // decimals and the terminator.
    snprintf(text, sizeof(text), "%.2f", delay);
    return text;
}

float ReadFloat(const std::string& text) {
    // Text without a leading number gives 0, but "nan" and "inf" do parse, which is one way
    // BoundNumbers gets values to repair.
    return static_cast<float>(strtod(text.c_str(), nullptr));
}

bool WriteEntry(CDataArchive& archive, int baseID, const sTowerSaveInfo& tower) {
    const int32_t head[] = {baseID, tower.m_nSaveType, tower.m_nTowerID};
    const float body[] = {tower.m_vec2AimDirection.x, tower.m_vec2AimDirection.y, tower.m_fStartDelay,
                          tower.m_fEndDelay};
    const bool word = tower.m_nSaveType == kWordSaveType;
    const int size = static_cast<int>(sizeof(head) + sizeof(body)) + (word ? 4 : 0);
    // A whole entry or nothing, so the reader never meets half of one.
    if (archive.GetLeftBufferLen() < size) return false;
    archive.Write(head, sizeof(head));
    archive.Write(body, sizeof(body));
    if (word) archive.WriteValue<int32_t>(tower.m_sWordParam.m_nWordIndex);
    return true;
}

bool ReadEntry(CDataArchive& archive, int32_t& baseID, sTowerSaveInfo& tower) {
    // Everything is read into locals first, so a short buffer leaves tower untouched, though
    // baseID may already be overwritten.
    int32_t saveType = 0, towerID = 0;
    float body[4] = {};
    if (!archive.ReadValue(baseID) || !archive.ReadValue(saveType) || !archive.ReadValue(towerID) ||
        !archive.Read(body, sizeof(body))) {
        return false;
    }
    int32_t word = 0;
    // The save type decides whether four more bytes belong to this entry; a mismatch with
    // WriteEntry would shift every entry after it.
    if (saveType == kWordSaveType && !archive.ReadValue(word)) return false;
    tower.m_nSaveType = saveType;
    tower.m_nTowerID = towerID;
    tower.m_vec2AimDirection = engine::Vec2(body[0], body[1]);
    tower.m_fStartDelay = body[2];
    tower.m_fEndDelay = body[3];
    tower.m_sWordParam.m_nWordIndex = word;
    return true;
}

}  // namespace

std::string sTowerSaveInfo::GetSaveString() const {
    std::ostringstream out;
    // The aim uses the stream's default six significant digits while the delays are rounded, so
    // 1.239 is saved as 1.24 and a round trip is not exact.
    out << m_nSaveType << '|' << m_nTowerID << '|' << m_vec2AimDirection.x << '|' << m_vec2AimDirection.y
        << '|' << FormatDelay(m_fStartDelay) << '|' << FormatDelay(m_fEndDelay);
    if (m_nSaveType == kWordSaveType) out << '|' << m_sWordParam.m_nWordIndex;
    return out.str();
}

bool sTowerSaveInfo::ParseString(int version, std::string text) {
    if (version != 1) return false;
    const std::vector<std::string> values = Func_Split(text, '|');
    if (values.size() < 6) return false;
    // Both length checks come before the first assignment, which is what keeps the record
    // unchanged on failure.
    const int saveType = atoi(values[0].c_str());
    if (saveType == kWordSaveType && values.size() < 7) return false;
    m_nSaveType = saveType;
    m_nTowerID = atoi(values[1].c_str());
    m_vec2AimDirection = engine::Vec2(ReadFloat(values[2]), ReadFloat(values[3]));
    m_fStartDelay = ReadFloat(values[4]);
    m_fEndDelay = ReadFloat(values[5]);
    if (saveType == kWordSaveType) m_sWordParam.m_nWordIndex = atoi(values[6].c_str());
    return true;
}

bool sTowerSaveInfo::ApplyRules(const IRecordRules& rules) {
    if (!rules.IsTowerID(m_nTowerID)) return false;
    // This applies to every save type, not just word towers. With five words, -1 and 5 both become
    // 0 and 4 stays.
    if (m_sWordParam.m_nWordIndex < 0 || m_sWordParam.m_nWordIndex >= rules.GetWordCount()) {
        m_sWordParam.m_nWordIndex = 0;
    }
    return true;
}

bool sTowerSaveInfo::BoundNumbers() {
    const sTowerSaveInfo defaults;
    const engine::Vec2& aim = m_vec2AimDirection;
    // One bad component replaces the whole vector, so (NaN, 5) becomes (0, 1). A zero vector is
    // refused because it has no direction.
    const bool aimBad = !std::isfinite(aim.x) || !std::isfinite(aim.y) || (aim.x == 0 && aim.y == 0);
    if (aimBad) m_vec2AimDirection = defaults.m_vec2AimDirection;
    bool changed = aimBad;
    for (float* delay : {&m_fStartDelay, &m_fEndDelay}) {
        if (std::isfinite(*delay)) continue;
        *delay = 0.0f;
        changed = true;
    }
    return changed;
}

std::string sTowerSaveInfo::WriteList(const std::map<int, sTowerSaveInfo>& towers) {
    unsigned char buffer[kListBufferSize] = {};
    CDataArchive archive(buffer, sizeof(buffer));
    archive.WriteValue<int32_t>(1);
    // This is the size of the map, not the number of entries that fit, so ReadList has to cope
    // with a count that is too high.
    archive.WriteValue<int32_t>(static_cast<int32_t>(towers.size()));
    // After the 8-byte header 2040 bytes remain, enough for 72 plain entries or 63 word towers.
    // The first entry that does not fit ends the list, so the highest base ids are the ones lost.
    for (const auto& [baseID, tower] : towers) {
        if (!WriteEntry(archive, baseID, tower)) break;
    }
    // The length is passed explicitly because the payload contains zero bytes.
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<size_t>(archive.GetBufferOffset()));
}

std::map<int, sTowerSaveInfo> sTowerSaveInfo::ReadList(const std::string& payload) {
    std::map<int, sTowerSaveInfo> towers;
    // The archive reads through a pointer into this copy, so the copy must outlive it.
    std::string bytes = payload;
    CDataArchive archive(bytes.empty() ? nullptr : &bytes[0], static_cast<int>(bytes.size()));
    int32_t version = 0, count = 0;
    if (!archive.ReadValue(version) || !archive.ReadValue(count)) return towers;
    // A negative count yields an empty map, and a repeated base id keeps the last entry read.
    for (int32_t i = 0; i < count; ++i) {
        int32_t baseID = 0;
        sTowerSaveInfo tower;
        if (!ReadEntry(archive, baseID, tower)) break;
        towers[baseID] = tower;
    }
    return towers;
}
