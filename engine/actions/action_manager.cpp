/*
 * Keeps the running actions and steps them on each update. _order owns the records and fixes their
 * order, while _byTarget finds the live ones; a dead record has already left the map. Actions may
 * add or remove others while being stepped, so removal only sets flags, stopped actions wait in
 * _releaseAfterStep, and sweep erases at the end of update. beginFrame must bring a higher frame
 * number before update, or newly added actions are skipped.
 */
#include "engine/actions/action_manager.h"

#include <algorithm>
#include <cassert>

#include "engine/actions/action.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    resetForTest();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // An action has one _managed flag and one target, so it cannot run twice at once; where
    // asserts are compiled out, the call is logged and ignored.
    if (action->_managed) {
        assert(!"the action is already running");
        log("runAction: the action is already running");
        return;
    }
    TargetRecord* record = find(target);
    if (!record) {
        auto created = std::make_unique<TargetRecord>();
        created->target = target;
        record = created.get();
        // The map and stepTarget hold raw pointers; these stay valid when _order grows, because
        // the record itself sits on the heap.
        _byTarget[target] = record;
        _order.push_back(std::move(created));
    }
    // The flag covers the whole target, so this also pauses or resumes the actions it already
    // runs.
    record->paused = paused;
    action->retain();
    action->_managed = true;
    action->setTarget(target);
    record->entries.push_back(Entry{action, _frame, false, false});
}

ActionManager::TargetRecord* ActionManager::find(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

// Stops the action and lets it go; during a step the release waits until the step has returned.
void ActionManager::removeEntry(TargetRecord& record, size_t index) {
    Entry& entry = record.entries[index];
    if (entry.removed) return;
    // Set before stop, so a nested removal of the same entry from within stop returns at once.
    entry.removed = true;
    _needsSweep = true;
    // Copied out because stop may add an action, and a growing entries vector would leave the
    // entry reference dangling.
    Action* action = entry.action;
    action->_managed = false;
    action->stop();
    if (_stepping > 0) {
        _releaseAfterStep.push_back(action);
    } else {
        action->release();
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->_managed) return;
    TargetRecord* record = find(action->getTarget());
    if (!record) return;
    for (size_t i = 0; i < record->entries.size(); ++i) {
        if (record->entries[i].action == action && !record->entries[i].removed) {
            removeEntry(*record, i);
            dropIfEmpty(record);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetRecord* record = find(target);
    if (!record) return;
    for (size_t i = 0; i < record->entries.size(); ++i) {
        const Entry& entry = record->entries[i];
        if (!entry.removed && entry.action->getTag() == tag) {
            removeEntry(*record, i);
            break;
        }
    }
    dropIfEmpty(record);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    TargetRecord* record = find(target);
    if (!record) return;
    for (size_t i = 0; i < record->entries.size(); ++i) {
        const Entry& entry = record->entries[i];
        if (!entry.removed && entry.action->getTag() == tag) removeEntry(*record, i);
    }
    dropIfEmpty(record);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetRecord* record = find(target);
    if (!record) return;
    // The size is read anew each time, so an action that a stop adds to this target is removed
    // too.
    for (size_t i = 0; i < record->entries.size(); ++i) removeEntry(*record, i);
    dropIfEmpty(record);
}

void ActionManager::removeAllActions() {
    // Targets are copied first: a stop that runs an action on a new target would grow _order
    // during the loop.
    std::vector<Node*> targets;
    for (const auto& record : _order) {
        if (!record->dead) targets.push_back(record->target);
    }
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

// A target without actions leaves the manager; its record is swept once no step is using it.
void ActionManager::dropIfEmpty(TargetRecord* record) {
    for (const Entry& entry : record->entries) {
        if (!entry.removed) return;
    }
    record->dead = true;
    _needsSweep = true;
    // An action added to this target from now on gets a fresh record at the end of _order.
    _byTarget.erase(record->target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    TargetRecord* record = find(target);
    if (!record) return nullptr;
    for (const Entry& entry : record->entries) {
        if (!entry.removed && entry.action->getTag() == tag) return entry.action;
    }
    return nullptr;
}

ssize_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    TargetRecord* record = find(target);
    if (!record) return 0;
    return std::count_if(record->entries.begin(), record->entries.end(),
                         [](const Entry& entry) { return !entry.removed; });
}

ssize_t ActionManager::getNumberOfRunningActionsByTag(int tag, const Node* target) const {
    TargetRecord* record = find(target);
    if (!record) return 0;
    return std::count_if(record->entries.begin(), record->entries.end(), [tag](const Entry& entry) {
        return !entry.removed && entry.action->getTag() == tag;
    });
}

std::vector<Action*> ActionManager::getActionsForTarget(const Node* target) const {
    std::vector<Action*> actions;
    if (TargetRecord* record = find(target)) {
        for (const Entry& entry : record->entries) {
            if (!entry.removed) actions.push_back(entry.action);
        }
    }
    return actions;
}

void ActionManager::pauseTarget(Node* target) {
    // A target without running actions has no record, so the pause is not remembered; addAction
    // takes its own flag.
    if (TargetRecord* record = find(target)) record->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetRecord* record = find(target)) record->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    TargetRecord* record = find(target);
    return record && record->paused;
}

void ActionManager::update(float dt) {
    // Records added during the loop wait for the next update, and indexing survives a reallocation
    // of _order.
    size_t count = _order.size();
    for (size_t i = 0; i < count; ++i) {
        TargetRecord* record = _order[i].get();
        if (record->dead || record->paused) continue;
        stepTarget(record, dt);
    }
    sweep();
}

// Steps one target's actions with the target retained, so an action may remove or release it.
void ActionManager::stepTarget(TargetRecord* record, float dt) {
    Node* target = record->target;
    target->retain();
    ++_stepping;
    size_t count = record->entries.size();  // actions run during the step wait for the next frame
    for (size_t i = 0; i < count && !record->dead; ++i) {
        if (record->paused) break;
        // A copy, since startWithTarget or step may grow the vector; later changes are read from
        // record->entries[i] again.
        Entry entry = record->entries[i];
        // An action added in frame 7 is skipped while _frame is 7 and starts in frame 8.
        if (entry.removed || entry.born >= _frame) continue;
        Action* action = entry.action;
        if (!entry.started) {
            record->entries[i].started = true;
            action->startWithTarget(target);
            if (record->entries[i].removed) continue;
        }
        // If this step removes the action itself, the manager's reference still holds, as its
        // release is put off until _stepping is 0 again.
        action->step(dt);
        if (!record->entries[i].removed && action->isDone()) removeEntry(*record, i);
    }
    --_stepping;
    if (!record->dead) dropIfEmpty(record);
    std::vector<Action*> released;
    // Swapped out because a release may destroy objects that call back into the manager and change
    // the list.
    if (_stepping == 0) released.swap(_releaseAfterStep);
    for (Action* action : released) action->release();
    target->release();
}

void ActionManager::sweep() {
    // Erasing during a step would shift the indexes and could free the record that stepTarget is
    // using.
    if (!_needsSweep || _stepping > 0) return;
    _needsSweep = false;
    for (auto& record : _order) {
        auto& entries = record->entries;
        entries.erase(
            std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.removed; }),
            entries.end());
    }
    _order.erase(std::remove_if(_order.begin(), _order.end(), [](const auto& r) { return r->dead; }),
                 _order.end());
}

void ActionManager::resetForTest() {
    removeAllActions();
    sweep();
    _frame = 0;
}

}  // namespace engine
