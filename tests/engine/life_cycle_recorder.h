/*
 * Wraps a node class so that tests can read the order of life-cycle calls from a log. Each
 * override notes itself and then passes the call on to the base class, so the node still behaves
 * as usual.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/ref.h"

// A node kind that writes "<name>:<call>" into a shared log for every life-cycle call and its destruction,
// each noted before the base behaviour runs.
template <class Base>
class LifeCycleRecorder : public Base {
public:
    using Log = std::vector<std::string>;

    static LifeCycleRecorder* create(const std::string& name, Log* log) {
        auto* node = engine::create<LifeCycleRecorder>();
        node->setName(name);
        // The log is not owned and must outlive the node, whose destructor still writes to it.
        // Calls made before this point are not noted.
        node->_log = log;
        return node;
    }
    ~LifeCycleRecorder() override {
        // Runs before the base destructor, so the node's name can still be read for the note.
        if (onDestroy) onDestroy();
        note("destroyed");
    }
    void onEnter() override {
        note("enter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("enterFinished");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exitStarted");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Base::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Base::cleanup();
    }

    std::function<void()> onDestroy;

private:
    void note(const char* what) {
        if (_log) _log->push_back(this->getName() + ":" + what);
    }
    Log* _log = nullptr;
};
