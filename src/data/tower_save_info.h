#pragma once

#include <map>
#include <string>

#include "engine/base/geometry.h"

class IRecordRules;

// One tower placed on a base: which tower, where it aims, its firing delays and, for a word tower, the word.
struct sTowerSaveInfo {
    // The chosen word slot of a word tower.
    struct sWordParam {
        int m_nWordIndex = 0;
    };

    int m_nSaveType = 2;  // the tower row's "saveType"; 1 = word tower, whose word is stored
    int m_nTowerID = 0;
    engine::Vec2 m_vec2AimDirection = engine::Vec2(0.0f, 1.0f);
    float m_fStartDelay = 0.0f;
    float m_fEndDelay = 0.0f;
    sWordParam m_sWordParam;

    // The text form: save type, tower id, aim x and y, the delays with two decimals, and the word of a
    // word tower, joined by "|".
    std::string GetSaveString() const;
    // Fills the record from a text form of a tower list of that version. False (record unchanged) when the
    // version is not 1 or the text holds fewer values than its save type needs.
    bool ParseString(int version, std::string text);
    // False when the rules know no such tower (the entry is to be dropped); a word outside the word table
    // becomes word 0.
    bool ApplyRules(const IRecordRules& rules);
    // A stored aim that is not finite or is zero becomes the default aim; a delay that is not finite, 0.
    // True when something changed.
    bool BoundNumbers();

    // The "TowerData" / "formation%d" payload of a tower map: version 1, the entry count, then the entries in
    // ascending base id (28 bytes, 32 for a word tower). Entries that do not fit the 2048-byte payload are
    // left out.
    static std::string WriteList(const std::map<int, sTowerSaveInfo>& towers);
    // The towers of such a payload (version already checked); reading stops at the last complete entry.
    static std::map<int, sTowerSaveInfo> ReadList(const std::string& payload);

    static constexpr int kListBufferSize = 2048;
};
