/*
 * Runs an action tree on a node that holds another effect as its visual, and reports when the tree
 * ends. init creates and places the visual and then calls Restart, which builds fresh actions from
 * the info through the recursive GeneralAction and adds a callback after them. A looping entry
 * reports after each pass, any other once.
 */
#include "effects/particle_action.h"

#include <cstdlib>

#include "effects/named_action_vocabulary.h"
#include "effects/particle_manager.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_instant.h"

ParticleAction* ParticleAction::Create(sActionParticleInfo* info) {
    return engine::create<ParticleAction>(info);
}

bool ParticleAction::init(sActionParticleInfo* info) {
    if (!info || !Node::init()) return false;
    m_pVisual = ParticleManager::GetInstance()->CreateParticle(info->m_strRes);
    if (!m_pVisual) return false;
    m_pInfo = info;
    HoldInfo(info);
    addChild(m_pVisual);
    PlaceInner(m_pVisual, *info);
    const engine::Size& size = m_pVisual->getContentSize();
    // The node takes the scaled size of its visual: 100 by 50 with scale (2, 0.5) gives 200 by 25.
    setContentSize(engine::Size(size.width * info->m_vScale.x, size.height * info->m_vScale.y));
    Restart();
    return true;
}

void ParticleAction::Restart() {
    // Without this the previous tree would keep running beside the new one.
    stopAllActions();
    std::map<int, engine::Action*> tags;
    engine::FiniteTimeAction* tree = GeneralAction(m_pInfo->m_pRoot.get(), &tags);
    // Dropped even when no tree was built, so tags never refer to steps of an earlier run.
    m_mapTags.clear();
    for (const auto& entry : tags) m_mapTags.insert(entry.first, entry.second);
    if (!tree) return;
    if (m_pInfo->m_bLoop) {
        auto* pass = engine::CallFunc::create([this] { OnMovementEvent(MOVEMENT_LOOP_COMPLETE); });
        runAction(engine::RepeatForever::create(engine::Sequence::create(tree, pass, nullptr)));
        return;
    }
    // Copied into the callback, so the value at restart counts, not the one at completion.
    bool deleteSelf = m_pInfo->m_bDeleteSelf;
    runAction(engine::Sequence::create(
        tree, engine::CallFunc::create([this, deleteSelf] { ReportMovement(MOVEMENT_COMPLETE, deleteSelf); }),
        nullptr));
}

engine::FiniteTimeAction* ParticleAction::GeneralAction(const sActionInfo* node,
                                                        std::map<int, engine::Action*>* tags) {
    if (!node) return nullptr;
    const sActionWord* word = FindActionWord(node->m_strName);
    if (!word) return nullptr;
    sActionArgs args{node->m_vecParams, {}};
    if (word->m_eForm != sActionWord::LEAF) {
        for (const sActionInfo* child : node->m_vecChildren) {
            engine::FiniteTimeAction* built = GeneralAction(child, tags);
            // Only the first child counts for a wrapper: if it fails to build, the next one is not
            // tried. A list just skips children that fail.
            if (word->m_eForm == sActionWord::WRAPPER) {
                if (!built) return nullptr;
                args.m_vecChildren.push_back(built);
                break;
            }
            if (built) args.m_vecChildren.push_back(built);
        }
        if (args.m_vecChildren.empty()) return nullptr;
    }
    engine::FiniteTimeAction* action = word->m_pfnBuild(args);
    if (action && !node->m_vecParams.empty() && !node->m_vecParams[0].empty()) {
        // Text that is not a number becomes tag 0. Children are built before their parent, so a
        // parent sharing a tag with a descendant replaces it in the map.
        int tag = std::atoi(node->m_vecParams[0].c_str());
        action->setTag(tag);
        if (tags) (*tags)[tag] = action;
    }
    return action;
}
