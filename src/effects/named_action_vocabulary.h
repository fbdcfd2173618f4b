#pragma once

#include <string>
#include <vector>

namespace engine {
class FiniteTimeAction;
}

// What a builder of the action vocabulary gets: the element's raw parameters (params[0] is the tag, then the
// parameter attributes in vocabulary order) and the actions already built from its children.
struct sActionArgs {
    const std::vector<std::string>& m_vecParams;
    std::vector<engine::FiniteTimeAction*> m_vecChildren;

    // Parameter i (1 = the first after the tag) as a float or an int; absent or empty reads as 0.
    float Float(size_t i) const;
    int Int(size_t i) const;
    // A "min,max" parameter drawn uniformly with the engine's random helper.
    float Random(size_t i) const;
};

// One element name of an action tree: its parameter attributes and how it builds. A leaf ignores its
// children; a wrapper builds from its first child (given non-null); a list from every child that built (at
// least one).
struct sActionWord {
    enum eForm { LEAF, WRAPPER, LIST };

    const char* m_szName;
    std::vector<const char*> m_vecParams;
    eForm m_eForm;
    engine::FiniteTimeAction* (*m_pfnBuild)(const sActionArgs& args);
};

// The word of an element name; null for a name outside the vocabulary.
const sActionWord* FindActionWord(const std::string& name);
