/*
 * Keeps one entry per id and resolves each language's text through its state: own, shared with the
 * fallback, or none. Set finds or makes the entry through EntryOf, which tries the expected next
 * entry before hashing. Set and ClearLanguage call KeepFallbackText before they touch a fallback
 * text, so languages sharing it keep what they had.
 */
#include "data/string_res_table.h"

#include <algorithm>
#include <iterator>

void StringResTable::ClearLanguage(int language) {
    if (language < 0 || language >= kLanguageCount) return;
    // Rewound even when there is nothing to clear, so the next table read starts matching at the
    // first entry.
    m_next = 0;
    if (!m_hasTexts[language]) return;
    m_hasTexts[language] = false;
    for (Entry* entry : m_order) {
        if (language == m_fallback) KeepFallbackText(*entry);
        entry->state[language] = State::kNone;
        entry->text[language].clear();
    }
}

void StringResTable::Clear() {
    std::fill(std::begin(m_hasTexts), std::end(m_hasTexts), false);
    m_order.clear();
    m_next = 0;
    // The map's keys are views into m_ids, so the map is emptied before the strings go.
    m_entries.clear();
    m_ids.clear();
}

void StringResTable::Reserve(size_t ids) {
    m_entries.reserve(ids);
    m_order.reserve(ids);
}

StringResTable::Entry& StringResTable::EntryOf(std::string_view id) {
    Entry* entry = m_next < m_order.size() && m_order[m_next]->id == id ? m_order[m_next] : nullptr;
    if (!entry) {
        auto found = m_entries.find(id);
        if (found == m_entries.end()) {
            // The caller's view may not outlive the call, so the key views the stored copy
            // instead.
            const std::string_view key = m_ids.emplace_back(id);
            found = m_entries.try_emplace(key).first;
            found->second.id = key;
            found->second.order = m_order.size();
            // The pointer stays good when the map grows: rehashing an unordered_map does not move
            // its elements.
            m_order.push_back(&found->second);
        }
        entry = &found->second;
    }
    m_next = entry->order + 1;
    return *entry;
}

void StringResTable::Set(int language, std::string_view id, std::string_view text) {
    if (language < 0 || language >= kLanguageCount) return;
    m_hasTexts[language] = true;
    Entry& entry = EntryOf(id);
    if (language == m_fallback) {
        KeepFallbackText(entry);
    } else if (entry.state[m_fallback] == State::kOwn && entry.text[m_fallback] == text) {
        // Sharing needs the fallback text to be set already; a language loaded earlier keeps its
        // own copy.
        entry.state[language] = State::kSameAsFallback;
        entry.text[language].clear();
        return;
    }
    entry.state[language] = State::kOwn;
    entry.text[language].assign(text);
}

const std::string* StringResTable::Find(const std::string& id, int language) const {
    if (language < 0 || language >= kLanguageCount) return nullptr;
    auto found = m_entries.find(id);
    if (found == m_entries.end()) return nullptr;
    const Entry& entry = found->second;
    switch (entry.state[language]) {
        case State::kOwn:
            return &entry.text[language];
        case State::kSameAsFallback:
            return &entry.text[m_fallback];
        case State::kNone:
            break;
    }
    return nullptr;
}

void StringResTable::KeepFallbackText(Entry& entry) {
    for (int language = 0; language < kLanguageCount; ++language) {
        if (entry.state[language] != State::kSameAsFallback) continue;
        entry.state[language] = State::kOwn;
        entry.text[language] = entry.text[m_fallback];
    }
}
