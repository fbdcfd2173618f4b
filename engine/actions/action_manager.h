#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <sys/types.h>

namespace engine {

class Action;
class Node;

// Steps the running actions of every non-paused target, targets in the order they first ran an action and
// each target's actions in run order. Actions are retained while they run; targets only during their step.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Runs the very action: its target is set now, it starts at its first step in a later frame.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    // Top-level running actions only, first in run order.
    Action* getActionByTag(int tag, const Node* target) const;
    ssize_t getNumberOfRunningActionsInTarget(const Node* target) const;
    ssize_t getNumberOfRunningActionsByTag(int tag, const Node* target) const;
    // The target's running top-level actions in run order (tests read them with their tags).
    std::vector<Action*> getActionsForTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void beginFrame(unsigned frame) { _frame = frame; }
    // The action phase of a frame.
    void update(float dt);

    void resetForTest();

private:
    // One action of a target; a removed entry is only marked, the sweep drops it once no step is running.
    struct Entry {
        Action* action;
        unsigned born;  // the frame it was added in: it first steps on the next one
        bool started;
        bool removed;
    };
    // The actions of one target, in the order they were added.
    struct TargetRecord {
        Node* target = nullptr;
        bool paused = false;
        bool dead = false;
        std::vector<Entry> entries;
    };

    TargetRecord* find(const Node* target) const;
    void removeEntry(TargetRecord& record, size_t index);
    void dropIfEmpty(TargetRecord* record);
    void stepTarget(TargetRecord* record, float dt);
    void sweep();

    unsigned _frame = 0;
    int _stepping = 0;
    bool _needsSweep = false;
    std::vector<std::unique_ptr<TargetRecord>> _order;
    std::unordered_map<const Node*, TargetRecord*> _byTarget;
    std::vector<Action*> _releaseAfterStep;
};

}  // namespace engine
