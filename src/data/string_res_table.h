#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The texts of the string tables, every language at once, by id. One entry per id holds each language's text
// where it differs from the fallback language's; where it is the same, the entry says so and the lookup gives
// the fallback's text. Most translations carry the fallback text for most ids, so this holds and builds a
// fraction of six full tables.
class StringResTable {
public:
    static constexpr int kLanguageCount = 6;

    explicit StringResTable(int fallbackLanguage) : m_fallback(fallbackLanguage) {}

    // Forgets every text of one language (its file is about to be read again).
    void ClearLanguage(int language);
    // Forgets every text.
    void Clear();
    // Makes room for that many ids.
    void Reserve(size_t ids);
    // Sets the text of an id in a language; a later text of the same id replaces it.
    void Set(int language, std::string_view id, std::string_view text);
    // The text of an id in a language (a language outside the tables has none), or null.
    const std::string* Find(const std::string& id, int language) const;

private:
    enum class State : uint8_t { kNone, kOwn, kSameAsFallback };
    struct Entry {
        std::string_view id;
        size_t order = 0;  // position in m_order
        std::string text[kLanguageCount];
        State state[kLanguageCount] = {};
    };

    // The entry of an id, made when it is new.
    Entry& EntryOf(std::string_view id);
    // Gives the languages that lean on the fallback's text of this entry a copy of it, before it changes.
    void KeepFallbackText(Entry& entry);

    int m_fallback;
    std::deque<std::string> m_ids;  // the keys' storage: a deque never moves what it holds
    std::unordered_map<std::string_view, Entry> m_entries;
    // The entries in the order their ids first came; the tables list their ids in much the same order, so the
    // entry after the last one set is most often the next one asked for.
    std::vector<Entry*> m_order;
    size_t m_next = 0;
    bool m_hasTexts[kLanguageCount] = {};  // whether a language has been set since it was last cleared
};
